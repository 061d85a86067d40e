/*
 * Keeps accounts, invitations, sessions, moves, settings and an audit log in one SQLite database
 * inside a private folder. Store::open checks the folder and files, sets up the connection and the
 * tables, and returns a Store that owns the connection. The public methods work on that connection
 * under one mutex, and their writes run in a Transaction that rolls back unless it is committed.
 * Passphrase work runs outside the mutex, under a HashSlot, so sign-up and passphrase change test
 * again in their final write what may have changed meanwhile. Sign-in and passphrase change share
 * the failure counts that make repeated wrong tries wait.
 */
#include "serve/state/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace serve {

namespace {

constexpr Clock kInviteLife = 604800;     // 7 days
constexpr Clock kSessionIdle = 1209600;   // 14 days
constexpr Clock kSessionLife = 5184000;   // 60 days
constexpr Clock kTouchEvery = 60;         // last_seen is written at most once a minute
constexpr Clock kForgetFailures = 86400;  // failures a day old with no wait left are dropped
// The count at which waiting starts: failures 1 to 4 cost nothing, and the fifth sets the first
// wait, of 1 second.
constexpr int kFreeTries = 5;
// Seconds. The doubling in wait_after() reaches this cap at the 15th failure.
constexpr int kLongestWait = 900;
// Used twice: as SQLite's own busy timeout and as the limit of Transaction::retry(). A call that
// starts just before the limit can still wait its full timeout, so taking the write lock may last
// nearly twice this long.
constexpr int kBusyMilliseconds = 5000;
// Both passphrase limits count characters, not bytes. The messages in passphrase_allowed() spell
// the numbers out, so change them together.
constexpr std::size_t kPassphraseShortest = 10;
constexpr std::size_t kPassphraseLongest = 1024;
// Bytes. It bounds the size of a stored key, since sign_in() counts failures for whatever name it
// is given.
constexpr std::size_t kFailureKeyLongest = 64;
constexpr auto kHashSlotWait = std::chrono::seconds(2);
// set_up_schema() refuses a database of any other version and converts nothing, so raising this
// number alone shuts out existing databases.
constexpr int kSchemaVersion = 1;

// Run at every open. IF NOT EXISTS leaves existing tables as they are, so a column changed here
// does not reach a database already made. NOCASE on accounts.name makes "Ann" and "ann" one name,
// both for UNIQUE and for the lookups by name. An INTEGER PRIMARY KEY is the rowid, which is why
// sqlite3_last_insert_rowid() gives the new id. The two audit triggers abort an UPDATE or DELETE
// on that table, whichever code issues it.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  team TEXT NOT NULL,
  commissioner INTEGER NOT NULL,
  passphrase_hash TEXT NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS invites (
  token_hash TEXT PRIMARY KEY,
  team TEXT NOT NULL,
  commissioner INTEGER NOT NULL,
  created INTEGER NOT NULL,
  expires INTEGER NOT NULL,
  used INTEGER);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(id),
  csrf TEXT NOT NULL,
  created INTEGER NOT NULL,
  last_seen INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_of_account ON sessions(account);
CREATE TABLE IF NOT EXISTS moves (
  id INTEGER PRIMARY KEY,
  account INTEGER NOT NULL,
  team TEXT NOT NULL,
  kind TEXT NOT NULL,
  player TEXT NOT NULL,
  slot TEXT NOT NULL,
  line TEXT NOT NULL,
  state TEXT NOT NULL,
  reason TEXT NOT NULL,
  submitted INTEGER NOT NULL,
  decided INTEGER NOT NULL,
  week INTEGER NOT NULL,
  counts_from INTEGER NOT NULL,
  file_before TEXT NOT NULL,
  file_after TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS moves_of_team ON moves(team);
CREATE INDEX IF NOT EXISTS moves_in_state ON moves(state);
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS kept_values (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS audit (
  id INTEGER PRIMARY KEY,
  time INTEGER NOT NULL,
  account INTEGER NOT NULL,
  account_name TEXT NOT NULL,
  event TEXT NOT NULL,
  remote TEXT NOT NULL,
  line TEXT NOT NULL,
  file_before TEXT NOT NULL,
  file_after TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS audit_of_account ON audit(account);
CREATE TRIGGER IF NOT EXISTS audit_kept BEFORE UPDATE ON audit
  BEGIN SELECT RAISE(ABORT, 'the audit log is append-only'); END;
CREATE TRIGGER IF NOT EXISTS audit_not_deleted BEFORE DELETE ON audit
  BEGIN SELECT RAISE(ABORT, 'the audit log is append-only'); END;
CREATE TABLE IF NOT EXISTS sign_in_failures (
  kind TEXT NOT NULL CHECK (kind IN ('name', 'address')),
  key TEXT NOT NULL,
  count INTEGER NOT NULL,
  last INTEGER NOT NULL,
  wait_until INTEGER NOT NULL,
  PRIMARY KEY (kind, key));
)";

// One prepared statement; parameters are bound in order with bind().
class Statement {
 public:
  // A failed prepare leaves the pointer null instead of throwing. bind() then does nothing and
  // row() and run() return false, so a chain of calls needs only its last result checked.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  // Finalizing null does nothing. Finalizing also ends a read still in progress, which is why some
  // callers give a SELECT its own block before they write.
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLite numbers parameters from 1, hence the increment before use. Nothing resets the statement
  // or the count, so one Statement serves one run; a new set of values takes a new object.
  Statement& bind(int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, ++bound_, value);
    return *this;
  }
  Statement& bind(const std::string& text) {
    // The length is given, so a NUL inside the text is kept.
    if (statement_) {
      // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is needed: throttle_wait()
      // binds the temporary result of failure_key(), which is gone before row() runs.
      sqlite3_bind_text64(statement_, ++bound_, text.data(), text.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
    }
    return *this;
  }
  /// The next row; false at the end or on an error.
  bool row() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  /// Runs a statement that returns no rows; true when it ran to the end.
  bool run() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }

  // Columns count from 0, unlike parameters. Like text(), this does not check the statement, so
  // call it only after row() has returned true. An SQL NULL reads as 0.
  int64_t integer(int column) { return sqlite3_column_int64(statement_, column); }
  std::string text(int column) {
    // The bytes are fetched before their length, so that the length belongs to the form just
    // fetched. Copying by length keeps a NUL inside the text; a null pointer, as for an SQL NULL,
    // becomes an empty string.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
};

// BEGIN IMMEDIATE on construction, ROLLBACK unless commit() succeeded. Taking the write lock at
// the start means no statement inside can fail for another writer.
class Transaction {
 public:
  // Does not throw when the lock cannot be had: open_ stays false, and ok(), commit() and the
  // destructor all go by it.
  explicit Transaction(sqlite3* db) : db_(db) { open_ = retry("BEGIN IMMEDIATE"); }
  // This is what lets the writing methods return early from any step: whatever was written since
  // BEGIN is undone.
  ~Transaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool ok() const { return open_; }
  bool commit() {
    // When COMMIT fails open_ stays true, so the destructor still rolls back.
    if (!open_ || !retry("COMMIT")) return false;
    open_ = false;
    return true;
  }

 private:
  // The busy timeout waits inside SQLite; this covers the few cases it returns at once.
  bool retry(const char* sql) {
    // A steady clock, so that setting the system's time neither cuts the wait short nor stretches
    // it.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    for (;;) {
      const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return true;
      // Store::open turns extended result codes on, so a busy database may answer with a longer
      // code whose low byte is SQLITE_BUSY: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5. Any
      // other error is final and is not tried again.
      if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  sqlite3* db_;
  bool open_ = false;
};

// A passphrase hash's turn: at most two run at once, and a caller waits for one at most 2 s.
class HashSlot {
 public:
  // When no slot comes free in time held() is false, and the caller must give up without hashing.
  // `taken` may be empty; otherwise it is called while the slot is held.
  HashSlot(std::counting_semaphore<2>& slots, const std::function<void()>& taken)
      : slots_(slots), held_(slots.try_acquire_for(kHashSlotWait)) {
    if (held_ && taken) taken();
  }
  ~HashSlot() { release(); }
  HashSlot(const HashSlot&) = delete;
  HashSlot& operator=(const HashSlot&) = delete;

  bool held() const { return held_; }
  // Lets the slot go before the object's end, so that no one waits for a hash while this caller
  // waits for the database. Clearing held_ keeps the destructor from releasing a second time,
  // which would let one hash too many run.
  void release() {
    if (held_) slots_.release();
    held_ = false;
  }

 private:
  std::counting_semaphore<2>& slots_;
  bool held_;
};

// Four octal digits for a message. The mask drops the file type bits: 040755 becomes "0755". At
// most four digits are left, so they fit the buffer.
std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The state folder: made 0700 when missing; an existing one must be ours, real and private.
bool prepare_folder(const std::string& folder, std::string* error) {
  struct stat info;
  // lstat() and not stat(): a link has to be seen as itself for the S_ISLNK test below to refuse
  // it.
  if (lstat(folder.c_str(), &info) != 0) {
    // Only a missing folder is made. Another error, such as a parent that may not be searched, is
    // reported as it is.
    if (errno != ENOENT) {
      *error = "cannot read " + folder + ": " + std::strerror(errno);
      return false;
    }
    // Makes one level only, so the parent must exist. EEXIST is let through: someone made the
    // folder since the lstat() above, and it then has to pass the same tests as one found at the
    // start.
    if (mkdir(folder.c_str(), 0700) == 0) {
      // The umask may have taken more than group and other: a folder we made is exactly 0700.
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        // Works on the opened folder and not on its path, so the mode goes to the very folder that
        // was opened.
        fchmod(fd, 0700);
        close(fd);
      }
    } else if (errno != EEXIST) {
      *error = "cannot create " + folder + ": " + std::strerror(errno);
      return false;
    }
    // Fills `info` again, since the first lstat() failed and the tests below read it.
    if (lstat(folder.c_str(), &info) != 0) {
      *error = "cannot read " + folder + ": " + std::strerror(errno);
      return false;
    }
  }
  if (S_ISLNK(info.st_mode)) {
    *error = folder + " is a symbolic link: name the folder itself";
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = folder + " is not a folder";
    return false;
  }
  // The effective user is the one that file access is checked against.
  if (info.st_uid != geteuid()) {
    *error = folder + " belongs to another user";
    return false;
  }
  // 077 covers the bits of group and others: 0750 & 077 is 050 and is refused, 0700 gives 0 and
  // passes. The mode of an existing folder is reported and left alone, while check_own_file()
  // corrects a file's mode itself.
  if ((info.st_mode & 077) != 0) {
    *error = folder + " is open to others (mode " + mode_text(info.st_mode) + "): chmod 700 it";
    return false;
  }
  return true;
}

// Checks one of our own files (the database, its -wal and -shm): a regular file of ours, not a
// link; a mode open to others is closed.
bool check_own_file(const std::string& path, int fd, std::string* error) {
  struct stat info;
  // With a descriptor the opened file itself is examined; with -1 the path is, without following a
  // link.
  if ((fd >= 0 ? fstat(fd, &info) : lstat(path.c_str(), &info)) != 0) {
    // A missing -wal or -shm is normal: SQLite makes them when it needs them.
    if (fd < 0 && errno == ENOENT) return true;
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Must come before the chmod() below, which follows links. Here a link shows as a link, fails
  // S_ISREG and never gets that far.
  if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    *error = path + " is not a file of this user's";
    return false;
  }
  // A file of mode 0644 has 044 left after the mask and is set to 0600; one already at 0600 is not
  // touched.
  if ((info.st_mode & 077) != 0 && (fd >= 0 ? fchmod(fd, 0600) : chmod(path.c_str(), 0600)) != 0) {
    *error = "cannot close " + path + " to others: " + std::strerror(errno);
    return false;
  }
  return true;
}

// Makes the database file 0600 before SQLite opens it, so it is never readable by others.
bool prepare_database_file(const std::string& path, std::string* error) {
  // O_CREAT without O_EXCL opens an existing database as it stands. The mode given here counts
  // only for a new file, so an older, wider one is left for check_own_file() to narrow. O_NOFOLLOW
  // fails with ELOOP on a link, which the message below tells apart.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = errno == ELOOP ? path + " is a symbolic link"
                            : "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = check_own_file(path, fd, error);
  // Closed before Store::open hands the path to SQLite. POSIX drops a process's locks on a file
  // when any of its descriptors for that file is closed, so closing this one later would take
  // SQLite's locks away.
  close(fd);
  return ok && check_own_file(path + "-wal", -1, error) && check_own_file(path + "-shm", -1, error);
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// `db` is null only when SQLite could not allocate the connection. The text is that of the latest
// failed call, so build it before using the connection again; callers do so before their
// Transaction rolls back.
std::string database_error(sqlite3* db, const std::string& what) {
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Tables and version row go in under one write lock. Two processes that open a new database at
// once take turns, and a failure halfway leaves no tables without a version.
bool set_up_schema(sqlite3* db, std::string* error) {
  Transaction transaction(db);
  if (!transaction.ok() || !exec(db, kSchema)) {
    *error = database_error(db, "cannot make the state database's tables");
    return false;
  }
  Statement version(db, "SELECT version FROM schema_version");
  // No row means a database whose tables were just made; it gets the current version. Otherwise
  // the stored version must be equal, neither older nor newer.
  if (!version.row()) {
    if (!Statement(db, "INSERT INTO schema_version (version) VALUES (?)")
             .bind(kSchemaVersion)
             .run()) {
      *error = database_error(db, "cannot write the state database's version");
      return false;
    }
  } else if (version.integer(0) != kSchemaVersion) {
    *error = "the state database is of version " + std::to_string(version.integer(0)) +
             ", this program reads version " + std::to_string(kSchemaVersion);
    return false;
  }
  if (!transaction.commit()) {
    *error = database_error(db, "cannot write the state database");
    return false;
  }
  return true;
}

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. "é" is C3
// A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the result is 1.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Both ends are allowed: 10 characters pass and so do 1024. It is asked only where a passphrase is
// set; sign_in() does not apply it.
bool passphrase_allowed(const std::string& passphrase, std::string* error) {
  const std::size_t count = characters(passphrase);
  if (count < kPassphraseShortest) {
    *error = "a passphrase has at least 10 characters";
    return false;
  }
  if (count > kPassphraseLongest) {
    *error = "a passphrase has at most 1024 characters";
    return false;
  }
  return true;
}

// A name's failures are counted under its lower-case form, whether or not it exists.
std::string failure_key(const std::string& text) {
  // Names or addresses that agree in their first 64 bytes share one count.
  std::string key = text.substr(0, kFailureKeyLongest);
  for (char& c : key) {
    // ASCII letters only, the same folding as NOCASE, so the spellings that find one account also
    // share one count.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// Seconds to wait after this many failures: 5 gives 1, 8 gives 8, 14 gives 512, and 15 or more
// give 900. `failures` must be at least kFreeTries, or the shift would be by a negative number;
// record_failure() tests that first.
int wait_after(int64_t failures) {
  const int64_t doublings = failures - kFreeTries;
  // Returning here also keeps the shift below small however high the count climbs.
  if (doublings >= 10) return kLongestWait;  // 2^10 passes 900 already
  return static_cast<int>(std::min<int64_t>(int64_t{1} << doublings, kLongestWait));
}

// read_account() takes these by position, so the order here and there must stay the same.
// sign_in() appends passphrase_hash, which makes it column 6.
const char* const kAccountColumns = "id, name, team, commissioner, revoked, created";

// `first` is the column of the id. session() passes 4, because four columns of the session come
// before the account's.
Account read_account(Statement& row, int first) {
  Account account;
  account.id = row.integer(first);
  account.name = row.text(first + 1);
  account.team = row.text(first + 2);
  account.commissioner = row.integer(first + 3) != 0;
  account.revoked = row.integer(first + 4) != 0;
  account.created = row.integer(first + 5);
  return account;
}

// The reverse of move_state_name(). A new state has to be added to this list too, or its rows
// would be read back as pending.
MoveState parse_state(const std::string& name) {
  for (const MoveState state :
       {MoveState::kPending, MoveState::kApproving, MoveState::kApproved, MoveState::kRefused}) {
    if (name == move_state_name(state)) return state;
  }
  return MoveState::kPending;
}

// The order is the one read_move() counts by; a column added here shifts the numbers after it
// there.
const char* const kMoveColumns =
    "id, account, team, kind, player, slot, line, state, reason, submitted, decided, week, "
    "counts_from, file_before, file_after";

Move read_move(Statement& row) {
  Move move;
  move.id = row.integer(0);
  move.account = row.integer(1);
  move.team = row.text(2);
  move.kind = row.text(3);
  move.player = row.text(4);
  move.slot = row.text(5);
  move.line = row.text(6);
  move.state = parse_state(row.text(7));
  move.reason = row.text(8);
  move.submitted = row.integer(9);
  move.decided = row.integer(10);
  move.week = static_cast<int16_t>(row.integer(11));
  move.counts_from = static_cast<int16_t>(row.integer(12));
  move.file_before = row.text(13);
  move.file_after = row.text(14);
  return move;
}

// `where` is pasted into the SQL, so it must be fixed text that begins with a space and holds a
// placeholder exactly when `bound` has a value; the value itself is only ever bound. The caller
// holds the mutex. Rows come in the order they were added.
std::vector<Move> select_moves(sqlite3* db, const std::string& where,
                               const std::optional<std::string>& bound) {
  const std::string sql =
      std::string("SELECT ") + kMoveColumns + " FROM moves" + where + " ORDER BY id";
  Statement select(db, sql.c_str());
  if (bound) select.bind(*bound);
  std::vector<Move> moves;
  while (select.row()) moves.push_back(read_move(select));
  return moves;
}

// The seconds a try from `name_key` and `remote` must still wait; nullopt when it may go on.
std::optional<int> throttle_wait(sqlite3* db, const std::string& name_key,
                                 const std::string& remote, Clock now) {
  // Finds at most two rows, the name's and the address's, and the longer wait counts. The caller
  // holds the mutex.
  Statement select(db,
                   "SELECT count, wait_until FROM sign_in_failures WHERE (kind = 'name' AND "
                   "key = ?) OR (kind = 'address' AND key = ?)");
  select.bind(name_key).bind(failure_key(remote));
  Clock longest = 0;
  while (select.row()) {
    // With now at 1000, a name waiting until 1004 and an address waiting until 1016 give 16. A
    // wait already over is negative and loses to the starting 0.
    if (select.integer(0) >= kFreeTries) longest = std::max(longest, select.integer(1) - now);
  }
  if (longest <= 0) return std::nullopt;
  return static_cast<int>(longest);
}

void record_failure(sqlite3* db, const std::string& name_key, const std::string& remote,
                    Clock now) {
  Transaction transaction(db);
  if (!transaction.ok()) return;
  // Runs before the counting, so a key whose last failure is more than a day old and whose wait is
  // over starts again at 1.
  Statement(db, "DELETE FROM sign_in_failures WHERE last < ? AND wait_until <= ?")
      .bind(now - kForgetFailures)
      .bind(now)
      .run();
  // Each failure counts once for the name and once for the address. Guessing at one name from many
  // addresses and at many names from one address therefore both run into a wait.
  for (const auto& [kind, key] :
       {std::pair<std::string, std::string>{"name", name_key},
        std::pair<std::string, std::string>{"address", failure_key(remote)}}) {
    // Reading the count and writing it back cannot lose a failure recorded by another process: the
    // write lock was taken before the read.
    Statement select(db, "SELECT count FROM sign_in_failures WHERE kind = ? AND key = ?");
    select.bind(kind).bind(key);
    const int64_t count = (select.row() ? select.integer(0) : 0) + 1;
    // With now at 1000, a seventh failure gives wait_after(7) = 4 and a wait until 1004. Below
    // five failures 0 is stored, which is no wait.
    const Clock wait_until = count >= kFreeTries ? now + wait_after(count) : 0;
    Statement(db,
              "INSERT INTO sign_in_failures (kind, key, count, last, wait_until) "
              "VALUES (?, ?, ?, ?, ?) ON CONFLICT (kind, key) DO UPDATE SET "
              "count = excluded.count, last = excluded.last, wait_until = excluded.wait_until")
        .bind(kind)
        .bind(key)
        .bind(count)
        .bind(now)
        .bind(wait_until)
        .run();
  }
  transaction.commit();
}

}  // namespace

// Given to the user when name_allowed() says no, so the two must change together.
const char* const kNameRule = "a name is 1 to 40 letters, digits, '.', '-' or '_'";

// Plain ASCII ranges, so the locale plays no part and the bytes of an accented letter are refused.
// NOCASE folds ASCII only, which is enough for names of this kind.
bool name_allowed(const std::string& name) {
  if (name.empty() || name.size() > kNameLongest) return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

// These words are stored in moves.state and searched for there. Changing one would leave existing
// rows out of the queries, and parse_state() would read them as pending.
const char* move_state_name(MoveState state) {
  switch (state) {
    case MoveState::kPending:
      return "pending";
    case MoveState::kApproving:
      return "approving";
    case MoveState::kApproved:
      return "approved";
    case MoveState::kRefused:
      return "refused";
  }
  return "pending";
}

// Returns null with *error set when any step fails. The order matters: the folder and the files
// are checked and given their modes before SQLite opens the path.
std::unique_ptr<Store> Store::open(const std::string& folder, std::string* error,
                                   const StoreOptions& options) {
  if (!prepare_folder(folder, error)) return nullptr;
  const std::string path = folder + "/state.db";
  if (!prepare_database_file(path, error)) return nullptr;

  // SQLite makes the -wal and -shm files with the database's mode; the umask closes them to
  // others even so, while they may be made.
  const mode_t old_umask = umask(077);
  sqlite3* db = nullptr;
  // SQLITE_OPEN_CREATE is left out, since prepare_database_file() has already made the file with
  // the right mode.
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) *error = database_error(db, "cannot open " + path);
  if (ok) {
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    sqlite3_extended_result_codes(db, 1);
    // An approved move must survive a crash: every commit is synced.
    ok = exec(db, "PRAGMA journal_mode = WAL") && exec(db, "PRAGMA synchronous = FULL") &&
         exec(db, "PRAGMA foreign_keys = ON");
    if (!ok) *error = database_error(db, "cannot set up " + path);
  }
  if (ok) {
    // Asking for WAL can succeed and still leave another mode in force, for instance where the
    // file system cannot support it. Only the mode read back tells.
    Statement mode(db, "PRAGMA journal_mode");
    ok = mode.row() && mode.text(0) == "wal";
    if (!ok) *error = path + " cannot be put in WAL mode";
  }
  if (ok) ok = set_up_schema(db, error);
  umask(old_umask);
  if (!ok) {
    // SQLite usually gives a handle even when opening fails, and it has to be closed as well.
    // Closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }

  // From here the Store owns the connection, so the return below closes it through the destructor.
  std::unique_ptr<Store> store(new Store(db, options));
  // Made at the same cost as real hashes, or checking an unknown name would take a different time
  // from checking a known one. The passphrase behind it is random and kept nowhere.
  store->dummy_hash_ = hash_passphrase(random_token(), options.hash_cost);
  if (store->dummy_hash_.empty()) {
    *error = "cannot hash a passphrase: out of memory";
    return nullptr;
  }
  return store;
}

Store::Store(sqlite3* db, const StoreOptions& options) : db_(db), options_(options) {}

Store::~Store() {
  // sqlite3_close() refuses while statements are open. Each Statement lives inside one method
  // call, so none is left by now.
  sqlite3_close(db_);
}

// An empty team makes a commissioner's invitation. The token is returned this once and only its
// hash is stored, so it cannot be read back later. Made at 1000, an invitation works while the
// time is below 605800. Returns "" when nothing was written.
std::string Store::create_invite(const std::string& team, Clock now) {
  const std::string token = random_token();
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  const bool ok = transaction.ok() &&
                  Statement(db_,
                            "INSERT INTO invites (token_hash, team, commissioner, created, "
                            "expires, used) VALUES (?, ?, ?, ?, ?, NULL)")
                      .bind(token_hash(token))
                      .bind(team)
                      .bind(team.empty() ? 1 : 0)
                      .bind(now)
                      .bind(now + kInviteLife)
                      .run() &&
                  transaction.commit();
  return ok ? token : "";
}

// An empty string is a valid answer, the one for a commissioner's invitation, so test the optional
// and not the text.
std::optional<std::string> Store::invite_team(const std::string& token, Clock now) {
  std::lock_guard lock(mutex_);
  Statement select(db_,
                   "SELECT team FROM invites WHERE token_hash = ? AND used IS NULL AND "
                   "expires > ?");
  select.bind(token_hash(token)).bind(now);
  if (!select.row()) return std::nullopt;
  return select.text(0);
}

std::optional<Account> Store::sign_up(const std::string& token, const std::string& name,
                                      const std::string& passphrase, Clock now,
                                      std::string* error) {
  const char* const kBadInvite = "this invitation is not valid: it is unknown, used or too old";
  const char* const kNameTaken = "that name is taken: choose another";
  if (!name_allowed(name)) {
    *error = kNameRule;
    return std::nullopt;
  }
  if (!passphrase_allowed(passphrase, error)) return std::nullopt;
  // The cheap tests come first, so that a bad request costs no hash. invite_team() locks the mutex
  // itself, which is why it is called before this method takes it.
  if (!invite_team(token, now)) {
    *error = kBadInvite;
    return std::nullopt;
  }
  {
    std::lock_guard lock(mutex_);
    Statement taken(db_, "SELECT 1 FROM accounts WHERE name = ?");
    if (taken.bind(name).row()) {
      *error = kNameTaken;
      return std::nullopt;
    }
  }

  HashSlot slot(hash_slots_, options_.while_hashing);
  if (!slot.held()) {
    *error = "the server is busy: try again in a moment";
    return std::nullopt;
  }
  const std::string hash = hash_passphrase(passphrase, options_.hash_cost);
  slot.release();
  if (hash.empty()) {
    *error = "the server is out of memory: try again in a moment";
    return std::nullopt;
  }

  // The invite and the name are checked again inside the write: another sign-up may have taken
  // either while the hash ran.
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  if (!transaction.ok()) {
    *error = "the server's database is busy: try again in a moment";
    return std::nullopt;
  }
  Statement invite(db_,
                   "SELECT team, commissioner FROM invites WHERE token_hash = ? AND used IS NULL "
                   "AND expires > ?");
  if (!invite.bind(token_hash(token)).bind(now).row()) {
    *error = kBadInvite;
    return std::nullopt;
  }
  // Team and role are taken from the invitation's row and not from the caller.
  Account account;
  account.name = name;
  account.team = invite.text(0);
  account.commissioner = invite.integer(1) != 0;
  account.created = now;
  if (Statement(db_, "SELECT 1 FROM accounts WHERE name = ?").bind(name).row()) {
    *error = kNameTaken;
    return std::nullopt;
  }
  // Marking the invitation and adding the account stand or fall together: a failure in either
  // leaves the invitation unused and no account behind.
  const bool written =
      Statement(db_, "UPDATE invites SET used = ? WHERE token_hash = ?")
          .bind(now)
          .bind(token_hash(token))
          .run() &&
      Statement(db_,
                "INSERT INTO accounts (name, team, commissioner, passphrase_hash, revoked, "
                "created) VALUES (?, ?, ?, ?, 0, ?)")
          .bind(name)
          .bind(account.team)
          .bind(account.commissioner ? 1 : 0)
          .bind(hash)
          .bind(now)
          .run();
  // Read while the mutex is still held, before another insert on this connection can replace it.
  // After a failed insert the number means nothing, and the return below drops it.
  account.id = sqlite3_last_insert_rowid(db_);
  if (!written || !transaction.commit()) {
    *error = "the account could not be written: try again in a moment";
    return std::nullopt;
  }
  return account;
}

SignInResult Store::sign_in(const std::string& name, const std::string& passphrase,
                            const std::string& remote, Clock now) {
  SignInResult result;
  const std::string name_key = failure_key(name);
  auto wait = [&result](int seconds) {
    result.outcome = SignInOutcome::kWait;
    result.wait_seconds = seconds;
    return result;
  };
  {
    std::lock_guard lock(mutex_);
    // Asked before queueing for a slot, so a try that has to wait costs no hash.
    if (const auto seconds = throttle_wait(db_, name_key, remote, now)) return wait(*seconds);
  }
  HashSlot slot(hash_slots_, options_.while_hashing);
  // A full queue is no fault of the caller's: he is told to wait a second and no failure is
  // recorded.
  if (!slot.held()) return wait(1);

  // The lock is let go while the hash runs; an unknown name is checked against the dummy hash,
  // so that it takes as long as a known one.
  std::optional<Account> found;
  std::string stored = dummy_hash_;
  {
    std::lock_guard lock(mutex_);
    // Waiting for the slot may have taken up to two seconds, in which tries ahead of this one can
    // have failed and set a wait.
    if (const auto seconds = throttle_wait(db_, name_key, remote, now)) return wait(*seconds);
    Statement select(db_, (std::string("SELECT ") + kAccountColumns +
                           ", passphrase_hash FROM accounts WHERE name = ?")
                              .c_str());
    if (select.bind(name).row()) {
      found = read_account(select, 0);
      stored = select.text(6);
    }
  }
  const bool matches = passphrase_matches(passphrase, stored);
  slot.release();

  std::lock_guard lock(mutex_);
  // An unknown name, a wrong passphrase and a revoked account give the same result and are counted
  // alike, so the answer does not tell which it was. The revoked flag is looked at only after the
  // hash has run, for the same reason.
  if (!matches || !found || found->revoked) {
    record_failure(db_, name_key, remote, now);
    return result;
  }

  Session session;
  session.account = *found;
  session.csrf = random_token();
  session.created = now;
  session.last_seen = now;
  // The token itself goes only into the result; the database gets its hash.
  const std::string token = random_token();
  Transaction transaction(db_);
  // One transaction clears the name's count, removes the expired sessions of all accounts and adds
  // the new one. The && chain stops at the first step that fails, and the whole is rolled back.
  const bool written =
      transaction.ok() &&
      // The name's failures alone: were the address's cleared too, an owner could wipe his
      // address's count by signing in to his own account between guesses at other names.
      Statement(db_, "DELETE FROM sign_in_failures WHERE kind = 'name' AND key = ?")
          .bind(name_key)
          .run() &&
      Statement(db_, "DELETE FROM sessions WHERE last_seen < ? OR created < ?")
          .bind(now - kSessionIdle)
          .bind(now - kSessionLife)
          .run() &&
      Statement(db_,
                "INSERT INTO sessions (token_hash, account, csrf, created, last_seen) "
                "VALUES (?, ?, ?, ?, ?)")
          .bind(token_hash(token))
          .bind(found->id)
          .bind(session.csrf)
          .bind(now)
          .bind(now)
          .run();
  // sessions has a text key but still a rowid, the same number session() later reads as s.rowid.
  session.id = sqlite3_last_insert_rowid(db_);
  // The right passphrase with a database that cannot be written: no session, but no failure.
  if (!written || !transaction.commit()) return wait(1);
  result.outcome = SignInOutcome::kSignedIn;
  result.token = token;
  result.session = session;
  return result;
}

std::optional<Session> Store::session(const std::string& token, Clock now) {
  const std::string hash = token_hash(token);
  std::lock_guard lock(mutex_);
  Session session;
  {
    // Read and finished before any write, so that the write does not upgrade a reading.
    Statement select(db_,
                     "SELECT s.rowid, s.csrf, s.created, s.last_seen, a.id, a.name, a.team, "
                     "a.commissioner, a.revoked, a.created FROM sessions s JOIN accounts a "
                     "ON a.id = s.account WHERE s.token_hash = ?");
    if (!select.bind(hash).row()) return std::nullopt;
    session.id = select.integer(0);
    session.csrf = select.text(1);
    session.created = select.integer(2);
    session.last_seen = select.integer(3);
    session.account = read_account(select, 4);
  }
  // Two separate limits: 14 days since the last use, and 60 days since sign-in however much the
  // session is used. A session exactly at a limit still lives, which agrees with the strict
  // comparisons in the clean-up by sign_in().
  const bool live = !session.account.revoked && now - session.last_seen <= kSessionIdle &&
                    now - session.created <= kSessionLife;
  // A session last seen at 1000 is not written at 1059 but is at 1060. This spares most requests a
  // synced commit.
  if (!live || now - session.last_seen >= kTouchEvery) {
    Transaction transaction(db_);
    if (live) {
      Statement(db_, "UPDATE sessions SET last_seen = ? WHERE token_hash = ?")
          .bind(now)
          .bind(hash)
          .run();
      session.last_seen = now;
    } else {
      Statement(db_, "DELETE FROM sessions WHERE token_hash = ?").bind(hash).run();
    }
    // The result does not change the answer: an expired or revoked session is refused even if its
    // row stays, and a live one is returned even if last_seen could not be moved.
    transaction.commit();
  }
  if (!live) return std::nullopt;
  return session;
}

// Ends this one session and leaves the account's others. A token that matches no row is not an
// error.
void Store::sign_out(const std::string& token) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement(db_, "DELETE FROM sessions WHERE token_hash = ?").bind(token_hash(token)).run();
  transaction.commit();
}

PassphraseChange Store::change_passphrase(int64_t account, const std::string& old_passphrase,
                                          const std::string& new_passphrase,
                                          const std::string& remote, Clock now) {
  PassphraseChange result;
  auto refused = [&result](PassphraseOutcome outcome, std::string error) {
    result.outcome = outcome;
    result.error = std::move(error);
    return result;
  };
  auto wait = [&result](int seconds) {
    result.outcome = PassphraseOutcome::kWait;
    result.wait_seconds = seconds;
    return result;
  };
  // Fills in only the error text; the outcome stays as PassphraseChange starts out.
  if (!passphrase_allowed(new_passphrase, &result.error)) return result;
  std::string name_key;
  std::string stored;
  {
    std::lock_guard lock(mutex_);
    Statement select(db_,
                     "SELECT name, passphrase_hash FROM accounts WHERE id = ? AND revoked = 0");
    if (!select.bind(account).row()) {
      return refused(PassphraseOutcome::kNotChanged, "there is no such account");
    }
    // The same key as in sign_in(), so wrong guesses here and there add up to one count.
    name_key = failure_key(select.text(0));
    stored = select.text(1);
    if (const auto seconds = throttle_wait(db_, name_key, remote, now)) return wait(*seconds);
  }
  HashSlot slot(hash_slots_, options_.while_hashing);
  if (!slot.held()) {
    return refused(PassphraseOutcome::kNotChanged, "the server is busy: try again in a moment");
  }
  {
    // Another try may have failed while this one waited for its turn.
    std::lock_guard lock(mutex_);
    if (const auto seconds = throttle_wait(db_, name_key, remote, now)) return wait(*seconds);
  }
  // One slot covers both this check and the new hash. On a wrong passphrase it is let go before
  // the mutex is taken.
  if (!passphrase_matches(old_passphrase, stored)) {
    slot.release();
    std::lock_guard lock(mutex_);
    record_failure(db_, name_key, remote, now);
    return refused(PassphraseOutcome::kWrongOld, "the old passphrase is wrong");
  }
  const std::string hash = hash_passphrase(new_passphrase, options_.hash_cost);
  slot.release();
  if (hash.empty()) {
    return refused(PassphraseOutcome::kNotChanged,
                   "the server is out of memory: try again in a moment");
  }

  // Only over the hash that was checked: a change made meanwhile wins, and this one fails.
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement update(db_,
                   "UPDATE accounts SET passphrase_hash = ? WHERE id = ? AND "
                   "passphrase_hash = ? AND revoked = 0");
  // An UPDATE that matches no row still runs to the end, so run() alone cannot show that the hash
  // was changed or the account revoked meanwhile; sqlite3_changes() must be 1. All the account's
  // sessions are deleted too, the caller's own included, so he has to sign in again.
  const bool changed =
      transaction.ok() && update.bind(hash).bind(account).bind(stored).run() &&
      sqlite3_changes(db_) == 1 &&
      Statement(db_, "DELETE FROM sessions WHERE account = ?").bind(account).run() &&
      Statement(db_, "DELETE FROM sign_in_failures WHERE kind = 'name' AND key = ?")
          .bind(name_key)
          .run() &&
      transaction.commit();
  if (!changed) {
    return refused(PassphraseOutcome::kNotChanged,
                   "the passphrase could not be changed: try again");
  }
  result.outcome = PassphraseOutcome::kChanged;
  return result;
}

// Returns the moves it refused, perhaps none. nullopt means that no account has this id or that
// nothing was written. Revoking an account twice succeeds, because the UPDATE still matches its
// row.
std::optional<std::vector<Move>> Store::revoke(int64_t account, const std::string& reason,
                                               Clock now) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  if (!transaction.ok() ||
      !Statement(db_, "UPDATE accounts SET revoked = 1 WHERE id = ?").bind(account).run() ||
      sqlite3_changes(db_) != 1 ||
      !Statement(db_, "DELETE FROM sessions WHERE account = ?").bind(account).run()) {
    return std::nullopt;
  }
  // Left pending, his moves would still be approved, by hand or automatically.
  const std::string pending = move_state_name(MoveState::kPending);
  std::vector<Move> refused;
  {
    // Read before the UPDATE, since afterwards these rows could not be told from moves refused
    // earlier. The write lock keeps the set the same for both statements.
    Statement select(db_, (std::string("SELECT ") + kMoveColumns +
                           " FROM moves WHERE account = ? AND state = ? ORDER BY id")
                              .c_str());
    select.bind(account).bind(pending);
    while (select.row()) refused.push_back(read_move(select));
  }
  if (!Statement(db_,
                 "UPDATE moves SET state = ?, reason = ?, decided = ? WHERE account = ? AND "
                 "state = ?")
           .bind(std::string(move_state_name(MoveState::kRefused)))
           .bind(reason)
           .bind(now)
           .bind(account)
           .bind(pending)
           .run() ||
      !transaction.commit()) {
    return std::nullopt;
  }
  // The copies were read before the UPDATE, so they are brought into line with what was committed.
  for (Move& move : refused) {
    move.state = MoveState::kRefused;
    move.reason = reason;
    move.decided = now;
  }
  return refused;
}

std::vector<Account> Store::accounts() {
  std::lock_guard lock(mutex_);
  Statement select(
      db_, (std::string("SELECT ") + kAccountColumns + " FROM accounts ORDER BY id").c_str());
  std::vector<Account> all;
  while (select.row()) all.push_back(read_account(select, 0));
  return all;
}

// Finds revoked accounts too, as accounts() does; the caller has to look at `revoked`.
std::optional<Account> Store::account(int64_t id) {
  std::lock_guard lock(mutex_);
  Statement select(
      db_, (std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE id = ?").c_str());
  if (!select.bind(id).row()) return std::nullopt;
  return read_account(select, 0);
}

// Returns the new id, or 0 on failure, which cannot be mistaken for one because SQLite numbers new
// rows from 1. The id inside `move` is ignored.
int64_t Store::add_move(const Move& move) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  const bool written =
      transaction.ok() &&
      Statement(db_,
                "INSERT INTO moves (account, team, kind, player, slot, line, state, reason, "
                "submitted, decided, week, counts_from, file_before, file_after) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .bind(move.account)
          .bind(move.team)
          .bind(move.kind)
          .bind(move.player)
          .bind(move.slot)
          .bind(move.line)
          .bind(move_state_name(move.state))
          .bind(move.reason)
          .bind(move.submitted)
          .bind(move.decided)
          .bind(move.week)
          .bind(move.counts_from)
          .bind(move.file_before)
          .bind(move.file_after)
          .run();
  const int64_t id = sqlite3_last_insert_rowid(db_);
  return written && transaction.commit() ? id : 0;
}

std::optional<Move> Store::move(int64_t id) {
  std::lock_guard lock(mutex_);
  Statement select(db_,
                   (std::string("SELECT ") + kMoveColumns + " FROM moves WHERE id = ?").c_str());
  if (!select.bind(id).row()) return std::nullopt;
  return read_move(select);
}

std::vector<Move> Store::moves_of_team(const std::string& team) {
  std::lock_guard lock(mutex_);
  return select_moves(db_, " WHERE team = ?", team);
}

std::vector<Move> Store::moves_in_state(MoveState state) {
  std::lock_guard lock(mutex_);
  return select_moves(db_, " WHERE state = ?", std::string(move_state_name(state)));
}

std::vector<Move> Store::all_moves() {
  std::lock_guard lock(mutex_);
  return select_moves(db_, "", std::nullopt);
}

// Writes only if the move is still in the `expected` state. When two callers both expect pending
// and the first moves it on, the second matches no row and gets false. Just the decision and file
// columns are written; changes to other fields of `move` are not stored.
bool Store::update_move(const Move& move, MoveState expected) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  return transaction.ok() &&
         Statement(db_,
                   "UPDATE moves SET state = ?, reason = ?, decided = ?, counts_from = ?, "
                   "file_before = ?, file_after = ? WHERE id = ? AND state = ?")
             .bind(move_state_name(move.state))
             .bind(move.reason)
             .bind(move.decided)
             .bind(move.counts_from)
             .bind(move.file_before)
             .bind(move.file_after)
             .bind(move.id)
             .bind(move_state_name(expected))
             .run() &&
         sqlite3_changes(db_) == 1 && transaction.commit();
}

Settings Store::settings() {
  std::lock_guard lock(mutex_);
  Settings settings;
  // Starts from the defaults of Settings: a key not stored, or a day or minute out of range,
  // leaves its default standing.
  Statement select(db_, "SELECT key, value FROM settings");
  while (select.row()) {
    const std::string key = select.text(0);
    // Text that is not a number reads as 0.
    const long number = std::strtol(select.text(1).c_str(), nullptr, 10);
    if (key == "auto_approve") settings.auto_approve = number != 0;
    if (key == "deadline_day" && number >= -1 && number <= 6) {
      settings.deadline_day = static_cast<int>(number);
    }
    // Minutes of a day, 0 to 1439.
    if (key == "deadline_minute" && number >= 0 && number < 24L * 60) {
      settings.deadline_minute = static_cast<int>(number);
    }
  }
  return settings;
}

bool Store::set_settings(const Settings& settings) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  if (!transaction.ok()) return false;
  // The three values are stored together or not at all: the return inside the loop rolls back
  // those already written. Ranges are not checked here but when settings() reads them.
  for (const auto& [key, value] :
       {std::pair<std::string, int>{"auto_approve", settings.auto_approve ? 1 : 0},
        std::pair<std::string, int>{"deadline_day", settings.deadline_day},
        std::pair<std::string, int>{"deadline_minute", settings.deadline_minute}}) {
    if (!Statement(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)")
             .bind(key)
             .bind(std::to_string(value))
             .run()) {
      return false;
    }
  }
  return transaction.commit();
}

// A missing key and a stored empty text both give "".
std::string Store::value(const std::string& key) {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT value FROM kept_values WHERE key = ?");
  return select.bind(key).row() ? select.text(0) : "";
}

bool Store::set_value(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  return transaction.ok() &&
         Statement(db_, "INSERT OR REPLACE INTO kept_values (key, value) VALUES (?, ?)")
             .bind(key)
             .bind(value)
             .run() &&
         transaction.commit();
}

// The account's name is stored along with its id, so an entry can be read without the accounts
// table. The id in `event` is ignored; SQLite gives the row its own.
bool Store::audit(const AuditEvent& event) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  return transaction.ok() &&
         Statement(db_,
                   "INSERT INTO audit (time, account, account_name, event, remote, line, "
                   "file_before, file_after) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
             .bind(event.time)
             .bind(event.account)
             .bind(event.account_name)
             .bind(event.event)
             .bind(event.remote)
             .bind(event.line)
             .bind(event.file_before)
             .bind(event.file_after)
             .run() &&
         transaction.commit();
}

// Newest first. Account 0 means the entries of all accounts, which is why the account is bound
// twice: once for that test and once for the match.
std::vector<AuditEvent> Store::audit_log(int64_t account, int limit) {
  std::lock_guard lock(mutex_);
  Statement select(db_,
                   "SELECT id, time, account, account_name, event, remote, line, file_before, "
                   "file_after FROM audit WHERE ? = 0 OR account = ? ORDER BY id DESC LIMIT ?");
  // SQLite takes a negative LIMIT as no limit at all; raising it to 0 returns nothing instead.
  select.bind(account).bind(account).bind(std::max(limit, 0));
  std::vector<AuditEvent> events;
  while (select.row()) {
    AuditEvent event;
    event.id = select.integer(0);
    event.time = select.integer(1);
    event.account = select.integer(2);
    event.account_name = select.text(3);
    event.event = select.text(4);
    event.remote = select.text(5);
    event.line = select.text(6);
    event.file_before = select.text(7);
    event.file_after = select.text(8);
    events.push_back(std::move(event));
  }
  return events;
}

}  // namespace serve
