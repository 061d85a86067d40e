/*
 * Carries a roster move from an owner's request to a line at the end of the league's last data
 * file, with the store keeping its state on the way. submit builds the line, has the engine check
 * it and stores the move as pending or refused; approve_locked builds and checks it again and
 * brackets the write with the states kApproving and kApproved. recover settles moves a crash left
 * between those two. Decisions, revocations and the storing half of submit take turns on
 * approval_mutex_, which is not recursive, so approve_locked runs only with it already held.
 */
#include "serve/web/move_desk.h"

#include <vector>

#include "serve/league/data_file_writer.h"
#include "serve/league/league_files.h"
#include "serve/league/move_check.h"
#include "serve/state/secrets.h"
#include "serve/web/deadline.h"

namespace serve {

const char* const kLeagueChanged = "the league changed since this page was shown";
const char* const kOwnerRevoked = "the owner's account was revoked";

namespace {

constexpr int kMostWaiting = 30;  // pending moves of one team

std::string held_key(int64_t id) {
  return "held:" + std::to_string(id);
}

std::string last_sha(const LoadedLeague& league) {
  return league.files.empty() ? std::string() : league.files.back().sha256;
}

DeskAnswer answer(int status, std::string message, int64_t move = 0) {
  DeskAnswer result;
  result.status = status;
  result.message = std::move(message);
  result.move = move;
  return result;
}

// A refusal by the server's own limits on the queue: 422, nothing stored.
DeskAnswer limit(std::string message) {
  DeskAnswer result = answer(422, std::move(message));
  result.queue_limit = true;
  return result;
}

}  // namespace

Account automatic_approver() {
  Account account;
  account.name = "automatic approval";
  account.commissioner = true;
  return account;
}

MoveDesk::MoveDesk(Store& store, CurrentLeague& league, std::function<Clock()> clock)
    : store_(store), league_(league), clock_(std::move(clock)) {}

void MoveDesk::audit(const std::string& event, const Account& by, const std::string& remote,
                     const std::string& line, const std::string& before, const std::string& after) {
  AuditEvent entry;
  entry.time = clock_();
  entry.account = by.id;
  entry.account_name = by.name;
  entry.event = event;
  entry.remote = remote;
  entry.line = line;
  entry.file_before = before;
  entry.file_after = after;
  store_.audit(entry);
}

// The mark is not removed; it lapses when the league's week passes the move's. A marked move of
// week 7 is held while week() is 7 and free at 8.
bool MoveDesk::held(const Move& move) {
  return !store_.value(held_key(move.id)).empty() && league_.week() <= move.week;
}

DeskAnswer MoveDesk::submit(const Account& account, MoveKind kind, const std::string& player,
                            const std::string& slot, const std::string& version,
                            const std::string& remote) {
  if (account.team.empty()) return answer(403, "Only a team's owner submits moves.");
  // One reading serves the version test, the line, the check and the week below, even if a reload
  // puts another in use meanwhile.
  std::shared_ptr<const LoadedLeague> league = league_.get();
  if (version != league->version) return answer(409, kLeagueChanged);
  MoveRequest request;
  request.kind = kind;
  request.team = account.team;
  request.player = player;
  request.slot = slot;
  BuiltLine built = build_move_line(*league, request);
  if (!built.ok) return answer(422, built.error);
  // The engine's check reads the reading it was given alone, so it runs before the desk's lock:
  // owners' checks run side by side, and only the queue's bookkeeping takes turns.
  CheckResult check = check_move(league_.files(), *league, request, built.line);

  // In turn with the decisions and revocations: an account revoked since its session was checked
  // adds nothing, and no approval takes a move between its revocation and this one.
  std::lock_guard<std::mutex> lock(approval_mutex_);
  std::optional<Account> live = store_.account(account.id);
  if (!live || live->revoked) return answer(403, "The account is revoked.");
  // Each team's share of the queue is bounded: unbounded, one owner once queued thousands, and
  // every page and save that reads the queue slowed to match.
  int waiting = 0;
  // The limits come before the engine's verdict is looked at, so a refused move that repeats a
  // waiting line, or comes from a team with a full queue, is not stored either.
  for (const Move& other : store_.moves_in_state(MoveState::kPending)) {
    if (other.team != account.team) continue;
    if (other.line == built.line) {
      return limit("the same move is already waiting: number " + std::to_string(other.id));
    }
    ++waiting;
  }
  // With 29 waiting the move goes in as the thirtieth; with 30 it is turned away.
  if (waiting >= kMostWaiting) {
    return limit("your team has " + std::to_string(kMostWaiting) +
                 " moves waiting for the commissioner");
  }

  Move move;
  move.account = account.id;
  move.team = account.team;
  move.kind = move_kind_name(kind);
  move.player = player;
  move.slot = slot;
  move.line = built.line;
  move.submitted = clock_();
  move.week = league->season.calendar.current_interval;

  if (!check.accepted) {
    move.state = MoveState::kRefused;
    move.reason = check.messages;
    move.decided = move.submitted;
    int64_t id = store_.add_move(move);
    audit("refuse", account, remote, built.line, last_sha(*league), "");
    return answer(422, check.messages, id);
  }
  move.state = MoveState::kPending;
  int64_t id = store_.add_move(move);
  // An id of 0 means nothing was stored, so no mark or audit entry is written for it.
  if (id == 0) return answer(500, "The move could not be recorded: try again.");
  Settings settings = store_.settings();
  bool late = moves_closed(settings, league_.week_seen(), clock_());
  // Set before the lock is released, so an approval that finds the move also finds its mark.
  if (late) store_.set_value(held_key(id), std::to_string(move.week));
  audit("submit", account, remote, built.line, last_sha(*league), "");
  // approve would lock the mutex a second time. The answer is dropped because the owner is sent to
  // the receipt, which shows the state the move ended in.
  if (settings.auto_approve && !late) approve_locked(id, "", automatic_approver(), remote);
  return answer(303, "", id);
}

DeskAnswer MoveDesk::approve(int64_t id, const std::string& version, const Account& by,
                             const std::string& remote) {
  std::lock_guard<std::mutex> lock(approval_mutex_);
  return approve_locked(id, version, by, remote);
}

DeskAnswer MoveDesk::approve_locked(int64_t id, const std::string& version, const Account& by,
                                    const std::string& remote) {
  // The files may have been edited since they were read: the move is checked against them as
  // they are now.
  if (league_.changed_on_disk()) {
    std::string error;
    if (!league_.reload(true, &error)) {
      return answer(500, "the data files could not be read: " + error, id);
    }
  }
  std::shared_ptr<const LoadedLeague> league = league_.get();
  // Compared after the reload, so a page shown before an edit of the files is out of date here. An
  // automatic approval has no page behind it and passes an empty version.
  if (!version.empty() && version != league->version) return answer(409, kLeagueChanged, id);
  std::optional<Move> stored = store_.move(id);
  if (!stored) return answer(404, "There is no such move.");
  Move move = *stored;
  if (move.state != MoveState::kPending) {
    return answer(409, std::string("The move is ") + move_state_name(move.state) + ".", id);
  }
  if (held(move)) {
    return answer(409, "The move waits for week " + std::to_string(move.week + 1) + ".", id);
  }

  MoveRequest request;
  if (!parse_move_kind(move.kind, &request.kind)) return answer(500, "The move is damaged.", id);
  request.team = move.team;
  request.player = move.player;
  request.slot = move.slot;
  // The league may have changed since the submission, so the line is made anew; this one, not the
  // stored one, goes to the file and replaces move.line.
  BuiltLine built = build_move_line(*league, request);
  CheckResult check;
  if (built.ok) check = check_move(league_.files(), *league, request, built.line);
  if (!built.ok || !check.accepted) {
    move.state = MoveState::kRefused;
    move.reason = built.ok ? check.messages : built.error;
    move.decided = clock_();
    if (!store_.update_move(move, MoveState::kPending)) {
      return answer(409, "Another decision came first.", id);
    }
    audit("refuse", by, remote, built.ok ? built.line : move.line, last_sha(*league), "");
    return answer(422, move.reason, id);
  }

  const DataFile& file = league->files.back();
  move.line = built.line;
  move.file_before = file.sha256;
  // The hash the file will have once the line is in, worked out before the write so that recover
  // can recognise the finished file.
  move.file_after = sha256_hex(with_line(file.bytes, built.line));
  move.counts_from = check.counts_from;
  move.state = MoveState::kApproving;
  // kApproving and both hashes have to be stored before the append: a crash after the write would
  // otherwise leave the move pending, and the next approval could append its line twice.
  if (!store_.update_move(move, MoveState::kPending)) {
    return answer(409, "Another decision came first.", id);
  }
  AppendResult written = append_line(file.path, move.file_before, built.line);
  if (!written.ok) {
    // A failed append puts the move back to pending without its hashes, so it can be approved
    // later from whatever the file is then.
    move.state = MoveState::kPending;
    move.file_before.clear();
    move.file_after.clear();
    move.counts_from = 0;
    store_.update_move(move, MoveState::kApproving);
    if (written.changed_since) {
      return answer(409, "the data file changed while the move was approved: " + written.error, id);
    }
    return answer(500, "the data file could not be written: " + written.error, id);
  }
  move.state = MoveState::kApproved;
  move.decided = clock_();
  if (!written.sha_after.empty()) move.file_after = written.sha_after;
  store_.update_move(move, MoveState::kApproving);
  audit("approve", by, remote, built.line, move.file_before, move.file_after);
  std::string error;
  league_.reload(false, &error);  // a file that cannot be read now is read by the watcher later
  return answer(303, "", id);
}

// There is no test of held here: a held move can be refused before its week ends. No file is
// touched, so the audit entry has no hashes.
DeskAnswer MoveDesk::refuse(int64_t id, const std::string& reason, const Account& by,
                            const std::string& remote) {
  std::lock_guard<std::mutex> lock(approval_mutex_);
  std::optional<Move> stored = store_.move(id);
  if (!stored) return answer(404, "There is no such move.");
  Move move = *stored;
  if (move.state != MoveState::kPending) {
    return answer(409, std::string("The move is ") + move_state_name(move.state) + ".", id);
  }
  move.state = MoveState::kRefused;
  move.reason = reason.empty() ? "refused by the commissioner" : reason;
  move.decided = clock_();
  if (!store_.update_move(move, MoveState::kPending)) {
    return answer(409, "Another decision came first.", id);
  }
  audit("refuse", by, remote, move.line, "", "");
  return answer(303, "", id);
}

bool MoveDesk::revoke(const Account& account, const Account& by, const std::string& remote) {
  std::lock_guard<std::mutex> lock(approval_mutex_);
  // submit reads the account again under this same lock, so a submission that was waiting for it
  // finds the account revoked. An empty list of moves is still a success; only a missing one means
  // failure.
  std::optional<std::vector<Move>> refused = store_.revoke(account.id, kOwnerRevoked, clock_());
  if (!refused) return false;
  for (const Move& move : *refused) audit("refuse", by, remote, move.line, "", "");
  return true;
}

void MoveDesk::recover() {
  std::lock_guard<std::mutex> lock(approval_mutex_);
  // The last file as it is now; one that cannot be read holds no line.
  LeagueFiles last;
  // Approvals append to the last file alone, so no other needs reading; files() must name at least
  // one path.
  last.paths = {league_.files().paths.back()};
  std::vector<DataFile> read;
  std::string error;
  if (!read_data_files(last, &read, &error)) read = {DataFile{}};
  const DataFile& file = read.front();
  for (Move move : store_.moves_in_state(MoveState::kApproving)) {
    // The file may have been edited after the line went in: the line right after the file the
    // approval began from counts as well as the file the approval made.
    const bool on_disk = (!move.file_after.empty() && file.sha256 == move.file_after) ||
                         holds_appended(file.bytes, move.file_before, move.line);
    if (on_disk) {
      move.state = MoveState::kApproved;
      move.decided = clock_();
      // 0 means no week was recorded: a move of week 7 then counts from week 8.
      if (move.counts_from == 0) move.counts_from = static_cast<int16_t>(move.week + 1);
      store_.update_move(move, MoveState::kApproving);
      audit("approve", automatic_approver(), "", move.line, move.file_before, move.file_after);
    } else {
      move.state = MoveState::kPending;
      move.file_before.clear();
      move.file_after.clear();
      store_.update_move(move, MoveState::kApproving);
    }
  }
}

// The list is read without the lock; approve locks for each move and reads it again, so one
// decided meanwhile is answered 409 and left alone. Later moves are checked against the lines
// earlier ones appended.
void MoveDesk::approve_waiting() {
  if (!store_.settings().auto_approve) return;
  for (const Move& move : store_.moves_in_state(MoveState::kPending)) {
    if (held(move)) continue;
    approve(move.id, "", automatic_approver(), "");
  }
}

}  // namespace serve
