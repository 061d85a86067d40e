// The server's own state in one SQLite database: accounts, invites, sessions, moves, settings
// and the audit log. Every write is one BEGIN IMMEDIATE transaction; the database is in WAL mode
// with a busy timeout, so the server and `--invite` may use it at once. Thread-safe: each call
// takes the store's lock, which is let go while a passphrase is hashed. The store records no
// audit events of its own: its callers write them with audit().
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <vector>

#include "serve/state/secrets.h"

struct sqlite3;

namespace serve {

using Clock = int64_t;  // seconds since the epoch

struct Account {
  int64_t id = 0;
  std::string name;  // what he signs in with
  std::string team;  // the team's keyword; "" for the commissioner
  bool commissioner = false;
  bool revoked = false;
  Clock created = 0;

  bool operator==(const Account&) const = default;
};

/// The longest name an account may have, in bytes.
constexpr std::size_t kNameLongest = 40;
/// What a name may be, as told to whoever chooses one: the rule name_allowed() keeps.
extern const char* const kNameRule;
/// True for a name an account may have: 1 to 40 ASCII letters, digits, '.', '-' and '_'.
bool name_allowed(const std::string& name);

struct Session {
  int64_t id = 0;
  Account account;
  std::string csrf;  // the token every form of this session carries
  Clock created = 0;
  Clock last_seen = 0;
};

enum class MoveState { kPending, kApproving, kApproved, kRefused };
const char* move_state_name(MoveState state);  // "pending", "approving", "approved", "refused"

struct Move {
  int64_t id = 0;
  int64_t account = 0;
  std::string team;
  std::string kind;    // "claim", "release", "waivers", "reserve", "activate", "move"
  std::string player;  // the player's page key
  std::string slot;    // the slot's name, or ""
  std::string line;    // the data-file line it makes
  MoveState state = MoveState::kPending;
  std::string reason;  // why it was refused
  Clock submitted = 0;
  Clock decided = 0;
  int16_t week = 0;         // the week declared when it was submitted
  int16_t counts_from = 0;  // the week it counts from (set when approved)
  std::string file_before;  // the data file's SHA-256 when approval began
  std::string file_after;   // ... and what it is with the line appended

  bool operator==(const Move&) const = default;
};

struct AuditEvent {
  int64_t id = 0;
  Clock time = 0;
  int64_t account = 0;       // 0 for none (the server itself, a failed sign-in of no account)
  std::string account_name;  // as given (a failed sign-in records the name tried)
  // "invite", "sign-up", "sign-in", "sign-in-failed", "sign-out", "submit", "approve",
  // "refuse", "file-changed", "file-unreadable", "revoke", "passphrase", "passphrase-failed",
  // "settings"
  std::string event;
  std::string remote;
  std::string line;  // the data-file line, or the event's detail
  std::string file_before;
  std::string file_after;

  bool operator==(const AuditEvent&) const = default;
};

struct Settings {
  bool auto_approve = false;
  int deadline_day = -1;    // 0 Sunday .. 6 Saturday; -1 for no deadline
  int deadline_minute = 0;  // minutes after midnight, the server's local time

  bool operator==(const Settings&) const = default;
};

enum class SignInOutcome { kSignedIn, kRefused, kWait };
struct SignInResult {
  SignInOutcome outcome = SignInOutcome::kRefused;
  std::string token;  // the session's cookie value, when signed in
  Session session;
  int wait_seconds = 0;  // for kWait: how long until the next try is taken
};

enum class PassphraseOutcome { kChanged, kWrongOld, kWait, kNotChanged };
struct PassphraseChange {
  PassphraseOutcome outcome = PassphraseOutcome::kNotChanged;
  int wait_seconds = 0;  // for kWait: how long until the next try is taken
  std::string error;     // for kWrongOld and kNotChanged: why
};

struct StoreOptions {
  // For tests alone: passphrases hashed at libsodium's minimum cost, so that a test may make
  // many. The server never sets it.
  HashCost hash_cost = HashCost::kInteractive;
  // For tests alone: called as each passphrase hash takes its turn, before it runs.
  std::function<void()> while_hashing;
};

class Store {
 public:
  /// Opens or creates the database in `folder` (created mode 0700 when missing; the database
  /// file 0600). nullptr with the reason in *error. An existing folder must be a real folder,
  /// not a symbolic link, owned by this user and closed to group and others: it is not changed.
  /// REQUIRES: start_secrets() succeeded.
  static std::unique_ptr<Store> open(const std::string& folder, std::string* error,
                                     const StoreOptions& options = {});
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Invites: one-time, valid 7 days (until `now` + 604800, that second excluded), stored as the
  // token's hash. `team` "" invites the commissioner. Returns the token; "" when it could not be
  // stored.
  std::string create_invite(const std::string& team, Clock now);
  /// The team of a valid, unused invite ("" for the commissioner's); nullopt when none.
  std::optional<std::string> invite_team(const std::string& token, Clock now);
  /// Uses the invite and makes the account; nullopt with the reason in *error (an invalid or
  /// used invite, a name in use, a passphrase of fewer than 10 characters).
  /// A name is 1 to 40 ASCII letters, digits, '.', '-' and '_', unique without regard to case;
  /// a passphrase 10 to 1024 characters (UTF-8 code points). A team may gain a second account
  /// while an older one is live: the commissioner invited it and decides whom to revoke.
  std::optional<Account> sign_up(const std::string& token, const std::string& name,
                                 const std::string& passphrase, Clock now, std::string* error);

  /// Signs in by name and passphrase from `remote`. The same outcome for an unknown name as for a
  /// wrong passphrase; after 5 failures of the name or of the address, each further try waits a
  /// growing time (kWait, no hash checked); the right passphrase works once the wait is over.
  /// At most two passphrase hashes run at once; a try that cannot get one within about 2 seconds
  /// gets kWait of 1 second. A try that waits is not counted. The wait after the 5th failure and
  /// each further one is 2^(failures-5) seconds, at most 900; a success clears the name's count
  /// and leaves the address's.
  SignInResult sign_in(const std::string& name, const std::string& passphrase,
                       const std::string& remote, Clock now);
  /// The live session of a cookie value (idle 14 days, at most 60 days old); touches it (its
  /// last_seen is written at most once a minute). A revoked account has no live session.
  std::optional<Session> session(const std::string& token, Clock now);
  void sign_out(const std::string& token);
  /// Checks the old passphrase, sets the new one and ends every session of the account. A wrong
  /// old passphrase (kWrongOld) is a failure of the account's name and of `remote` in sign-in's
  /// count: past 5, a try waits as a sign-in does (kWait, no hash checked). A change clears the
  /// name's count. kNotChanged with the reason: a new passphrase not allowed, a revoked account,
  /// a busy server, a database that cannot be written.
  PassphraseChange change_passphrase(int64_t account, const std::string& old_passphrase,
                                     const std::string& new_passphrase, const std::string& remote,
                                     Clock now);
  /// Revokes the account, ends its sessions and refuses its pending moves with `reason`, decided
  /// at `now`, in one write. Returns the moves it refused; nullopt when there is no such account
  /// or nothing could be written.
  std::optional<std::vector<Move>> revoke(int64_t account, const std::string& reason, Clock now);
  std::vector<Account> accounts();
  std::optional<Account> account(int64_t id);

  // Moves.
  int64_t add_move(const Move& move);  // returns its number (its id is ignored); 0 on failure
  std::optional<Move> move(int64_t id);
  std::vector<Move> moves_of_team(const std::string& team);  // oldest first
  std::vector<Move> moves_in_state(MoveState state);         // oldest first
  std::vector<Move> all_moves();                             // oldest first
  /// Sets a move's state, reason, decision time, counts_from and files as given in `move`, only
  /// when its state is `expected` now; false otherwise (another decided it first).
  bool update_move(const Move& move, MoveState expected);

  Settings settings();
  bool set_settings(const Settings& settings);  // false when it could not be written
  /// A value the server keeps between runs (the week first seen and when, ...); "" when unset.
  std::string value(const std::string& key);
  bool set_value(const std::string& key, const std::string& value);

  /// Appends to the log (the database refuses any change to an event once written); false when
  /// it could not be written. The event's id is ignored.
  bool audit(const AuditEvent& event);
  /// The log, newest first, at most `limit` events; only the events of `account` when it is
  /// not 0.
  std::vector<AuditEvent> audit_log(int64_t account, int limit = 500);

 private:
  Store(sqlite3* db, const StoreOptions& options);

  sqlite3* db_;
  StoreOptions options_;
  std::string dummy_hash_;  // what an unknown name is checked against, so that it takes as long
  std::mutex mutex_;        // guards db_; never held while a passphrase is hashed
  std::counting_semaphore<2> hash_slots_{2};  // passphrase hashes running at once
};

}  // namespace serve
