// The weekly deadline for moves, on the server's local clock: after it, a move waits for the
// next week.
#pragma once

#include <cstdint>
#include <string>

#include "serve/state/store.h"

namespace serve {

/// The first moment after `week_seen` (when the server first saw the current week) that falls on
/// the settings' day of the week at their time; 0 when the settings set no deadline.
Clock deadline_after(const Settings& settings, Clock week_seen);

/// True when the current week's deadline has passed at `now`.
bool moves_closed(const Settings& settings, Clock week_seen, Clock now);

/// What every form says of the deadline: "Moves close Sunday 12:00 (server time)", "No deadline",
/// or "Closed: moves now wait for week N+1" (N the current week).
std::string deadline_text(const Settings& settings, Clock week_seen, Clock now, int16_t week);

/// The name of a day of the week, 0 Sunday .. 6 Saturday; "" outside.
const char* weekday_name(int day);

/// "YYYY-MM-DD HH:MM" on the server's local clock.
std::string local_time_text(Clock time);

}  // namespace serve
