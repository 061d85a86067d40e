/*
 * Works out when moves close and words it for the pages. deadline_after() finds the moment from
 * the settings and the time the week was seen; moves_closed() and deadline_text() both build on
 * it, reading 0 as no deadline, so they agree on whether moves are closed.
 */
#include "serve/web/deadline.h"

#include <cstdio>
#include <ctime>

namespace serve {

namespace {

const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

}  // namespace

const char* weekday_name(int day) { return day >= 0 && day < 7 ? kDays[day] : ""; }

Clock deadline_after(const Settings& settings, Clock week_seen) {
  if (settings.deadline_day < 0 || settings.deadline_day > 6) return 0;
  auto seen = static_cast<std::time_t>(week_seen);
  std::tm day{};
  localtime_r(&seen, &day);
  // Walk the days from the one the week was seen on; mktime() normalises the day of the month
  // and finds the clock's offset on each (daylight saving time changes within the week).
  for (int ahead = 0; ahead < 15; ++ahead) {
    std::tm candidate = day;
    candidate.tm_mday += ahead;
    candidate.tm_hour = settings.deadline_minute / 60;
    candidate.tm_min = settings.deadline_minute % 60;
    candidate.tm_sec = 0;
    candidate.tm_isdst = -1;
    std::time_t moment = std::mktime(&candidate);
    if (moment == static_cast<std::time_t>(-1)) continue;
    // The moment must lie after the week was seen. With a deadline of Sunday 12:00 and a week seen
    // on Sunday at 13:00, the same day fails and the Sunday seven days ahead is returned. Fifteen
    // days hold each weekday at least twice.
    if (candidate.tm_wday == settings.deadline_day && moment > seen) return moment;
  }
  return 0;
}

bool moves_closed(const Settings& settings, Clock week_seen, Clock now) {
  Clock closes = deadline_after(settings, week_seen);
  // The deadline's own moment already counts as closed, as in deadline_text().
  return closes != 0 && now >= closes;
}

std::string deadline_text(const Settings& settings, Clock week_seen, Clock now, int16_t week) {
  Clock closes = deadline_after(settings, week_seen);
  if (closes == 0) return "No deadline";
  if (now >= closes) return "Closed: moves now wait for week " + std::to_string(week + 1);
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", settings.deadline_minute / 60 % 100,
                settings.deadline_minute % 60);
  return std::string("Moves close ") + weekday_name(settings.deadline_day) + " " + clock +
         " (server time)";
}

std::string local_time_text(Clock time) {
  auto moment = static_cast<std::time_t>(time);
  std::tm parts{};
  localtime_r(&moment, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

}  // namespace serve
