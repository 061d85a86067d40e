// The in-season roster moves: move, release, claim, reserve, activate and trade.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/roster_commands.h"
#include "league/league.h"
#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::error_text;
using testing_support::TestLeague;
using testing_support::usage_text;

// Plays the in-season commands against a two-team league and checks how each changes the roster
// entries and the player records. An entry covers a stretch of intervals with a start, an end and
// a state; the commands close or reopen that stretch using the calendar's current interval, so
// tests set the calendar before they run a line. Simple tests use the fixture's league, while most
// tables build a new CaseLeague per row to keep the rows apart. Entries, records and whole rosters
// are turned into text, so a comparison also catches changes to fields a command should leave
// alone.
PlayerKey key_of(const char* last, const char* first, uint8_t is_batter) {
  PlayerKey key{};
  make_key(&key, "", last, first, is_batter);
  return key;
}

// Puts a player into the database with a recognisable status block.
void put_player(PlayerDb& db, const char* last, const char* first, uint8_t is_batter,
                uint8_t availability) {
  PlayerKey key = key_of(last, first, is_batter);
  ASSERT_EQ(pdb_addplayer(db, &key), 1);
  // A record that no command has touched reads "OLD|1/01|9|" followed by its availability, which
  // is easy to tell from the dates and weeks the tests use.
  ASSERT_EQ(pdb_setstatus(db, &key, "OLD", "1/01", availability, 9), 1);
}

std::string describe(const PlayerStatus* s) {
  // Makes a missing record comparable as text instead of reading through a null pointer.
  if (s == nullptr) return "none";
  return std::string(s->status_word) + "|" + s->status_date + "|" + std::to_string(s->status_week) +
         "|" + std::to_string(s->availability);
}

// Covers the fields of an entry that the commands can set, but not the team code of the key. The
// numbers go through to_string, so a small integer type prints as a number and not as a character.
std::string describe(const RosterEntry& e) {
  return e.full_name + "|" + e.key.last + "|" + e.key.first + "|" +
         std::to_string(e.key.is_batter) + "|" + std::to_string(e.slot) + "|" +
         std::to_string(e.salary) + "|" + std::to_string(e.contract) + "|" +
         std::to_string(e.start) + "|" + std::to_string(e.end) + "|" + std::to_string(e.state);
}

// A snapshot of the league's rosters, taken before and after a command. The order of teams and
// entries is part of the text, so a reordering counts as a change too.
std::string describe_teams(const League& league) {
  std::string text;
  for (const RotoTeam& team : league.teams) {
    text += team.keyword + ":\n";
    for (const RosterEntry& e : team.roster) text += "  " + describe(e) + "\n";
  }
  return text;
}

// Builds an entry without going through "add", so the player has no database record, and slot and
// state can hold values "add" would not give. The end of 2 differs from the start, which shows
// whether a command keeps or rewrites it.
RosterEntry manual_entry(const char* last, const char* first, int8_t slot, int16_t state) {
  RosterEntry e{};
  e.full_name = "Manual Entry";
  make_key(&e.key, "", last, first, 1);
  e.slot = slot;
  e.salary = 55;
  e.contract = 0x0508;
  e.start = 1;
  e.end = 2;
  e.state = state;
  return e;
}

// The part of an entry that the interval rules act on. Name, slot and salary are left out, so
// tables of expected stints stay short.
struct Stint {
  int16_t start;
  int16_t end;
  int16_t state;
  // The defaulted comparison is what lets whole vectors of stints be compared with EXPECT_EQ.
  bool operator==(const Stint&) const = default;
};

// GoogleTest finds this through the type's namespace and prints readable stints when a comparison
// fails.
std::ostream& operator<<(std::ostream& out, const Stint& s) {
  return out << "{" << s.start << "," << s.end << "," << s.state << "}";
}

// Keeps roster order, which matters because a new stint is appended behind the older ones.
std::vector<Stint> stints_of(const RotoTeam& team) {
  std::vector<Stint> out;
  for (const RosterEntry& e : team.roster) out.push_back({e.start, e.end, e.state});
  return out;
}

// Three slots and two teams: TIG first, NYY second.
void prepare(TestLeague& league) {
  // The slot numbers follow from the order of these lines, and TIG has to be the first team
  // because tig() and stints() read teams[0].
  league.run("slot C C");    // 0
  league.run("slot OF OF");  // 1
  league.run("slot P P");    // 2
  league.run("team TIG Tigers");
  league.run("team NYY Yankees");
}

// A league of its own for one case of a table, prepared like the fixture's.
struct CaseLeague : TestLeague {
  CaseLeague() { prepare(*this); }
  PlayerDb& db() { return season.players; }
  Calendar& calendar() { return season.calendar; }
  std::deque<RosterEntry>& tig() { return season.league.teams[0].roster; }
  std::vector<Stint> stints() { return stints_of(season.league.teams[0]); }
};

class TransactionsTest : public testing_support::LeagueTest {
 protected:
  // Gives the fixture the same slots and teams as CaseLeague, so a test may use either with the
  // same slot numbers.
  void SetUp() override { prepare(league_); }
  std::deque<RosterEntry>& tig() { return league().teams[0].roster; }
  std::vector<Stint> stints() { return stints_of(league().teams[0]); }
  std::string describe_league() { return describe_teams(league()); }
};

// ---------------------------------------------------------------------------------------------
// Stints

struct Step {
  // Set as the current interval just before the line runs; it is not an argument of the command
  // itself.
  int16_t interval;
  const char* line;
};

struct StintCase {
  const char* label;
  std::vector<Step> steps;
  // The stints of TIG after the last step, oldest entry first. NYY has to stay empty in these
  // cases.
  std::vector<Stint> expected;
};

TEST_F(TransactionsTest, EachCommandSetsItsStint) {
  const char* add = "add TIG smith j OF 15 a John Smith";
  // With current interval n, a claim starts at n + 1, while reserving or releasing an active entry
  // ends it at n. Releasing a reserved entry keeps the end it already has. In the season case,
  // reserve at 2 gives {1,2}, activate at 4 opens {5,5}, reserve at 6 makes it {5,6}, and the
  // release at 8 changes only the state. An end below the start, as in {4,3}, marks a player who
  // came and went within one interval.
  const std::vector<StintCase> cases = {
      {"add ignores the interval", {{5, add}}, {{1, 1, kActive}}},
      {"claim starts after the interval",
       {{0, add}, {3, "claim TIG free a OF Al Free"}},
       {{1, 1, kActive}, {4, 4, kActive}}},
      {"claim before any interval", {{0, "claim TIG free a OF"}}, {{1, 1, kActive}}},
      {"reserve ends with the interval",
       {{0, add}, {4, "reserve TIG smith j"}},
       {{1, 4, kReserved}}},
      {"release of an active entry", {{0, add}, {6, "release TIG smith j"}}, {{1, 6, kReleased}}},
      {"release before any interval", {{0, add}, {0, "release TIG smith j"}}, {{1, 0, kReleased}}},
      {"release of a reserved entry keeps its end",
       {{0, add}, {3, "reserve TIG smith j"}, {6, "release TIG smith j"}},
       {{1, 3, kReleased}}},
      {"activate ends the reserved entry and copies it",
       {{0, add}, {3, "reserve TIG smith j"}, {6, "activate TIG smith j"}},
       {{1, 3, kReleased}, {7, 7, kActive}}},
      {"move changes no interval", {{0, add}, {4, "move TIG smith j C"}}, {{1, 1, kActive}}},
      {"claim and release in one interval",
       {{3, "claim TIG free a OF"}, {3, "release TIG free a"}},
       {{4, 3, kReleased}}},
      {"claim and reserve in one interval",
       {{3, "claim TIG free a OF"}, {3, "reserve TIG free a"}},
       {{4, 3, kReserved}}},
      {"a season of moves keeps every entry",
       {{0, add},
        {2, "reserve TIG smith j"},
        {4, "activate TIG smith j"},
        {6, "reserve TIG smith j"},
        {8, "release TIG smith j"}},
       {{1, 2, kReleased}, {5, 6, kReleased}}},
      {"a released player claimed back gets a new entry",
       {{0, add}, {3, "release TIG smith j"}, {5, "claim TIG smith j OF"}},
       {{1, 3, kReleased}, {6, 6, kActive}}},
  };
  for (const StintCase& c : cases) {
    CaseLeague own;
    // As a free agent he can be claimed without a warning, which the empty message expected for
    // every step depends on.
    put_player(own.db(), "FREE", "A", 1, kFreeAgent);
    for (const Step& step : c.steps) {
      own.calendar().current_interval = step.interval;
      EXPECT_EQ(own.run(step.line), "") << c.label << ": " << step.line;
    }
    EXPECT_EQ(own.stints(), c.expected) << c.label;
    EXPECT_TRUE(own.season.league.teams[1].roster.empty()) << c.label;
  }
}

// ---------------------------------------------------------------------------------------------
// Messages and usage errors

TEST_F(TransactionsTest, FailuresReportAndChangeNothing) {
  struct Case {
    const char* line;
    std::string message;
  };
  // Team keywords must match in case, and only the named team is searched, so Smith is not found
  // on NYY. A key that fails on its second part is still reported by its first. The last line
  // fails because Smith is active and "activate" looks only at reserved entries.
  const std::vector<Case> cases = {
      {"move tig smith j C", error_text("Move  - Roto team Not Found: ", "tig")},
      {"move TIG jones j C", error_text("Move - Player not on active roster: ", "jones")},
      {"move TIG smith x C", error_text("Move - Player not on active roster: ", "smith")},
      {"move TIG smith j XYZ", error_text("Move - Invalid slot: ", "XYZ")},
      {"move TIG smith j OFX", error_text("Move - Invalid slot: ", "OFX")},
      {"move NYY smith j C", error_text("Move - Player not on active roster: ", "smith")},
      {"release tig smith j", error_text("Release  - Team Not Found: ", "tig")},
      {"release TIG jones j", error_text("Release - Player not on active roster: ", "jones")},
      {"claim tig free a OF", error_text("Claim  - Team Not Found: ", "tig")},
      {"claim TIG free a XYZ", error_text("Claim - Invalid slot: ", "XYZ")},
      {"reserve tig smith j", error_text("Reserve  - Team Not Found: ", "tig")},
      {"reserve TIG jones j", error_text("Reserve - Player not on active roster: ", "jones")},
      {"activate tig smith j", error_text("Activate  - Team Not Found: ", "tig")},
      {"activate TIG smith j", error_text("Activate - Player not on reserved roster: ", "smith")},
  };
  run("add TIG smith j OF 15 a John Smith");
  put_player(db(), "FREE", "A", 1, kFreeAgent);
  // Interval and date differ from what the records hold, so a stray write by a failing command
  // would show in the snapshots taken next.
  calendar().current_interval = 3;
  std::strcpy(calendar().current_date, "4/15");
  const std::string league_before = describe_league();
  const std::string smith_before = describe(pdb_status(db(), "SMITH", "J", 1));
  const std::string free_before = describe(pdb_status(db(), "FREE", "A", 1));
  // The cases can share one league because a failing command must leave nothing behind; the
  // snapshots are checked after each line to hold it to that.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), c.message) << c.line;
    EXPECT_EQ(describe_league(), league_before) << c.line;
    EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), smith_before) << c.line;
    EXPECT_EQ(describe(pdb_status(db(), "FREE", "A", 1)), free_before) << c.line;
  }
}

TEST_F(TransactionsTest, TooFewWordsGiveTheUsageErrorOfTheRow) {
  struct Case {
    const char* line;
    const char* name;
    const char* help;
  };
  // The message uses the full command name even when the line was typed with the short form "rel".
  // Missing words are found before the team is looked up or anything is changed.
  const std::vector<Case> cases = {
      {"move TIG smith j", "move", "RotoTeam PlayerKey NewSlot - change player's slot."},
      {"release TIG smith", "release", "RotoTeam PlayerKey [W] - Release player."},
      {"rel TIG", "release", "RotoTeam PlayerKey [W] - Release player."},
      {"claim TIG smith j", "claim",
       "RotoTeam PlayerKey Slot [FullName] - claim player from free agent list."},
      {"reserve TIG smith", "reserve", "RotoTeam PlayerKey - Reserve player."},
      {"activate TIG smith", "activate", "RotoTeam PlayerKey - Activate player."},
      {"activate", "activate", "RotoTeam PlayerKey - Activate player."},
  };
  run("add TIG smith j OF 15 a John Smith");
  const std::string before = describe_league();
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), usage_text(c.name, c.help)) << c.line;
    EXPECT_EQ(describe_league(), before) << c.line;
  }
}

TEST_F(TransactionsTest, EveryCommandTakesTheFirstEntryItsFilterAccepts) {
  // Roster: released, reserved, active, active; all for one player.
  struct Case {
    const char* line;
    std::vector<Stint> expected;
    std::vector<int> slots;
  };
  // "move" and "reserve" accept only an active entry and so take the third. "release" also accepts
  // a reserved one and takes the second, which keeps its end of 2. "activate" wants a reserved
  // one, closes the second and appends a copy starting at 5 + 1 = 6.
  const std::vector<Case> cases = {
      {"move TIG Smith J C",
       {{1, 1, kReleased}, {1, 2, kReserved}, {1, 1, kActive}, {1, 1, kActive}},
       {1, 1, 0, 1}},
      {"reserve TIG Smith J",
       {{1, 1, kReleased}, {1, 2, kReserved}, {1, 5, kReserved}, {1, 1, kActive}},
       {1, 1, 1, 1}},
      {"release TIG Smith J",
       {{1, 1, kReleased}, {1, 2, kReleased}, {1, 1, kActive}, {1, 1, kActive}},
       {1, 1, 1, 1}},
      {"activate TIG Smith J",
       {{1, 1, kReleased}, {1, 2, kReleased}, {1, 1, kActive}, {1, 1, kActive}, {6, 6, kActive}},
       {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CaseLeague own;
    const char* add = "add TIG smith j OF 15 a John Smith";
    // The order of the steps builds the roster. Each "add" is followed by the command that closes
    // it before the next one runs; otherwise "release" or "reserve" would pick an earlier entry.
    // The last two entries stay active, so the tests can see that only the first of them is taken.
    own.calendar().current_interval = 1;
    own.run(add);
    own.run("release TIG smith j");
    own.calendar().current_interval = 2;
    own.run(add);
    own.run("reserve TIG smith j");
    own.run(add);
    own.run(add);
    own.calendar().current_interval = 5;
    EXPECT_EQ(own.run(c.line), "") << c.line;
    EXPECT_EQ(own.stints(), c.expected) << c.line;
    std::vector<int> slots;
    for (const RosterEntry& e : own.tig()) slots.push_back(e.slot);
    EXPECT_EQ(slots, c.slots) << c.line;
  }
}

// ---------------------------------------------------------------------------------------------
// move

TEST_F(TransactionsTest, MoveChangesOnlyTheSlot) {
  run("add TIG smith j OF 150 3 John Smith");
  RosterEntry before = tig()[0];
  // The expected entry is the old one with only the slot changed. The batter flag is part of the
  // compared text, so moving to the pitchers' slot must not turn him into a pitcher.
  before.slot = 2;
  calendar().current_interval = 4;
  EXPECT_EQ(run("move TIG SMITH j p"), "");
  EXPECT_EQ(describe(tig()[0]), describe(before));
}

// ---------------------------------------------------------------------------------------------
// release

TEST_F(TransactionsTest, ReleaseMarksWaiversOnlyWithExactlyFiveWords) {
  struct Case {
    const char* line;
    const char* word;
  };
  // Counting the command itself, a line of exactly five words puts the player on waivers, whatever
  // the fifth word says: "no" works like "W". With six or more words the extra ones are ignored
  // and the status word is emptied.
  const std::vector<Case> cases = {
      {"release TIG smith j", ""},        {"release TIG smith j W", "WAIV"},
      {"release TIG smith j no", "WAIV"}, {"release TIG smith j W X", ""},
      {"release TIG smith j W X Y", ""},
  };
  for (const Case& c : cases) {
    CaseLeague own;
    own.run("add TIG smith j OF 15 a John Smith");
    PlayerKey key = key_of("SMITH", "J", 1);
    // Every field except the week of the new status is prepared to differ from the result, and the
    // calendar then supplies 4/22 and week 4. Availability ends at 0, a free agent.
    ASSERT_EQ(pdb_setstatus(own.db(), &key, "INJ", "3/01", kOnRoster, 1), 1);
    own.calendar().current_interval = 4;
    std::strcpy(own.calendar().current_date, "4/22");
    EXPECT_EQ(own.run(c.line), "") << c.line;
    EXPECT_EQ(describe(pdb_status(own.db(), "SMITH", "J", 1)), std::string(c.word) + "|4/22|4|0")
        << c.line;
  }
}

TEST_F(TransactionsTest, ReleaseSetsTheBatterRecordBeforeThePitcherRecord) {
  run("add TIG smith j OF 15 a John Smith");
  // Both records now exist and both are on a roster. The release updates the batter and leaves the
  // pitcher's "OLD" block as it was.
  put_player(db(), "SMITH", "J", 0, kOnRoster);
  calendar().current_interval = 2;
  std::strcpy(calendar().current_date, "4/08");
  run("release TIG smith j W");
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "WAIV|4/08|2|0");
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 0)), "OLD|1/01|9|1");
}

TEST_F(TransactionsTest, ReleaseOfAPitcherSetsThePitcherRecord) {
  run("add TIG smith j P 15 a John Smith");
  // Slot P made him a pitcher, so there is no batter record to find first. This is checked up
  // front because the test would otherwise not reach the pitcher branch.
  ASSERT_EQ(pdb_status(db(), "SMITH", "J", 1), nullptr);
  calendar().current_interval = 2;
  std::strcpy(calendar().current_date, "4/08");
  run("release TIG smith j");
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 0)), "|4/08|2|0");
  EXPECT_EQ(pdb_status(db(), "SMITH", "J", 1), nullptr);
}

TEST_F(TransactionsTest, ReleaseOfAPlayerMissingFromTheDatabaseStillEndsTheEntry) {
  // Pushed directly, because "add" would have created the database record that this test needs to
  // be absent.
  tig().push_back(manual_entry("GHOST", "X", 1, kActive));
  calendar().current_interval = 3;
  // The entry is ended as usual, the missing record is not reported, and the release does not
  // create one.
  EXPECT_EQ(run("release TIG ghost x W"), "");
  EXPECT_EQ(stints(), (std::vector<Stint>{{1, 3, kReleased}}));
  EXPECT_EQ(pdb_status(db(), "GHOST", "X", 1), nullptr);
  EXPECT_EQ(pdb_status(db(), "GHOST", "X", 0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// claim

TEST_F(TransactionsTest, ClaimOfAFreeAgent) {
  put_player(db(), "FREE", "A", 1, kFreeAgent);
  calendar().current_interval = 3;
  std::strcpy(calendar().current_date, "5/01");
  // The name words split at commas and colons as well as at spaces, so the name becomes "Al Q
  // Free".
  EXPECT_EQ(run("claim TIG free a OF Al,Q::Free"), "");
  ASSERT_EQ(tig().size(), 1u);
  const RosterEntry& e = tig()[0];
  EXPECT_EQ(e.full_name, "Al Q Free");
  EXPECT_STREQ(e.key.last, "FREE");
  EXPECT_STREQ(e.key.first, "A");
  EXPECT_STREQ(e.key.team_code, "");
  EXPECT_EQ(e.key.is_batter, 1);
  EXPECT_EQ(e.slot, 1);
  // The line has no words for these, so a claim uses fixed values: salary 10 and contract code 1,
  // the code of an "a" contract.
  EXPECT_EQ(e.salary, 10);
  EXPECT_EQ(e.contract, 1);
  EXPECT_EQ(e.start, 4);
  EXPECT_EQ(e.end, 4);
  EXPECT_EQ(e.state, kActive);
  // The record takes today's date but week 4, the interval in which the claim starts, not the
  // current interval 3. A release, by contrast, records the current one.
  EXPECT_EQ(describe(pdb_status(db(), "FREE", "A", 1)), "|5/01|4|1");
}

TEST_F(TransactionsTest, ClaimWithoutAFullNameGivesAnEmptyName) {
  put_player(db(), "FREE", "A", 1, kFreeAgent);
  // The full name is optional for "claim", unlike "add"; leaving it out prints nothing and the
  // entry is made all the same.
  EXPECT_EQ(run("claim TIG free a OF"), "");
  ASSERT_EQ(tig().size(), 1u);
  EXPECT_EQ(tig()[0].full_name, "");
}

TEST_F(TransactionsTest, ClaimOfAPlayerNotFreeWarnsAndGoesOn) {
  struct Case {
    const char* label;
    int availability;  // -1: not in the database
  };
  // Only a free agent is claimed silently. The others bring the same warning, but the claim still
  // goes through, so the message does not mean that nothing happened.
  const std::vector<Case> cases = {{"on a roster", kOnRoster},
                                   {"hidden", kHidden},
                                   {"carried over", kCarriedOver},
                                   {"unknown", -1}};
  for (const Case& c : cases) {
    CaseLeague own;
    if (c.availability >= 0) {
      put_player(own.db(), "BUSY", "B", 1, static_cast<uint8_t>(c.availability));
    }
    own.calendar().current_interval = 2;
    std::strcpy(own.calendar().current_date, "4/08");
    EXPECT_EQ(own.run("claim TIG busy b C Bo Busy"),
              error_text("Claim - Player not free agent: ", "busy"))
        << c.label;
    ASSERT_EQ(own.tig().size(), 1u) << c.label;
    EXPECT_EQ(own.tig()[0].start, 3) << c.label;
    EXPECT_EQ(own.tig()[0].full_name, "Bo Busy") << c.label;
    if (c.availability >= 0) {
      // The old word "OLD" is emptied, and the availability becomes 1 whatever it was before, so a
      // hidden player is brought back by a claim.
      EXPECT_EQ(describe(pdb_status(own.db(), "BUSY", "B", 1)), "|4/08|3|1") << c.label;
    } else {
      EXPECT_EQ(own.tig()[0].key.is_batter, 0) << c.label;  // pitcher when neither kind is found
      // Claiming an unknown player adds him to the roster only; no database record is created for
      // either kind.
      EXPECT_EQ(pdb_status(own.db(), "BUSY", "B", 1), nullptr) << c.label;
      EXPECT_EQ(pdb_status(own.db(), "BUSY", "B", 0), nullptr) << c.label;
    }
  }
}

TEST_F(TransactionsTest, ClaimOfAPlayerOnAnotherRosterLeavesHimOnBoth) {
  // "add" marks him as on a roster, which is what triggers the warning. The claim does not search
  // the other team, so his entry there stays active.
  run("add NYY busy b OF 15 a Bo Busy");
  EXPECT_EQ(run("claim TIG busy b OF"), error_text("Claim - Player not free agent: ", "busy"));
  EXPECT_EQ(league().teams[0].roster.size(), 1u);
  EXPECT_EQ(league().teams[1].roster.size(), 1u);
  EXPECT_EQ(league().teams[1].roster[0].state, kActive);
}

TEST_F(TransactionsTest, ClaimWithAnInvalidSlotStopsAfterTheWarning) {
  put_player(db(), "BUSY", "B", 1, kHidden);
  calendar().current_interval = 2;
  std::strcpy(calendar().current_date, "4/08");
  // Both messages appear because the availability is checked before the slot. Unlike the
  // availability, a bad slot ends the claim, so neither the roster nor the record is touched.
  EXPECT_EQ(run("claim TIG busy b UTIL Bo Busy"),
            error_text("Claim - Player not free agent: ", "busy") +
                error_text("Claim - Invalid slot: ", "UTIL"));
  EXPECT_TRUE(tig().empty());
  EXPECT_EQ(describe(pdb_status(db(), "BUSY", "B", 1)), "OLD|1/01|9|2");
}

TEST_F(TransactionsTest, ClaimTakesTheKindOfThePlayerFoundNotOfTheSlot) {
  struct Case {
    const char* label;
    bool batter;
    bool pitcher;
    const char* slot;
    uint8_t is_batter;
  };
  // "add" decides the kind from the slot name, but "claim" takes it from the database record,
  // looking for a batter first. A batter claimed into slot P therefore stays a batter.
  const std::vector<Case> cases = {
      {"batter into a pitcher's slot", true, false, "P", 1},
      {"pitcher into a batter's slot", false, true, "OF", 0},
      {"both kinds: the batter", true, true, "P", 1},
  };
  for (const Case& c : cases) {
    CaseLeague own;
    if (c.batter) put_player(own.db(), "TWO", "W", 1, kFreeAgent);
    if (c.pitcher) put_player(own.db(), "TWO", "W", 0, kFreeAgent);
    own.calendar().current_interval = 1;
    std::strcpy(own.calendar().current_date, "4/01");
    EXPECT_EQ(own.run(std::string("claim TIG two w ") + c.slot), "") << c.label;
    ASSERT_EQ(own.tig().size(), 1u) << c.label;
    EXPECT_EQ(own.tig()[0].key.is_batter, c.is_batter) << c.label;
    // Claimed during interval 1, so the week is 1 + 1 = 2. The free agent that was not taken keeps
    // the block put_player gave him.
    const std::string claimed = "|4/01|2|1";
    const std::string untouched = "OLD|1/01|9|0";
    EXPECT_EQ(describe(pdb_status(own.db(), "TWO", "W", c.is_batter)), claimed) << c.label;
    if (c.batter && c.pitcher) {
      EXPECT_EQ(describe(pdb_status(own.db(), "TWO", "W", 0)), untouched) << c.label;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// reserve

TEST_F(TransactionsTest, ReserveLeavesThePlayerStatusAlone) {
  run("add TIG smith j OF 15 a John Smith");
  PlayerKey key = key_of("SMITH", "J", 1);
  // A word and date that a reserve must keep. The calendar moves on to 4/20 below, so a rewritten
  // status would be visible.
  ASSERT_EQ(pdb_setstatus(db(), &key, "DL", "4/02", kOnRoster, 1), 1);
  calendar().current_interval = 3;
  std::strcpy(calendar().current_date, "4/20");
  EXPECT_EQ(run("reserve TIG SMITH J"), "");
  EXPECT_EQ(stints(), (std::vector<Stint>{{1, 3, kReserved}}));
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "DL|4/02|1|1");
}

// ---------------------------------------------------------------------------------------------
// activate

TEST_F(TransactionsTest, ActivateCopiesTheEntryIntoANewStint) {
  struct Row {
    std::string add;
    int16_t salary;
    uint16_t contract;
    std::string full_name;
  };
  // Picks values that could be lost when the entry is built again: a salary that wrapped to 40000
  // - 65536 = -25536, contract codes with a letter and with a digit, and a name of 20 + 1 + 19 =
  // 40 characters, the longest that fits.
  const std::vector<Row> rows = {
      {"add TIG smith j OF 150 3 John Q Smith", 150, 0x0308, "John Q Smith"},
      {"add TIG smith j OF 40000 o John Smith", -25536, 4, "John Smith"},
      {"add TIG smith j OF 5 b " + std::string(20, 'N') + " " + std::string(19, 'M'), 5, 2,
       std::string(20, 'N') + " " + std::string(19, 'M')},
      {"add TIG smith j OF 7 9 X", 7, 0x0908, "X"},
  };
  for (const Row& r : rows) {
    CaseLeague own;
    own.run(r.add);
    own.calendar().current_interval = 3;
    own.run("reserve TIG smith j");
    own.calendar().current_interval = 6;
    EXPECT_EQ(own.run("activate TIG Smith j"), "") << r.add;
    ASSERT_EQ(own.tig().size(), 2u) << r.add;
    const RosterEntry& old_entry = own.tig()[0];
    const RosterEntry& fresh = own.tig()[1];
    EXPECT_EQ(old_entry.state, kReleased) << r.add;
    // The reserved entry keeps the end from interval 3 although it is activated at 6. The new
    // stint starts at 7, so intervals 4 to 6 belong to neither entry.
    EXPECT_EQ(old_entry.end, 3) << r.add;
    EXPECT_EQ(fresh.full_name, r.full_name) << r.add;
    EXPECT_STREQ(fresh.key.last, "SMITH") << r.add;
    EXPECT_STREQ(fresh.key.first, "J") << r.add;
    EXPECT_EQ(fresh.slot, 1) << r.add;
    EXPECT_EQ(fresh.salary, r.salary) << r.add;
    EXPECT_EQ(fresh.contract, r.contract) << r.add;
    EXPECT_EQ(fresh.start, 7) << r.add;
    EXPECT_EQ(fresh.end, 7) << r.add;
    EXPECT_EQ(fresh.state, kActive) << r.add;
  }
}

TEST_F(TransactionsTest, ActivateWithASlotWordUsesThatSlot) {
  run("add TIG smith j OF 15 a John Smith");
  run("reserve TIG smith j");
  // An extra word chooses the slot of the new entry, here 0 for C. The closed entry keeps slot 1,
  // so the old stint still shows where he played.
  EXPECT_EQ(run("activate TIG smith j c"), "");
  ASSERT_EQ(tig().size(), 2u);
  EXPECT_EQ(tig()[1].slot, 0);
  EXPECT_EQ(tig()[0].slot, 1);
}

TEST_F(TransactionsTest, ActivateWithAnUnknownSlotWordBuildsTheEntryWithoutASlot) {
  run("add TIG smith j OF 15 a John Smith");
  run("reserve TIG smith j");
  // Here the unknown slot is found only while the entry is being built. "claim" and "move" refuse
  // such a word, but "activate" reports it, stores -1 and still ends up with an active entry.
  EXPECT_EQ(run("activate TIG smith j UTIL"), error_text("Build - unknown slot: ", "UTIL"));
  ASSERT_EQ(tig().size(), 2u);
  EXPECT_EQ(tig()[1].slot, -1);
  EXPECT_EQ(tig()[1].state, kActive);
}

TEST_F(TransactionsTest, ActivateOfAnEntryWithoutASlotUsesQuestionMarks) {
  for (int8_t old_slot : {int8_t{-1}, int8_t{7}}) {
    CaseLeague own;
    own.tig().push_back(manual_entry("GHOST", "X", old_slot, kReserved));
    own.calendar().current_interval = 4;
    // The cast makes the failure text show the slot as a number; an int8_t would be printed as a
    // character.
    EXPECT_EQ(own.run("activate TIG ghost x"), error_text("Build - unknown slot: ", "??"))
        << static_cast<int>(old_slot);
    ASSERT_EQ(own.tig().size(), 2u);
    EXPECT_EQ(own.tig()[0].state, kReleased);
    // The entry was built with an end of 2 and keeps it; only its state changes.
    EXPECT_EQ(own.tig()[0].end, 2);
    const RosterEntry& fresh = own.tig()[1];
    EXPECT_EQ(fresh.slot, -1);
    EXPECT_EQ(fresh.full_name, "Manual Entry");
    EXPECT_EQ(fresh.salary, 55);
    EXPECT_EQ(fresh.contract, 0x0508);
    EXPECT_EQ(fresh.start, 5);
    EXPECT_EQ(fresh.state, kActive);
    // The player is not in the database: nothing to update, nothing reported.
    EXPECT_EQ(pdb_status(own.db(), "GHOST", "X", 1), nullptr);
  }
}

TEST_F(TransactionsTest, ActivateEmptiesTheStatusWordAndDateOnly) {
  run("add TIG smith j OF 15 a John Smith");
  calendar().current_interval = 2;
  run("reserve TIG smith j");
  PlayerKey key = key_of("SMITH", "J", 1);
  // Set after the reserve, with a week and an availability that the calendar and the roster would
  // not give, so any rewriting of them can be seen.
  ASSERT_EQ(pdb_setstatus(db(), &key, "DL", "4/10", kHidden, 9), 1);
  calendar().current_interval = 5;
  std::strcpy(calendar().current_date, "5/10");
  run("activate TIG smith j");
  // The word and date are emptied, and 5/10 is not written. Week 9 and the hidden state 2 remain,
  // so activating does not mark the player as on a roster, as a claim would.
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "||9|2");
}

// ---------------------------------------------------------------------------------------------
// trade, traces

TEST_F(TransactionsTest, TradeDoesNothing) {
  run("add TIG smith j OF 15 a John Smith");
  const std::string before = describe_league();
  // The command is known and accepted with or without words: no message, no usage error and no
  // change to either team.
  EXPECT_EQ(run("trade"), "");
  EXPECT_EQ(run("trade TIG smith j NYY 5"), "");
  EXPECT_EQ(describe_league(), before);
}

TEST_F(TransactionsTest, TracesAtVerboseFour) {
  run("add TIG smith j OF 15 a John Smith");
  put_player(db(), "FREE", "A", 1, kFreeAgent);
  diag().verbosity = 4;
  // "move" starts its trace without a tab, while "claim" and "release" begin with one. The words
  // are shown as typed.
  EXPECT_EQ(run("move TIG smith j C"), "Move smith to slot C.\n");
  EXPECT_EQ(run("claim TIG free a OF"), "\tClaim for TIG, free.\n");
  EXPECT_EQ(run("release TIG smith j"), "\tRelease from TIG: smith.\n");
  // Even at a much higher level "reserve" and "activate" print nothing. An empty result here is
  // the expected outcome, since both act on the entry that the claim above made.
  diag().verbosity = 9;
  EXPECT_EQ(run("reserve TIG free a"), "");
  EXPECT_EQ(run("activate TIG free a"), "");
  // One level below the traces. The commands still succeed because "activate" has just left an
  // active entry for this player; without it they would print an error instead of nothing.
  diag().verbosity = 3;
  EXPECT_EQ(run("move TIG free a C"), "");
  EXPECT_EQ(run("release TIG free a"), "");
}

}  // namespace
