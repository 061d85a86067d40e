// The moves owners submit and the commissioner decides: each checked by the engine, stored with
// its receipt, and, once approved, appended to the league's last data file.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "serve/league/move_line.h"
#include "serve/state/store.h"
#include "serve/web/current_league.h"

namespace serve {

/// What a submission or a decision came to: an HTTP status for the page that reports it (303 done,
/// 403, 404, 409, 422, 500), a message for the person, and the move's number when there is one.
struct DeskAnswer {
  int status = 303;
  std::string message;
  int64_t move = 0;
  // A 422 of the queue's own limits: the message is the server's sentence, not the engine's lines.
  bool queue_limit = false;
};

/// The text a decision made on an out-of-date page is refused with.
extern const char* const kLeagueChanged;
/// The reason the pending moves of a revoked account are refused with.
extern const char* const kOwnerRevoked;

class MoveDesk {
 public:
  MoveDesk(Store& store, CurrentLeague& league, std::function<Clock()> clock);

  /// Submits a move for `account`'s own team: the line is made from the league reading of
  /// `version` (refused with kLeagueChanged when that is no longer the one in use) and checked by
  /// the engine. Refused by the engine: stored refused (it gets a receipt), 422 with the engine's
  /// own message. Accepted: stored pending (held for the next week after the deadline), audited,
  /// and approved at once when automatic approval is on. A revoked account: 403; the same line as
  /// a pending move of the team, or a team with 30 pending: 422 with queue_limit; nothing stored.
  DeskAnswer submit(const Account& account, MoveKind kind, const std::string& player,
                    const std::string& slot, const std::string& version, const std::string& remote);

  /// Approves a pending move: one approval at a time, against the league as the files are now;
  /// `version` "" skips the check of the page's league reading. The line is made and checked
  /// again; refused by the engine, the move is refused with its message; accepted, it is
  /// appended, and reported approved only once it is on disk.
  DeskAnswer approve(int64_t id, const std::string& version, const Account& by,
                     const std::string& remote);
  /// Refuses a pending move with the commissioner's reason.
  DeskAnswer refuse(int64_t id, const std::string& reason, const Account& by,
                    const std::string& remote);

  /// Revokes `account` and refuses its pending moves with kOwnerRevoked, each audited as a
  /// refusal by `by`, in turn with approvals and submissions, so that none of them is approved.
  /// False when the account could not be revoked.
  bool revoke(const Account& account, const Account& by, const std::string& remote);

  /// After a crash: each move left approving is approved when the last file holds its line (its
  /// SHA-256 is the one the approval would make, or it begins with the file the approval began
  /// from and the line, whatever was written after), and back to pending otherwise.
  void recover();
  /// With automatic approval on: approves each pending move that may now be approved.
  void approve_waiting();

  /// True when the move was submitted after its week's deadline and that week is still current.
  bool held(const Move& move);

 private:
  DeskAnswer approve_locked(int64_t id, const std::string& version, const Account& by,
                            const std::string& remote);
  void audit(const std::string& event, const Account& by, const std::string& remote,
             const std::string& line, const std::string& before, const std::string& after);

  Store& store_;
  CurrentLeague& league_;
  std::function<Clock()> clock_;
  std::mutex approval_mutex_;  // one decision at a time; submissions and revocations wait too
};

/// The account automatic approvals are recorded under.
Account automatic_approver();

}  // namespace serve
