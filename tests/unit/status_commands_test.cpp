// The "status" and "hide" commands.

#include "league/status_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::call_command;
using testing_support::capture_stderr;
using testing_support::error_text;
using testing_support::reset_all_state;
using testing_support::run;
using testing_support::usage_text;

// Stores a player and then gives the record its starting status. The batter flag is part of the
// key, so a batter and a pitcher of the same name are two separate records. A failed ASSERT leaves
// this helper but not the test that called it.
void put_player(const char* last, const char* first, uint8_t is_batter, const char* word,
                const char* date, uint8_t availability, int16_t week) {
  PlayerKey key{};
  make_key(&key, "", last, first, is_batter);
  ASSERT_EQ(pdb_addplayer(&key), 1);
  ASSERT_EQ(pdb_setstatus(&key, word, date, availability, week), 1);
}

// Flattens a status to word|date|week|availability, so one comparison covers all four fields and
// shows an unwanted change in any of them. A null pointer gives "none", which makes a failed
// lookup an ordinary mismatch.
std::string describe(const PlayerStatus* s) {
  if (s == nullptr) return "none";
  return std::string(s->status_word) + "|" + s->status_date + "|" + std::to_string(s->status_week) +
         "|" + std::to_string(s->availability);
}

class StatusCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    // Every test starts from this batter, which describe shows as "INJ|4/01|3|1". Tests of
    // rejected commands compare against that text to prove that nothing was changed.
    put_player("SMITH", "J", 1, "INJ", "4/01", kOnRoster, 3);
  }
};

TEST_F(StatusCommandsTest, StatusWordAndDateByWordCount) {
  struct Case {
    const char* line;
    const char* date;  // current_date
    std::string message;
    const char* expected;
  };
  // Without a status word both word and date are cleared; a word alone takes current_date, even
  // when that is empty; a date on the line wins over it, and further words are ignored. Words are
  // cut to 4 characters and dates to 5, each with its own message, the word's first: "2005-06-01"
  // is stored as "2005-".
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
    // The framework runs SetUp once per test, not per row, so it is called again here to give each
    // row the original record.
    SetUp();
    std::strcpy(current_date, c.date);
    // Differs from the stored week 3, so the 3 in every expected text shows that the command
    // leaves the status week alone.
    current_interval = 6;
    EXPECT_EQ(run(c.line), c.message) << c.line;
    EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), c.expected) << c.line;
  }
}

TEST_F(StatusCommandsTest, StatusOfAnUnknownPlayerNamesKeyPartOne) {
  EXPECT_EQ(run("status jones j DL"), error_text("Status - Player not found: ", "jones"));
  // The last name exists here and the first name does not, yet the message still names the last
  // name, spelled as it was typed.
  EXPECT_EQ(run("status smith q DL"), error_text("Status - Player not found: ", "smith"));
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), "INJ|4/01|3|1");
}

TEST_F(StatusCommandsTest, StatusWithOneKeyWordIsAUsageError) {
  EXPECT_EQ(run("status smith"),
            usage_text("status", "PlayerKey [StatWord [date]] - Assign status to player."));
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), "INJ|4/01|3|1");
}

TEST_F(StatusCommandsTest, StatusActsOnTheBatterBeforeThePitcher) {
  put_player("SMITH", "J", 0, "OLD", "3/01", kOnRoster, 2);
  run("status smith j DL 5/01");
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), "DL|5/01|3|1");
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 0)), "OLD|3/01|2|1");

  // With no batter of this name the command goes on to the pitcher, so a missing batter alone is
  // not an error.
  put_player("ARM", "K", 0, "OLD", "3/01", kOnRoster, 2);
  run("status arm k DL 5/01");
  EXPECT_EQ(describe(pdb_status("ARM", "K", 0)), "DL|5/01|2|1");
}

TEST_F(StatusCommandsTest, StatusTraceAtVerboseFive) {
  verbose_level = 5;
  // The trace shows the name as typed, not in the upper case used for the lookup.
  EXPECT_EQ(run("status smith j DL 5/01"), "Status for smith: DL.\n");
}

TEST_F(StatusCommandsTest, HideMakesThePlayerHiddenAndNothingElse) {
  EXPECT_EQ(run("hide Smith j"), "");
  // Availability goes from 1 to 2 although the player is on a roster; word, date and week stay.
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), "INJ|4/01|3|2");
}

TEST_F(StatusCommandsTest, HideActsOnTheBatterBeforeThePitcher) {
  put_player("SMITH", "J", 0, "OLD", "3/01", kFreeAgent, 2);
  run("hide smith j");
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), "INJ|4/01|3|2");
  // The pitcher keeps availability 0, so hide stops after the first record it finds.
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 0)), "OLD|3/01|2|0");

  put_player("ARM", "K", 0, "", "", kFreeAgent, 2);
  run("hide arm k");
  // Here the pitcher is the sole match and is hidden, with his blank word and date left blank.
  EXPECT_EQ(describe(pdb_status("ARM", "K", 0)), "||2|2");
}

TEST_F(StatusCommandsTest, HideOfAnUnknownPlayerNamesKeyPartOne) {
  EXPECT_EQ(run("hide jones j"), error_text("Hide - Player not found: ", "jones"));
  EXPECT_EQ(run("hide smith q"), error_text("Hide - Player not found: ", "smith"));
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), "INJ|4/01|3|1");
}

TEST_F(StatusCommandsTest, HideWithOneKeyWordIsAUsageError) {
  // A key needs both last and first name, so one word is answered with the usage text and no
  // player is looked up as missing.
  EXPECT_EQ(run("hide smith"), usage_text("hide", "PlayerKey - Hide player on free agent list."));
  EXPECT_EQ(describe(pdb_status("SMITH", "J", 1)), "INJ|4/01|3|1");
}

}  // namespace
