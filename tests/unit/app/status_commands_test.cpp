// The "status" and "hide" commands.

#include "app/status_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::error_text;
using testing_support::TestLeague;
using testing_support::usage_text;

// Runs "status" and "hide" lines and compares the player's whole status block, written as one
// string of word, date, week and availability, so that a field changed by mistake shows up as
// well. A player has to be in the database before a command can act on him, which is why the
// fixture and the table cases first put in the same injured batter. Where a name has both a batter
// and a pitcher record, the tests check that only the batter's changes.
void put_player(PlayerDb& db, const char* last, const char* first, uint8_t is_batter,
                const char* word, const char* date, uint8_t availability, int16_t week) {
  PlayerKey key{};
  make_key(&key, "", last, first, is_batter);
  ASSERT_EQ(pdb_addplayer(db, &key), 1);
  ASSERT_EQ(pdb_setstatus(db, &key, word, date, availability, week), 1);
}

// The player every test starts from: a batter on a roster, injured since week 3.
void put_smith(PlayerDb& db) {
  // As text this is "INJ|4/01|3|1", the string the tests expect wherever a command must change
  // nothing.
  put_player(db, "SMITH", "J", 1, "INJ", "4/01", kOnRoster, 3);
}

std::string describe(const PlayerStatus* s) {
  // A missing player becomes text too, so a failed lookup shows as a mismatch instead of a null
  // access.
  if (s == nullptr) return "none";
  return std::string(s->status_word) + "|" + s->status_date + "|" + std::to_string(s->status_week) +
         "|" + std::to_string(s->availability);
}

class StatusCommandsTest : public testing_support::LeagueTest {
 protected:
  void SetUp() override { put_smith(db()); }
};

TEST_F(StatusCommandsTest, StatusWordAndDateByWordCount) {
  struct Case {
    const char* line;
    const char* date;  // current_date
    std::string message;
    const char* expected;
  };
  // The word count decides. Three words empty the status word and date, four take the date from
  // the calendar, and five or more take the fifth word and ignore the rest. Long words are cut to
  // 4 characters and dates to 5, so "2005-06-01" becomes "2005-".
  const std::vector<Case> cases = {
      {"status smith j", "4/15", "", "||3|1"},
      {"status smith j DL", "4/15", "", "DL|4/15|3|1"},
      {"status smith j DL", "", "", "DL||3|1"},
      {"status smith j dl 5/20", "4/15", "", "dl|5/20|3|1"},
      {"status smith j DL 5/20 extra words", "4/15", "", "DL|5/20|3|1"},
      {"status Smith J WAIV 12/31", "4/15", "", "WAIV|12/31|3|1"},
      {"status smith j INJURY", "4/15", error_text("Status - Truncating status word: ", "INJURY"),
       "INJU|4/15|3|1"},
      {"status smith j INJURY", "", error_text("Status - Truncating status word: ", "INJURY"),
       "INJU||3|1"},
      {"status smith j DL 12/31/99", "4/15",
       error_text("Status - Truncating date string: ", "12/31/99"), "DL|12/31|3|1"},
      {"status smith j SUSPEND 2005-06-01", "4/15",
       error_text("Status - Truncating status word: ", "SUSPEND") +
           error_text("Status - Truncating date string: ", "2005-06-01"),
       "SUSP|2005-|3|1"},
  };
  for (const Case& c : cases) {
    TestLeague fresh;
    put_smith(fresh.season.players);
    std::strcpy(fresh.season.calendar.current_date, c.date);
    // Differs from the stored week 3, so the 3 in the expected texts proves that "status" leaves
    // the week alone.
    fresh.season.calendar.current_interval = 6;
    EXPECT_EQ(fresh.run(c.line), c.message) << c.line;
    EXPECT_EQ(describe(pdb_status(fresh.season.players, "SMITH", "J", 1)), c.expected) << c.line;
  }
}

TEST_F(StatusCommandsTest, StatusOfAnUnknownPlayerNamesKeyPartOne) {
  EXPECT_EQ(run("status jones j DL"), error_text("Status - Player not found: ", "jones"));
  // Here the second key part is the one that does not match, but the message still names the
  // first, as typed.
  EXPECT_EQ(run("status smith q DL"), error_text("Status - Player not found: ", "smith"));
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "INJ|4/01|3|1");
}

TEST_F(StatusCommandsTest, StatusWithOneKeyWordIsAUsageError) {
  EXPECT_EQ(run("status smith"),
            usage_text("status", "PlayerKey [StatWord [date]] - Assign status to player."));
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "INJ|4/01|3|1");
}

TEST_F(StatusCommandsTest, StatusActsOnTheBatterBeforeThePitcher) {
  put_player(db(), "SMITH", "J", 0, "OLD", "3/01", kOnRoster, 2);
  run("status smith j DL 5/01");
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "DL|5/01|3|1");
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 0)), "OLD|3/01|2|1");

  // With no batter of that name the search goes on to the pitcher record.
  put_player(db(), "ARM", "K", 0, "OLD", "3/01", kOnRoster, 2);
  run("status arm k DL 5/01");
  EXPECT_EQ(describe(pdb_status(db(), "ARM", "K", 0)), "DL|5/01|2|1");
}

TEST_F(StatusCommandsTest, StatusTraceAtVerboseFive) {
  diag().verbosity = 5;
  // The trace prints only the first key part and the status word, not the date.
  EXPECT_EQ(run("status smith j DL 5/01"), "Status for smith: DL.\n");
}

TEST_F(StatusCommandsTest, HideMakesThePlayerHiddenAndNothingElse) {
  EXPECT_EQ(run("hide Smith j"), "");
  // Only the availability moves, from 1 for on a roster to 2 for hidden; word, date and week stay.
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "INJ|4/01|3|2");
}

TEST_F(StatusCommandsTest, HideActsOnTheBatterBeforeThePitcher) {
  put_player(db(), "SMITH", "J", 0, "OLD", "3/01", kFreeAgent, 2);
  run("hide smith j");
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "INJ|4/01|3|2");
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 0)), "OLD|3/01|2|0");

  // An empty status word and date are no obstacle: the free agent's 0 becomes 2 and the rest stays
  // empty.
  put_player(db(), "ARM", "K", 0, "", "", kFreeAgent, 2);
  run("hide arm k");
  EXPECT_EQ(describe(pdb_status(db(), "ARM", "K", 0)), "||2|2");
}

TEST_F(StatusCommandsTest, HideOfAnUnknownPlayerNamesKeyPartOne) {
  EXPECT_EQ(run("hide jones j"), error_text("Hide - Player not found: ", "jones"));
  EXPECT_EQ(run("hide smith q"), error_text("Hide - Player not found: ", "smith"));
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "INJ|4/01|3|1");
}

TEST_F(StatusCommandsTest, HideWithOneKeyWordIsAUsageError) {
  // Both key parts are required, so one is refused before any lookup and Smith stays visible.
  EXPECT_EQ(run("hide smith"), usage_text("hide", "PlayerKey - Hide player on free agent list."));
  EXPECT_EQ(describe(pdb_status(db(), "SMITH", "J", 1)), "INJ|4/01|3|1");
}

}  // namespace
