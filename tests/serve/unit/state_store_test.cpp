// The server's state: its folder and files, invites and sign-up, sign-in and its throttling,
// sessions, moves, settings and the audit log. Each test works in a fresh temporary folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "serve/state/secrets.h"
#include "serve/state/store.h"

namespace serve {

// GoogleTest finds this by argument-dependent lookup, so it must stand in Move's own namespace and
// not in the unnamed one below. With it a failed comparison of moves shows the fields by name.
void PrintTo(const Move& m, std::ostream* os) {
  *os << "{move " << m.id << " account " << m.account << " team '" << m.team << "' kind '" << m.kind
      << "' player '" << m.player << "' slot '" << m.slot << "' line '" << m.line << "' "
      << move_state_name(m.state) << " reason '" << m.reason << "' submitted " << m.submitted
      << " decided " << m.decided << " week " << m.week << " counts_from " << m.counts_from
      << " files '" << m.file_before << "' '" << m.file_after << "'}";
}

namespace {

using namespace std::string_literals;

// The store is told the time in every call that depends on it, so the tests pass over days by
// adding to this fixed second and do not sleep.
constexpr Clock kStart = 1700000000;
constexpr Clock kDay = 86400;
const std::string kPassphrase = "a long enough passphrase";

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_secrets());
    // mkdtemp replaces the X's in place and so needs a writable string. The state folder itself is
    // only named here, one level down, and left unmade: Store::open has to create it, and some
    // tests put something else in its place first.
    std::string pattern = (std::filesystem::temp_directory_path() / "state_store.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ + "/state";
  }
  // Stores are locals of the test bodies and are closed by the time this runs. Links made by the
  // tests are removed as links; remove_all does not follow them.
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Leaves every other option at its default, so a test can add a while_hashing hook to what this
  // returns.
  static StoreOptions costing(HashCost cost) {
    StoreOptions options;
    options.hash_cost = cost;
    return options;
  }

  // Tests hash at the least cost, so that each may make many.
  std::unique_ptr<Store> open_store(HashCost cost = HashCost::kTestsOnly) {
    // A failed open is reported with its error and returned as null, so each test still asserts
    // the pointer before using it. Calling this twice gives two stores on the same folder.
    std::string error;
    auto store = Store::open(folder_, &error, costing(cost));
    EXPECT_TRUE(store) << error;
    return store;
  }

  // Takes a new account through the real path, an invite and then its sign-up, both at the same
  // moment. On failure it returns an empty Account, so the test goes on with values that do not
  // match instead of reading an empty optional. An empty team would make a commissioner.
  static Account sign_up(Store& store, const std::string& team, const std::string& name,
                         const std::string& passphrase = kPassphrase, Clock now = kStart) {
    std::string error;
    const auto account =
        store.sign_up(store.create_invite(team, now), name, passphrase, now, &error);
    EXPECT_TRUE(account) << error;
    return account.value_or(Account{});
  }

  // Each call opens a session of its own, so two calls with one name stand for two devices. It
  // also counts as a success for that name and clears its failures.
  static std::string signed_in_token(Store& store, const std::string& name, Clock now,
                                     const std::string& passphrase = kPassphrase) {
    const SignInResult result = store.sign_in(name, passphrase, "192.0.2.1", now);
    EXPECT_EQ(result.outcome, SignInOutcome::kSignedIn) << name;
    return result.token;
  }

  // lstat looks at the path itself, so a link would not be mistaken for what it points to. The
  // mask drops the file type and keeps the permissions together with the set-id and sticky bits.
  static mode_t mode_of(const std::string& path) {
    struct stat info;
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  // The bytes of the database and its write-ahead log as they are on disk.
  std::string database_bytes() const {
    // The -wal and -shm files may be gone once the store is closed. A stream that failed to open
    // yields no bytes, so a missing file adds nothing.
    std::string bytes;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::ifstream in(folder_ + "/state.db" + suffix, std::ios::binary);
      bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
  }

  std::string root_;
  std::string folder_;
};

// --- The folder and its files ---

TEST_F(StoreTest, MakesThePrivateFolderAndFilesWhateverTheUmask) {
  // With a umask of 0 nothing is taken away from the modes the store asks for, so a folder or file
  // made with loose modes would show as such. The umask belongs to the whole process and is put
  // back before any ASSERT can leave the test.
  const mode_t old_umask = umask(0);
  auto store = open_store();
  umask(old_umask);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->set_value("week", "3"));  // a write, so that the log exists
  EXPECT_EQ(mode_of(folder_), 0700u);
  EXPECT_EQ(mode_of(folder_ + "/state.db"), 0600u);
  EXPECT_EQ(mode_of(folder_ + "/state.db-wal"), 0600u);
  EXPECT_EQ(mode_of(folder_ + "/state.db-shm"), 0600u);
}

// The inner block closes the first store before the second opens, so the values read below can
// come only from the files.
TEST_F(StoreTest, KeepsWhatItHoldsForTheNextOpen) {
  std::string token;
  {
    auto store = open_store();
    ASSERT_TRUE(store);
    token = store->create_invite("ACES", kStart);
    store->set_value("first week", "7");
  }
  auto store = open_store();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->invite_team(token, kStart + 1), "ACES");
  EXPECT_EQ(store->value("first week"), "7");
}

TEST_F(StoreTest, RefusesAFolderOpenToOthersAndLeavesIt) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  // mkdir's mode is cut by the umask and chmod's is not, so chmod is what makes the mode 0755 for
  // certain.
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  std::string error;
  EXPECT_FALSE(Store::open(folder_, &error, costing(HashCost::kTestsOnly)));
  EXPECT_EQ(error, folder_ + " is open to others (mode 0755): chmod 700 it");
  // A refused open must change nothing: the folder keeps its mode, and no database is made in it.
  EXPECT_EQ(mode_of(folder_), 0755u);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/state.db"));
}

TEST_F(StoreTest, RefusesASymbolicLinkAsTheFolder) {
  // The target is private, with mode 0700, so the link is the one thing left to object to. The
  // last check shows that nothing was written through it.
  const std::string real = root_ + "/real";
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(symlink(real.c_str(), folder_.c_str()), 0);
  std::string error;
  EXPECT_FALSE(Store::open(folder_, &error, costing(HashCost::kTestsOnly)));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(real + "/state.db"));
}

TEST_F(StoreTest, RefusesASymbolicLinkAsTheDatabase) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  // The link points to a file that does not exist. An open that followed it would create that
  // file, which is what the last check looks for.
  const std::string elsewhere = root_ + "/elsewhere.db";
  ASSERT_EQ(symlink(elsewhere.c_str(), (folder_ + "/state.db").c_str()), 0);
  std::string error;
  EXPECT_FALSE(Store::open(folder_, &error, costing(HashCost::kTestsOnly)));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

TEST_F(StoreTest, StoresTokensOnlyAsTheirHashes) {
  std::string invite;
  std::string session;
  std::string csrf;
  {
    auto store = open_store();
    ASSERT_TRUE(store);
    invite = store->create_invite("ACES", kStart);
    // A second invite is left unused, so the scan covers an invite that was redeemed and one that
    // still waits.
    const std::string unused = store->create_invite("BEARS", kStart);
    std::string error;
    ASSERT_TRUE(store->sign_up(invite, "casey", kPassphrase, kStart, &error)) << error;
    const SignInResult result = store->sign_in("casey", kPassphrase, "192.0.2.1", kStart);
    ASSERT_EQ(result.outcome, SignInOutcome::kSignedIn);
    session = result.token;
    csrf = result.session.csrf;
    // Read while the store is still open, when recent writes may stand in the log and not yet in
    // the database file.
    const std::string bytes = database_bytes();
    for (const std::string& token : {invite, unused, session}) {
      EXPECT_EQ(bytes.find(token), std::string::npos) << token;
      // The hash must be found, or the missing token would prove nothing: it could be absent
      // simply because the row was not yet written.
      EXPECT_NE(bytes.find(token_hash(token)), std::string::npos) << token;
    }
  }
  // Once closed (the log folded into the database) as well. The form token is bound to the
  // session and kept as itself: finding it shows the scan reads what was written.
  const std::string bytes = database_bytes();
  EXPECT_EQ(bytes.find(invite), std::string::npos);
  EXPECT_EQ(bytes.find(session), std::string::npos);
  EXPECT_NE(bytes.find(csrf), std::string::npos);
}

// --- Invites and sign-up ---

TEST_F(StoreTest, AnInviteMakesOneOwnerOfItsTeamOnce) {
  auto store = open_store();
  ASSERT_TRUE(store);
  const std::string token = store->create_invite("ACES", kStart);
  ASSERT_EQ(token.size(), 43u);
  // Looking up an invite does not use it up; the sign-up below still succeeds with the same token.
  EXPECT_EQ(store->invite_team(token, kStart + kDay), "ACES");

  std::string error;
  const auto account = store->sign_up(token, "casey", kPassphrase, kStart + kDay, &error);
  ASSERT_TRUE(account) << error;
  EXPECT_EQ(account->name, "casey");
  EXPECT_EQ(account->team, "ACES");
  EXPECT_FALSE(account->commissioner);
  EXPECT_FALSE(account->revoked);
  // The account's creation time is the moment of the sign-up, a day after the invite was made.
  EXPECT_EQ(account->created, kStart + kDay);
  // The account handed back by sign_up must equal the one read again from the store, field for
  // field.
  EXPECT_EQ(store->account(account->id), account);

  // Once redeemed, the token no longer names a team and cannot make a second account, even under a
  // free name and well within its seven days.
  EXPECT_FALSE(store->invite_team(token, kStart + kDay));
  // Cleared so that the check below sees a message set by this call and not one left from before.
  error.clear();
  EXPECT_FALSE(store->sign_up(token, "mudville", kPassphrase, kStart + kDay, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(store->accounts().size(), 1u);
}

TEST_F(StoreTest, TheCommissionersInviteMakesTheCommissioner) {
  auto store = open_store();
  ASSERT_TRUE(store);
  // An invite with an empty team is the commissioner's. invite_team then returns an empty string,
  // which differs from returning no value for an unknown or spent token, so callers must test for
  // a value and not for an empty team.
  const std::string token = store->create_invite("", kStart);
  EXPECT_EQ(store->invite_team(token, kStart), "");
  std::string error;
  const auto account = store->sign_up(token, "Commish", kPassphrase, kStart, &error);
  ASSERT_TRUE(account) << error;
  EXPECT_TRUE(account->commissioner);
  EXPECT_EQ(account->team, "");
}

TEST_F(StoreTest, AnInviteLastsSevenDays) {
  auto store = open_store();
  ASSERT_TRUE(store);
  const std::string token = store->create_invite("ACES", kStart);
  struct Case {
    Clock now;
    bool valid;
  };
  // Seven days are 7 * 86400 = 604800 seconds. The invite is good through second 604799 and no
  // longer at 604800, so the comparison with the limit is strict.
  for (const Case& c : {Case{kStart, true}, Case{kStart + 604799, true},
                        Case{kStart + 604800, false}, Case{kStart + 30 * kDay, false}}) {
    EXPECT_EQ(store->invite_team(token, c.now).has_value(), c.valid) << c.now - kStart;
  }
  std::string error;
  // Sign-up checks the age itself and does not rely on an earlier invite_team call. An invite
  // shown as valid on the form may have run out when the form is sent.
  EXPECT_FALSE(store->sign_up(token, "casey", kPassphrase, kStart + 604800, &error));
  EXPECT_FALSE(store->invite_team("not a token we gave", kStart));
  EXPECT_FALSE(store->sign_up("", "casey", kPassphrase, kStart, &error));
  EXPECT_TRUE(store->accounts().empty());
}

TEST_F(StoreTest, SignUpRefusesBadNamesAndPassphrasesAndKeepsTheInvite) {
  auto store = open_store();
  ASSERT_TRUE(store);
  // Takes the name in mixed case, so that "casey" and "CASEY" below collide with it.
  sign_up(*store, "BEARS", "Casey");
  const std::string token = store->create_invite("ACES", kStart);
  // The refused names are empty, one character over the 40 allowed, or hold a character outside
  // letters, digits, dot, hyphen and underscore. The name with a NUL would pass if it were read as
  // a C string, which would end at "nul".
  struct Case {
    std::string name;
    std::string passphrase;
  };
  const Case refused[] = {
      {"", kPassphrase},
      {std::string(41, 'a'), kPassphrase},
      {"two words", kPassphrase},
      {"o'brien", kPassphrase},
      {"semi;colon", kPassphrase},
      {"caf\xc3\xa9", kPassphrase},
      {"nul\0inside"s, kPassphrase},
      {"casey", kPassphrase},  // taken, whatever the case
      {"CASEY", kPassphrase},
      {"mudville", "nine char"},
      // Nine characters in eighteen bytes: characters are counted, not bytes.
      {"mudville", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"mudville", std::string(1025, 'x')},
  };
  for (const Case& c : refused) {
    std::string error;
    EXPECT_FALSE(store->sign_up(token, c.name, c.passphrase, kStart, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A refusal must not spend the invite, or one mistyped form would cost the owner the token.
    // All the cases run on the same token, and it still has to work for the sign-up after the
    // loop.
    EXPECT_EQ(store->invite_team(token, kStart), "ACES") << c.name;
  }
  // The edges that pass: 40 characters of every kind allowed, ten characters of two bytes each.
  const std::string longest = "a.b-c_D9" + std::string(32, 'z');
  std::string error;
  const auto account = store->sign_up(
      token, longest,
      "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", kStart,
      &error);
  ASSERT_TRUE(account) << error;
  EXPECT_EQ(account->name, longest);
  // Casey and the last sign-up: none of the refused tries left an account behind.
  EXPECT_EQ(store->accounts().size(), 2u);
}

// --- Sign-in and its throttling ---

TEST_F(StoreTest, TheRightPassphraseSignsInWithANewSession) {
  auto store = open_store();
  ASSERT_TRUE(store);
  const Account casey = sign_up(*store, "ACES", "Casey");
  // The name is matched without regard to case.
  const SignInResult result = store->sign_in("casey", kPassphrase, "192.0.2.1", kStart + 10);
  ASSERT_EQ(result.outcome, SignInOutcome::kSignedIn);
  EXPECT_EQ(result.token.size(), 43u);
  EXPECT_EQ(result.session.csrf.size(), 43u);
  EXPECT_NE(result.session.csrf, result.token);
  // The name keeps the case it was signed up with, since the result holds the whole stored account
  // and not the name as typed.
  EXPECT_EQ(result.session.account, casey);
  EXPECT_EQ(result.session.created, kStart + 10);

  // The token is the key to the session; the id, the form token and the account read back with it
  // must be those the sign-in returned.
  const auto session = store->session(result.token, kStart + 20);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->id, result.session.id);
  EXPECT_EQ(session->csrf, result.session.csrf);
  EXPECT_EQ(session->account, casey);
  // The form token goes into pages and must not open a session, so it is refused where the session
  // token is expected. An empty token is refused too.
  EXPECT_FALSE(store->session(result.session.csrf, kStart + 20));
  EXPECT_FALSE(store->session("", kStart + 20));

  // A second sign-in makes a new session with new tokens and does not hand out the first one
  // again.
  const SignInResult again = store->sign_in("Casey", kPassphrase, "192.0.2.1", kStart + 30);
  ASSERT_EQ(again.outcome, SignInOutcome::kSignedIn);
  EXPECT_NE(again.token, result.token);
  EXPECT_NE(again.session.csrf, result.session.csrf);
}

TEST_F(StoreTest, WrongPassphraseUnknownNameAndRevokedAccountLookAlike) {
  auto store = open_store();
  ASSERT_TRUE(store);
  const Account casey = sign_up(*store, "ACES", "casey");
  const Account gone = sign_up(*store, "BEARS", "gone");
  ASSERT_TRUE(store->revoke(gone.id, "revoked", kStart));
  struct Case {
    std::string name;
    std::string passphrase;
  };
  // The four tries share one address and stay below its five free failures, so none is answered
  // with a wait and the plain refusals can be compared. The third uses the right passphrase of a
  // revoked account, which must look no different from a wrong one.
  for (const Case& c : {Case{"casey", "a wrong passphrase"}, Case{"nobody", kPassphrase},
                        Case{"gone", kPassphrase}, Case{"casey", ""}}) {
    const SignInResult result = store->sign_in(c.name, c.passphrase, "192.0.2.1", kStart);
    EXPECT_EQ(result.outcome, SignInOutcome::kRefused) << c.name;
    EXPECT_EQ(result.token, "") << c.name;
    EXPECT_EQ(result.wait_seconds, 0) << c.name;
    // The result carries no account, so a caller cannot learn from it that the name exists.
    EXPECT_EQ(result.session.account.id, 0) << c.name;
  }
}

TEST_F(StoreTest, AnUnknownNameTakesAsLongAsAWrongPassphrase) {
  // The interactive cost is needed here: at the cost the other tests use, the time of one hash
  // could drown in other work. The sign-up also hashes, but before the timing starts.
  auto store = open_store(HashCost::kInteractive);
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  auto timed = [&](const std::string& name) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(store->sign_in(name, "a wrong passphrase", "192.0.2.1", kStart).outcome,
              SignInOutcome::kRefused);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const double wrong = timed("casey");
  const double unknown = timed("nobody");
  // Both run one interactive hash (tens of milliseconds); skipping it takes microseconds.
  EXPECT_GT(unknown, wrong * 0.3) << unknown << " s against " << wrong << " s";
}

TEST_F(StoreTest, FailuresOfANameMakeGrowingWaitsThenTheRightPassphraseWorks) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  Clock now = kStart;
  int address = 0;
  // Each try from an address of its own: the name's count alone makes the waits.
  auto try_as = [&](const std::string& name, const std::string& passphrase) {
    // The test makes 48 tries in all, fewer than 250, so the remainder does not bring an address
    // back and no address collects a second failure.
    return store->sign_in(name, passphrase, "198.51.100." + std::to_string(++address % 250), now);
  };
  // The first five failures are answered with a refusal and no wait; the fifth starts the first
  // wait.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(try_as("casey", "wrong passphrase").outcome, SignInOutcome::kRefused) << i;
  }
  // After the 5th failure: 1, 2, 4 ... seconds, at most 15 minutes.
  for (const int expected : {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 900, 900}) {
    // The name in capitals shares the count of "casey", or changing the case would give fresh
    // tries. Even the right passphrase waits. These tries are not counted as failures: the next
    // wait merely doubles, although two tries were held back in between.
    const SignInResult waiting = try_as("CASEY", kPassphrase);
    ASSERT_EQ(waiting.outcome, SignInOutcome::kWait) << expected;
    EXPECT_EQ(waiting.wait_seconds, expected);
    EXPECT_TRUE(waiting.token.empty());
    now += expected - 1;
    EXPECT_EQ(try_as("casey", kPassphrase).outcome, SignInOutcome::kWait) << expected;
    now += 1;
    EXPECT_EQ(try_as("casey", "wrong passphrase").outcome, SignInOutcome::kRefused) << expected;
  }
  // The last failure of the loop left a wait of 900 seconds, which has to pass before the right
  // passphrase is heard.
  now += 900;
  EXPECT_EQ(try_as("casey", kPassphrase).outcome, SignInOutcome::kSignedIn);

  // The success cleared the count: five more failures before the first wait.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(try_as("casey", "wrong passphrase").outcome, SignInOutcome::kRefused) << i;
  }
  // A wait of 1 shows a fresh start. Had the count gone on, the wait would still be 900.
  EXPECT_EQ(try_as("casey", kPassphrase).wait_seconds, 1);
}

TEST_F(StoreTest, NamesThatDoNotExistAreThrottledAlike) {
  auto store = open_store();
  ASSERT_TRUE(store);
  // Five failures of a name without an account, each from an address of its own, so the wait below
  // comes from the name. If only existing names had to wait, the wait would tell which names
  // exist. The case differs between the tries and the check, so names are folded here too.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(
        store->sign_in("Nobody", kPassphrase, "198.51.100." + std::to_string(i), kStart).outcome,
        SignInOutcome::kRefused);
  }
  const SignInResult result = store->sign_in("nobody", kPassphrase, "203.0.113.9", kStart);
  EXPECT_EQ(result.outcome, SignInOutcome::kWait);
  EXPECT_EQ(result.wait_seconds, 1);
}

TEST_F(StoreTest, FailuresFromOneAddressThrottleItsEveryName) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  const std::string attacker = "203.0.113.66";
  // Five names with one failure each: no name comes near its own limit, so the count of the
  // address alone makes the wait.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(store->sign_in("guess" + std::to_string(i), kPassphrase, attacker, kStart).outcome,
              SignInOutcome::kRefused);
  }
  const SignInResult from_attacker = store->sign_in("casey", kPassphrase, attacker, kStart);
  EXPECT_EQ(from_attacker.outcome, SignInOutcome::kWait);
  EXPECT_EQ(from_attacker.wait_seconds, 1);
  // Another address is not held up by them.
  EXPECT_EQ(store->sign_in("casey", kPassphrase, "192.0.2.1", kStart).outcome,
            SignInOutcome::kSignedIn);
  // A name not tried before is refused at the other address without a wait, so the throttle is not
  // shared by all visitors.
  EXPECT_EQ(store->sign_in("guess9", kPassphrase, "192.0.2.1", kStart).outcome,
            SignInOutcome::kRefused);
}

TEST_F(StoreTest, SigningInToOnesOwnAccountKeepsTheFailuresOfTheAddress) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  const std::string insider = "203.0.113.70";
  // Four failures, one short of the first wait.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(store->sign_in("guess" + std::to_string(i), kPassphrase, insider, kStart).outcome,
              SignInOutcome::kRefused);
  }
  // A success clears the count of the name but not that of the address. If it cleared both,
  // someone with an account could guess at other names without end by signing in to their own
  // after every fourth try.
  EXPECT_EQ(store->sign_in("casey", kPassphrase, insider, kStart).outcome,
            SignInOutcome::kSignedIn);
  EXPECT_EQ(store->sign_in("guess4", kPassphrase, insider, kStart).outcome,
            SignInOutcome::kRefused);
  // The fifth failure of the address: its next try waits, whatever the name.
  const SignInResult next = store->sign_in("guess5", kPassphrase, insider, kStart);
  EXPECT_EQ(next.outcome, SignInOutcome::kWait);
  EXPECT_EQ(next.wait_seconds, 1);
}

// Each hash takes 64 MiB: however many sign in at once, at most two hashes run together, and
// every sign-in still gets its answer.
TEST_F(StoreTest, AtMostTwoPassphraseHashesRunAtOnce) {
  // Both counters are declared before the store, whose options hold a hook that refers to them, so
  // they outlive it.
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  StoreOptions options = costing(HashCost::kTestsOnly);
  // The hook runs while a passphrase is being hashed, so the number of threads inside it at one
  // time is the number of hashes running together.
  options.while_hashing = [&] {
    const int now_running = ++running;
    int seen = most.load();
    // Raises most to now_running without a lock. When another thread changes most first, the
    // failed exchange loads the new value into seen, and the loop ends as soon as that is at least
    // as large.
    while (now_running > seen && !most.compare_exchange_weak(seen, now_running)) {
    }
    // Holding each hash for 40 ms gives the other threads time to reach the hook, so that hashes
    // overlap at all.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    --running;
  };
  std::string error;
  auto store = Store::open(folder_, &error, options);
  ASSERT_TRUE(store) << error;
  sign_up(*store, "ACES", "casey");
  // The sign-up above ran a hash of its own; the peak is counted from the visitors alone.
  most = 0;
  std::vector<std::thread> visitors;
  std::atomic<int> answered{0};
  for (int i = 0; i < 6; ++i) {
    visitors.emplace_back([&, i] {
      // Names and addresses of their own, so that no throttle holds a try back.
      const SignInResult result =
          store->sign_in(i == 0 ? "casey" : "nobody" + std::to_string(i), kPassphrase,
                         "198.51.100." + std::to_string(i), kStart);
      // Adds 1 when the outcome is the one expected for this visitor: a sign-in for the first, a
      // refusal for the five names without an account.
      answered += result.outcome == (i == 0 ? SignInOutcome::kSignedIn : SignInOutcome::kRefused);
    });
  }
  for (std::thread& visitor : visitors) visitor.join();
  // Exactly two: more would break the limit, and one would mean that the hashes merely ran one
  // after the other and the limit was not tested.
  EXPECT_EQ(most.load(), 2);
  EXPECT_EQ(answered.load(), 6);
}

// --- Sessions ---

TEST_F(StoreTest, ASessionEndsAfter14DaysIdle) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  const std::string kept = signed_in_token(*store, "casey", kStart);
  const std::string idle = signed_in_token(*store, "casey", kStart);
  // In use every 13 days, one lives on; left 14 days and a second, the other ends for good.
  EXPECT_TRUE(store->session(kept, kStart + 13 * kDay));
  EXPECT_TRUE(store->session(kept, kStart + 26 * kDay));
  EXPECT_FALSE(store->session(idle, kStart + 14 * kDay + 1));
  // Asked again with an early time, the session is still gone. It was ended when it was found too
  // old, so a clock set back does not revive it.
  EXPECT_FALSE(store->session(idle, kStart + 1));

  const std::string edge = signed_in_token(*store, "casey", kStart);
  // Exactly 14 days idle is still accepted; a session ends only beyond that.
  EXPECT_TRUE(store->session(edge, kStart + 14 * kDay));
}

TEST_F(StoreTest, ASessionEndsAt60DaysHoweverUsed) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  const std::string token = signed_in_token(*store, "casey", kStart);
  // Used every 10 days, the session does not come near the idle limit, so the age since sign-in is
  // all that can end it. Day 60 itself still counts, and a second later it is over although it was
  // used a second before.
  for (Clock day = 10; day <= 60; day += 10) {
    EXPECT_TRUE(store->session(token, kStart + day * kDay)) << day;
  }
  EXPECT_FALSE(store->session(token, kStart + 60 * kDay + 1));
}

TEST_F(StoreTest, ASessionIsTouchedAtMostOnceAMinute) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  const std::string token = signed_in_token(*store, "casey", kStart);
  // At 59 seconds the recorded time stays, and at 60 it moves. At 100 only 40 seconds have passed
  // since the last record, so it stays again. last_seen may thus lag behind the real use by up to
  // 59 seconds, little against an idle limit of 14 days.
  EXPECT_EQ(store->session(token, kStart + 59)->last_seen, kStart);
  EXPECT_EQ(store->session(token, kStart + 60)->last_seen, kStart + 60);
  EXPECT_EQ(store->session(token, kStart + 100)->last_seen, kStart + 60);
}

TEST_F(StoreTest, SignOutEndsThatSessionAlone) {
  auto store = open_store();
  ASSERT_TRUE(store);
  sign_up(*store, "ACES", "casey");
  const std::string phone = signed_in_token(*store, "casey", kStart);
  const std::string desk = signed_in_token(*store, "casey", kStart);
  store->sign_out(phone);
  // An unknown token is ignored: it ends no session and raises no error.
  store->sign_out("no such token");
  EXPECT_FALSE(store->session(phone, kStart + 1));
  EXPECT_TRUE(store->session(desk, kStart + 1));
}

TEST_F(StoreTest, ChangingThePassphraseEndsEverySession) {
  auto store = open_store();
  ASSERT_TRUE(store);
  const Account casey = sign_up(*store, "ACES", "casey");
  const std::string phone = signed_in_token(*store, "casey", kStart);
  const std::string desk = signed_in_token(*store, "casey", kStart);
  const std::string next = "another long passphrase";

  // A wrong old passphrase and an unfit new one have outcomes of their own, so the form can tell
  // the user which field to change.
  const PassphraseChange wrong =
      store->change_passphrase(casey.id, "not the old one", next, "192.0.2.1", kStart);
  EXPECT_EQ(wrong.outcome, PassphraseOutcome::kWrongOld);
  EXPECT_FALSE(wrong.error.empty());
  // The old passphrase is right here and the new one has nine characters, one fewer than the ten
  // required.
  const PassphraseChange short_one =
      store->change_passphrase(casey.id, kPassphrase, "too short", "192.0.2.1", kStart);
  EXPECT_EQ(short_one.outcome, PassphraseOutcome::kNotChanged);
  EXPECT_FALSE(short_one.error.empty());
  // Neither failed change may end a session.
  EXPECT_TRUE(store->session(phone, kStart + 1));

  const PassphraseChange changed =
      store->change_passphrase(casey.id, kPassphrase, next, "192.0.2.1", kStart + 1);
  ASSERT_EQ(changed.outcome, PassphraseOutcome::kChanged) << changed.error;
  // Both sessions end, so whoever made the change has to sign in again with the new passphrase on
  // every device.
  EXPECT_FALSE(store->session(phone, kStart + 2));
  EXPECT_FALSE(store->session(desk, kStart + 2));
  EXPECT_EQ(store->sign_in("casey", kPassphrase, "192.0.2.1", kStart + 3).outcome,
            SignInOutcome::kRefused);
  EXPECT_EQ(store->sign_in("casey", next, "192.0.2.1", kStart + 3).outcome,
            SignInOutcome::kSignedIn);
}

// A stolen session must not guess the passphrase at full speed through the change form: its
// wrong old passphrases are failures of the name and the address, as a wrong sign-in is.
TEST_F(StoreTest, WrongOldPassphrasesAreThrottledWithTheSignIns) {
  std::atomic<int> hashes{0};
  StoreOptions options = costing(HashCost::kTestsOnly);
  // Counts the hashes, so that the test can tell a try that was held back before any hashing from
  // one that was checked and refused.
  options.while_hashing = [&] { ++hashes; };
  std::string error;
  auto store = Store::open(folder_, &error, options);
  ASSERT_TRUE(store) << error;
  const Account casey = sign_up(*store, "ACES", "casey");
  sign_up(*store, "BEARS", "other");
  const std::string thief = "203.0.113.80";
  const std::string next = "another long passphrase";
  // Five wrong guesses from one address fill two counts at once, that of casey's name and that of
  // the address. The fifth is still answered as a wrong passphrase with no wait; the wait begins
  // with the next try.
  for (int i = 0; i < 5; ++i) {
    const PassphraseChange result =
        store->change_passphrase(casey.id, "guess " + std::to_string(i), next, thief, kStart);
    EXPECT_EQ(result.outcome, PassphraseOutcome::kWrongOld) << i;
    EXPECT_EQ(result.wait_seconds, 0) << i;
  }

  // The sixth try waits, the right passphrase too, and no hash is checked while it does.
  const int hashed = hashes;
  const PassphraseChange waiting =
      store->change_passphrase(casey.id, kPassphrase, next, thief, kStart);
  EXPECT_EQ(waiting.outcome, PassphraseOutcome::kWait);
  EXPECT_EQ(waiting.wait_seconds, 1);
  EXPECT_EQ(hashes.load(), hashed);
  // The same count as sign-in's: the name waits from any address, the address for any name.
  EXPECT_EQ(store->sign_in("casey", kPassphrase, "192.0.2.1", kStart).outcome,
            SignInOutcome::kWait);
  // This account had no failure of its own, so its wait can come only from the address.
  EXPECT_EQ(store->sign_in("other", kPassphrase, thief, kStart).outcome, SignInOutcome::kWait);
  EXPECT_EQ(hashes.load(), hashed);

  // Once the wait is over the right passphrase works, and the change clears the name's count.
  const PassphraseChange changed =
      store->change_passphrase(casey.id, kPassphrase, next, "192.0.2.1", kStart + 1);
  ASSERT_EQ(changed.outcome, PassphraseOutcome::kChanged) << changed.error;
  EXPECT_EQ(store->sign_in("casey", next, "192.0.2.1", kStart + 1).outcome,
            SignInOutcome::kSignedIn);
}

TEST_F(StoreTest, RevokingEndsTheSessionsAndTheSignIns) {
  auto store = open_store();
  ASSERT_TRUE(store);
  const Account casey = sign_up(*store, "ACES", "casey");
  const Account other = sign_up(*store, "BEARS", "other");
  const std::string token = signed_in_token(*store, "casey", kStart);
  const std::string others = signed_in_token(*store, "other", kStart);

  // revoke returns the moves it refused. Here there are none, so success is an optional that holds
  // an empty list, and callers must test for the value and not for the list's size.
  ASSERT_TRUE(store->revoke(casey.id, "revoked", kStart));
  EXPECT_FALSE(store->session(token, kStart + 1));
  // Another account's session goes on.
  EXPECT_TRUE(store->session(others, kStart + 1));
  EXPECT_EQ(store->sign_in("casey", kPassphrase, "192.0.2.1", kStart + 2).outcome,
            SignInOutcome::kRefused);
  EXPECT_TRUE(store->account(casey.id)->revoked);
  EXPECT_FALSE(store->account(other.id)->revoked);
  // An id that belongs to no account gives no value, unlike an account without pending moves.
  EXPECT_FALSE(store->revoke(other.id + 100, "revoked", kStart));

  // The team may be given to a new account; the old name stays taken.
  const Account again = sign_up(*store, "ACES", "casey2");
  EXPECT_EQ(again.team, "ACES");
  std::string error;
  EXPECT_FALSE(
      store->sign_up(store->create_invite("ACES", kStart), "Casey", kPassphrase, kStart, &error));
}

// --- Moves ---

Move sample_move(const std::string& team, int64_t account) {
  // The state is left at Move's default, kPending, which the tests below rely on when they decide
  // or refuse these moves. The account is stored as given: several tests use ids for which they
  // made no account.
  Move move;
  move.account = account;
  move.team = team;
  move.kind = "claim";
  move.player = "ruth-babe-b";
  move.slot = "OF";
  move.line = "claim " + team + " Ruth Babe OF \"Babe Ruth\"";
  move.submitted = kStart;
  move.week = 4;
  return move;
}

TEST_F(StoreTest, MovesAreNumberedAndReadBackByTeamAndState) {
  auto store = open_store();
  ASSERT_TRUE(store);
  Move aces = sample_move("ACES", 1);
  Move bears = sample_move("BEARS", 2);
  // A move may be added in a state other than pending, and its state, week and times are stored as
  // given.
  bears.state = MoveState::kApproved;
  bears.counts_from = 5;
  bears.decided = kStart + 5;
  aces.id = 77;  // ignored: the store numbers its moves
  aces.id = store->add_move(aces);
  bears.id = store->add_move(bears);
  ASSERT_GT(aces.id, 0);
  ASSERT_GT(bears.id, aces.id);

  // The whole move is compared, so a column lost or swapped with another on the way in or out
  // would show.
  EXPECT_EQ(store->move(aces.id), aces);
  EXPECT_EQ(store->move(bears.id), bears);
  EXPECT_FALSE(store->move(bears.id + 1));
  EXPECT_EQ(store->moves_of_team("ACES"), std::vector<Move>{aces});
  // Teams are matched with regard to case, unlike account names.
  EXPECT_EQ(store->moves_of_team("aces"), std::vector<Move>{});
  EXPECT_EQ(store->moves_in_state(MoveState::kApproved), std::vector<Move>{bears});
  EXPECT_EQ(store->moves_in_state(MoveState::kRefused), std::vector<Move>{});
  // All moves come back in the order of their ids, here the order in which they were added.
  EXPECT_EQ(store->all_moves(), (std::vector<Move>{aces, bears}));
}

// A revoked owner's pending moves once stayed in the queue and were approved: revoking refuses
// them in the same write, and leaves every other move as it was.
TEST_F(StoreTest, RevokingRefusesTheAccountsPendingMovesAlone) {
  auto store = open_store();
  ASSERT_TRUE(store);
  const Account casey = sign_up(*store, "ACES", "casey");
  // With two owners on one team, a revocation that went by team instead of by account would refuse
  // the wrong moves as well.
  const Account other = sign_up(*store, "ACES", "other");  // a second owner of the team
  Move pending = sample_move("ACES", casey.id);
  Move decided = pending;
  decided.state = MoveState::kApproved;
  decided.decided = kStart + 1;
  Move others = sample_move("ACES", other.id);
  // The loop goes through pointers so that the new ids land in the three moves themselves. The
  // copy made further down for the expected result then carries its id too.
  for (Move* move : {&pending, &decided, &others}) move->id = store->add_move(*move);

  const auto refused = store->revoke(casey.id, "the owner's account was revoked", kStart + 9);
  ASSERT_TRUE(refused);
  Move expected = pending;
  expected.state = MoveState::kRefused;
  expected.reason = "the owner's account was revoked";
  expected.decided = kStart + 9;
  // The moves returned are already in their refused form, with the reason and time that were
  // passed in.
  EXPECT_EQ(*refused, std::vector<Move>{expected});
  EXPECT_EQ(store->move(pending.id), expected);
  EXPECT_EQ(store->move(decided.id), decided);
  EXPECT_EQ(store->move(others.id), others);
  EXPECT_EQ(store->moves_in_state(MoveState::kPending), std::vector<Move>{others});
}

TEST_F(StoreTest, OnlyOneDeciderChangesAMove) {
  // Two stores on one folder, as two processes would have, so no lock inside a single Store can
  // settle the race below.
  auto first = open_store();
  auto second = open_store();
  ASSERT_TRUE(first && second);
  // Repeated because a single round might let one thread finish before the other has begun.
  for (int round = 0; round < 20; ++round) {
    Move move = sample_move("ACES", 1);
    move.id = first->add_move(move);
    ASSERT_GT(move.id, 0);
    Move approve = move;
    approve.state = MoveState::kApproving;
    approve.file_before = std::string(64, 'a');
    approve.decided = kStart + 1;
    Move refuse = move;
    refuse.state = MoveState::kRefused;
    refuse.reason = "not this week";
    refuse.decided = kStart + 2;

    std::atomic<bool> approved = false;
    std::atomic<bool> refused = false;
    // The second argument is the state the move must still be in for the change to happen. Both
    // threads name kPending: whichever writes first takes the move out of it, and the other finds
    // it changed and gets false.
    std::thread a([&] { approved = first->update_move(approve, MoveState::kPending); });
    std::thread r([&] { refused = second->update_move(refuse, MoveState::kPending); });
    a.join();
    r.join();
    // Exactly one may succeed, so the two results have to differ; two successes or two failures
    // both end the test.
    ASSERT_NE(approved.load(), refused.load()) << round;
    // The stored move must be the winner's as a whole. The loser's reason, time or file hash must
    // not be mixed in.
    EXPECT_EQ(first->move(move.id), approved ? approve : refuse) << round;
  }
  // From a state it is not in, nothing changes.
  Move move = sample_move("ACES", 1);
  move.id = first->add_move(move);
  Move approved = move;
  approved.state = MoveState::kApproved;
  // The move is pending, so a change that expects kApproving is refused and the move stays as it
  // was.
  EXPECT_FALSE(first->update_move(approved, MoveState::kApproving));
  EXPECT_EQ(first->move(move.id), move);
  Move missing = approved;
  // An id that was not given out is reported in the same way, with false.
  missing.id = move.id + 1000;
  EXPECT_FALSE(first->update_move(missing, MoveState::kPending));
}

// The server and `--invite` are two processes on one database: two stores, writing at once.
TEST_F(StoreTest, TwoStoresWriteAtOnceWithoutBusyErrors) {
  auto server = open_store();
  auto other = open_store();
  ASSERT_TRUE(server && other);
  constexpr int kEach = 60;
  std::atomic<int> failures = 0;
  // Each round makes three kinds of write, and each has its own sign of failure: id 0, an empty
  // token or false. The tally is atomic because both threads add to it.
  auto writer = [&](Store& store, const std::string& team) {
    for (int i = 0; i < kEach; ++i) {
      if (store.add_move(sample_move(team, i)) == 0) ++failures;
      if (store.create_invite(team, kStart).empty()) ++failures;
      AuditEvent event;
      event.event = "invite";
      event.line = team;
      if (!store.audit(event)) ++failures;
    }
  };
  std::thread a([&] { writer(*server, "ACES"); });
  std::thread b([&] { writer(*other, "BEARS"); });
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  // Each team must have all 60 of its moves, read through one store although the other store wrote
  // half of them.
  EXPECT_EQ(server->moves_of_team("ACES").size(), static_cast<std::size_t>(kEach));
  EXPECT_EQ(server->moves_of_team("BEARS").size(), static_cast<std::size_t>(kEach));
  // Both writers' events are in one log, 2 * 60 = 120 of them. The limit of 1000 is well above
  // that and cuts nothing off.
  EXPECT_EQ(other->audit_log(0, 1000).size(), static_cast<std::size_t>(2 * kEach));
}

// --- Hostile texts ---

TEST_F(StoreTest, AnyTextComesBackAsItWasStored) {
  auto store = open_store();
  ASSERT_TRUE(store);
  // The texts try SQL syntax, quotes, NUL bytes, bytes that are not UTF-8, line ends, great length
  // and no length at all. The s suffix keeps what follows a NUL, and the "end" after 100 KiB would
  // be missing if a long text were cut.
  const std::string texts[] = {
      "'; DROP TABLE moves; --",
      "\"quoted\" and 'quoted' and `quoted`",
      "before\0after"s,
      "\0"s,
      "\xff\xfe not UTF-8 \xc3",
      "line one\nline two\r\n",
      std::string(100 * 1024, 'x') + "end",
      "",
  };
  for (const std::string& text : texts) {
    Move move;
    move.account = 3;
    move.team = move.kind = move.player = move.slot = move.line = move.reason = text;
    move.file_before = move.file_after = text;
    move.submitted = kStart;
    move.id = store->add_move(move);
    ASSERT_GT(move.id, 0);
    EXPECT_EQ(store->move(move.id), move);
    // The text also serves as the team to search for. Since the texts all differ, exactly one move
    // may match, so a lookup that stopped at a NUL or took a quote as syntax would show here.
    EXPECT_EQ(store->moves_of_team(text), std::vector<Move>{move});

    AuditEvent event;
    event.time = kStart;
    event.account = 3;
    event.account_name = event.event = event.remote = event.line = text;
    event.file_before = event.file_after = text;
    ASSERT_TRUE(store->audit(event));
    // Asks for the single newest event of account 3, which is the one just written.
    const auto log = store->audit_log(3, 1);
    ASSERT_EQ(log.size(), 1u);
    // audit reports only success, so the id is taken from the log; every other field is compared
    // with what was written.
    event.id = log[0].id;
    EXPECT_EQ(log[0], event);

    // The same text is used as key and as value, so keys too must be kept byte for byte.
    ASSERT_TRUE(store->set_value(text, text));
    EXPECT_EQ(store->value(text), text);
  }
  // A quote in a name tried is only a failure.
  EXPECT_EQ(store->sign_in("' OR 1=1 --", "' OR 1=1 --", "'", kStart).outcome,
            SignInOutcome::kRefused);
}

// --- Settings, values and the audit log ---

TEST_F(StoreTest, SettingsAndValuesKeepWhatWasSet) {
  {
    auto store = open_store();
    ASSERT_TRUE(store);
    // A new store has no settings saved and answers with the defaults.
    EXPECT_EQ(store->settings(), Settings{});
    // A key that was not set reads as an empty string, so callers cannot tell it from a key set to
    // one.
    EXPECT_EQ(store->value("week"), "");
    Settings settings;
    settings.auto_approve = true;
    settings.deadline_day = 0;
    // The deadline is given in minutes: 23 * 60 + 59 = 1439, the last minute of a day counted from
    // midnight.
    settings.deadline_minute = 23 * 60 + 59;
    ASSERT_TRUE(store->set_settings(settings));
    ASSERT_TRUE(store->set_value("week", "12"));
    // Setting a key again replaces its value. The store is then closed, so what is read below was
    // kept on disk.
    ASSERT_TRUE(store->set_value("week", "13"));
  }
  auto store = open_store();
  ASSERT_TRUE(store);
  const Settings settings = store->settings();
  EXPECT_TRUE(settings.auto_approve);
  EXPECT_EQ(settings.deadline_day, 0);
  EXPECT_EQ(settings.deadline_minute, 23 * 60 + 59);
  EXPECT_EQ(store->value("week"), "13");
}

TEST_F(StoreTest, TheAuditLogIsNewestFirstByAccountAndAppendOnly) {
  auto store = open_store();
  ASSERT_TRUE(store);
  for (int i = 0; i < 6; ++i) {
    AuditEvent event;
    event.time = kStart + i;
    // Even numbers go to account 1 and odd ones to account 2, so the two accounts take turns in
    // the log.
    event.account = i % 2 + 1;
    event.event = "submit";
    event.line = "move " + std::to_string(i);
    ASSERT_TRUE(store->audit(event));
  }
  auto lines = [](const std::vector<AuditEvent>& events) {
    std::vector<std::string> out;
    for (const AuditEvent& event : events) out.push_back(event.line);
    return out;
  };
  // Account 0 stands for every account.
  EXPECT_EQ(lines(store->audit_log(0)),
            (std::vector<std::string>{"move 5", "move 4", "move 3", "move 2", "move 1", "move 0"}));
  EXPECT_EQ(lines(store->audit_log(2)), (std::vector<std::string>{"move 5", "move 3", "move 1"}));
  // The account is applied before the limit. The two newest events overall are moves 5 and 4, so
  // limiting first would leave account 1 with move 4 alone.
  EXPECT_EQ(lines(store->audit_log(1, 2)), (std::vector<std::string>{"move 4", "move 2"}));
  EXPECT_TRUE(store->audit_log(0, 0).empty());

  // Not even a writer of the database itself may change or remove an event.
  sqlite3* db = nullptr;
  // A plain SQLite connection goes around Store, so a refusal here must come from the database
  // itself and not from the class.
  ASSERT_EQ(sqlite3_open((folder_ + "/state.db").c_str(), &db), SQLITE_OK);
  // Waits up to five seconds for a lock, so that a database that is merely busy is not mistaken
  // for one that refuses the change.
  sqlite3_busy_timeout(db, 5000);
  EXPECT_NE(sqlite3_exec(db, "UPDATE audit SET line = 'forged'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "DELETE FROM audit", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // The count is read through the store again: all six events are still there after both attempts.
  EXPECT_EQ(store->audit_log(0).size(), 6u);
}

}  // namespace
}  // namespace serve
