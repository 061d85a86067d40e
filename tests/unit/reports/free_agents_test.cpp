// The free-agent list: groups by position, the batting and pitching lines, status texts, and
// which players stay off the list.

#include "reports/free_agents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "league/league.h"
#include "league/slots.h"
#include "playerdb/player_db.h"
#include "reports/team_page.h"
#include "tests/unit/test_support.h"

namespace {

using testing::HasSubstr;
using testing_support::capture_stream;
using testing_support::error_text;
using testing_support::LeagueTest;

const std::string kHyphens = "-----------------------------------\n";

std::string none(const std::string& title) {
  return title + ": None eligible.\n\n\n\n\n";
}
std::string group(const std::string& title, const std::string& lines) {
  return title + "\n" + kHyphens + lines + "\n\n\n\n";
}

class FreeAgentsTest : public LeagueTest {
 protected:
  std::string write_list() {
    return capture_stream([&](std::FILE* out) { write_free_agents(out, season(), &diag()); });
  }

  void set_week(int16_t week) { calendar().current_interval = week; }

  PlayerKey player(const char* last, const char* first, uint8_t is_batter, uint16_t positions,
                   uint8_t availability) {
    PlayerKey key;
    make_key(&key, "BOS", last, first, is_batter);
    pdb_addplayer(db(), &key);
    pdb_setpos(db(), &key, positions);
    pdb_setstatus(db(), &key, "", "", availability, 0);
    return key;
  }

  IntervalRecord& record(const PlayerKey& key, int week) {
    IntervalRecord& r = db().find(key)->intervals[week - db().first_interval];
    std::strcpy(r.team_code, "KC");
    r.is_batter = key.is_batter;
    return r;
  }

  void batter(const char* last, const char* first, uint16_t positions, uint8_t availability,
              uint16_t at_bats, uint16_t hits, uint8_t hr, uint8_t rbi, uint8_t sb) {
    PlayerKey key = player(last, first, 1, positions, availability);
    record(key, 1).bat = BatRecord{at_bats, hits, 0, 0, 0, hr, 0, 0, rbi, sb, 0};
  }

  void pitcher(const char* last, const char* first, uint16_t outs, uint16_t er, uint16_t bb,
               uint16_t hits, uint8_t wins, uint8_t saves, int week = 1,
               uint16_t positions = 0x0001) {
    PlayerKey key = player(last, first, 0, positions, 0);
    record(key, week).pitch = PitchRecord{outs, er, bb, hits, wins, 0, saves};
  }

  void set_status(const char* last, const char* first, uint8_t is_batter, const char* word,
                  const char* date, int16_t week) {
    PlayerStatus* status = pdb_status(db(), last, first, is_batter);
    ASSERT_NE(status, nullptr);
    std::strcpy(status->status_word, word);
    std::strcpy(status->status_date, date);
    status->status_week = week;
  }

  // The line of a team page of the current week for the player, put on a roster of his own in
  // a batter's or a pitcher's slot. With kOnlyInTheirWeek the page is computed as the worksheet
  // is once the free-agent list has been written.
  PageLine page_line(const char* last, const char* first, bool pitcher, WaiverMarks marks) {
    season().league.slots.add(SlotDef{"OF", 0x0040}, diag());
    season().league.slots.add(SlotDef{"P", 0x0001}, diag());
    league().teams.push_back(RotoTeam{});
    RotoTeam& team = league().teams.back();
    RosterEntry entry{};
    entry.full_name = std::string(first) + " " + last;
    make_key(&entry.key, "", last, first, pitcher ? 0 : 1);
    entry.slot = static_cast<int8_t>(season().league.slots.index(pitcher ? "P" : "OF"));
    entry.start = 1;
    entry.end = 1;
    entry.state = kActive;
    team.roster.push_back(entry);
    TeamPage page = compute_team_page(season(), team, calendar().current_interval, marks, nullptr);
    const std::vector<PageLine>& lines = pitcher ? page.pitchers : page.batters;
    EXPECT_EQ(lines.size(), 1u) << last;
    return lines.empty() ? PageLine{} : lines.front();
  }
};

TEST_F(FreeAgentsTest, EmptyDatabaseHasNoneEligibleInAllNineGroups) {
  EXPECT_EQ(write_list(), none("Pitcher") + none("Catcher") + none("First Base") +
                              none("Second Base") + none("Third Base") + none("Shortstop") +
                              none("Outfield") + none("Designated Hitter") + none("Unknown"));
}

TEST_F(FreeAgentsTest, ListsEveryFreeAgentOfEachGroupWithStatsAndStatus) {
  set_week(1);
  batter("Cobb", "C", 0x02, 0, 31, 9, 2, 8, 0);
  batter("Dual", "D", 0x44, 0, 20, 7, 3, 6, 2);  // 1B and OF: listed twice
  batter("Gone", "G", 0x40, 0, 0, 0, 0, 0, 0);
  batter("Hyde", "H", 0x80, 2, 9, 2, 0, 0, 0);            // hidden
  batter("Longfellowes", "Hen", 0x02, 0, 8, 3, 0, 2, 0);  // name text of 17 characters
  batter("Lower", "L", 0x40, 0, 4, 1, 0, 0, 1);
  pitcher("Nil", "N", 0, 0, 0, 0, 0, 0);
  batter("Nopos", "N", 0x00, 0, 6, 2, 1, 1, 0);
  batter("Old", "O", 0x10, 255, 1, 1, 0, 0, 0);  // carried over from last year
  pitcher("Pell", "P", 10, 4, 2, 6, 0, 0);
  batter("Rost", "R", 0x20, 1, 1, 0, 0, 0, 0);  // on a roster
  batter("Waiv", "W", 0x40, 0, 12, 5, 1, 4, 3);
  pitcher("Zero", "Z", 0, 3, 1, 2, 1, 2);
  set_status("Cobb", "C", 1, "DTD", "4/14", 0);
  set_status("Gone", "G", 1, "WAIV", "3/31", 0);   // waived in an earlier week
  set_status("Lower", "L", 1, "waiv", "3/30", 0);  // not the waiver word: an ordinary status
  set_status("Nopos", "N", 1, "inj", "5/1", 0);
  set_status("Pell", "P", 0, "DL", "4/10", 0);
  set_status("Waiv", "W", 1, "WAIV", "4/07", 1);  // waived this week

  std::string errors;
  std::string list;
  errors = messages_of([&] { list = write_list(); });
  EXPECT_EQ(list,
            group("Pitcher",
                  "Nil, N           KC  0W  0S  0.00ERA  0.00Ratio   0.0IP   0ER   0H   0BB\n"
                  "Pell, P          KC  0W  0S 10.80ERA  2.40Ratio   3.1IP   4ER   6H   2BB\n"
                  "     **** DL on 4/10 ****\n"
                  "Zero, Z          KC  1W  2S 999.00ERA 999.00Ratio   0.0IP   3ER   2H   1BB\n") +
                group("Catcher",
                      "Cobb, C          KC 0.290Avg (  9/31 )  2HR   8BI   0SB   **** DTD on 4/14 "
                      "****\n"
                      "Longfellowes, Hen  KC 0.375Avg (  3/8  )  0HR   2BI   0SB\n") +
                group("First Base", "Dual, D          KC 0.350Avg (  7/20 )  3HR   6BI   2SB\n") +
                none("Second Base") + none("Third Base") + none("Shortstop") +
                group("Outfield",
                      "Dual, D          KC 0.350Avg (  7/20 )  3HR   6BI   2SB\n"
                      "Gone, G          KC 0.000Avg (  0/0  )  0HR   0BI   0SB\n"
                      "Lower, L         KC 0.250Avg (  1/4  )  0HR   0BI   1SB   **** waiv on 3/30 "
                      "****\n"
                      "Waiv, W          KC 0.417Avg (  5/12 )  1HR   4BI   3SB   **** WAIV on 4/07 "
                      "****\n") +
                none("Designated Hitter") +
                group("Unknown", "Nopos, N         KC    **** inj on 5/1 ****\n"));
  EXPECT_EQ(errors, "");
  // Pages computed once the list is written no longer carry the expired waiver mark; the
  // current one stays, and so does a word that only looks like the mark.
  EXPECT_EQ(page_line("Gone", "G", false, WaiverMarks::kOnlyInTheirWeek).status_word, "");
  EXPECT_EQ(page_line("Gone", "G", false, WaiverMarks::kAsRecorded).status_word, "WAIV");
  EXPECT_EQ(page_line("Waiv", "W", false, WaiverMarks::kOnlyInTheirWeek).status_word, "WAIV");
  EXPECT_EQ(page_line("Lower", "L", false, WaiverMarks::kOnlyInTheirWeek).status_word, "waiv");
}

TEST_F(FreeAgentsTest, ExpiredWaiverMarkIsDroppedInThePitcherGroupToo) {
  set_week(3);
  pitcher("Arm", "A", 9, 1, 0, 3, 0, 0, 3);
  set_status("Arm", "A", 0, "WAIV", "4/07", 2);
  std::string list = write_list();
  EXPECT_THAT(list, HasSubstr("Arm, A           KC  0W  0S  3.00ERA  1.00Ratio   3.0IP   1ER   3H"
                              "   0BB\n\n\n\n\nCatcher"));
  PageLine line = page_line("Arm", "A", true, WaiverMarks::kOnlyInTheirWeek);
  EXPECT_EQ(line.status_word, "");
  EXPECT_EQ(line.status_date, "4/07");
}

TEST_F(FreeAgentsTest, BeforeTheFirstIntervalStatsAreUnavailableWithoutMessages) {
  // No interval yet: the team code is the one the player was created with.
  player("Early", "E", 1, 0x02, 0);
  player("Arm", "A", 0, 0x01, 0);
  std::string list;
  std::string errors = messages_of([&] { list = write_list(); });
  EXPECT_EQ(list, group("Pitcher", "Arm, A          BOS <stats unavailable>\n") +
                      group("Catcher", "Early, E        BOS <stats unavailable>\n") +
                      none("First Base") + none("Second Base") + none("Third Base") +
                      none("Shortstop") + none("Outfield") + none("Designated Hitter") +
                      none("Unknown"));
  EXPECT_EQ(errors, "");
}

TEST_F(FreeAgentsTest, TheGroupDecidesWhetherBattingOrPitchingIsAskedFor) {
  // A batter holding the pitcher bit has no pitching record: the Pitcher group cannot show him.
  set_week(1);
  batter("Twoway", "T", 0x41, 0, 4, 2, 1, 1, 0);
  std::string list;
  std::string errors = messages_of([&] { list = write_list(); });
  EXPECT_EQ(list,
            group("Pitcher", "Twoway, T        KC <stats unavailable>\n") + none("Catcher") +
                none("First Base") + none("Second Base") + none("Third Base") + none("Shortstop") +
                group("Outfield", "Twoway, T        KC 0.500Avg (  2/4  )  1HR   1BI   0SB\n") +
                none("Designated Hitter") + none("Unknown"));
  EXPECT_THAT(errors, HasSubstr("No such pitcher: "));
}

TEST_F(FreeAgentsTest, TheWrittenListHoldsEveryRowOfAGroupLargerThanItsBlocks) {
  // The list is written a few rows at a time: one title per group, every row once, in order.
  set_week(1);
  const char* const averages[] = {"0.000", "0.250", "0.500", "0.750", "1.000"};
  std::string lines;
  for (int i = 0; i < 1000; ++i) {
    std::string last = "Name" + std::to_string(1000 + i);
    batter(last.c_str(), "A", 0x40, 0, 4, static_cast<uint16_t>(i % 5), 0, 0, 0);
    lines += last + ", A      KC " + averages[i % 5] + "Avg (  " + std::to_string(i % 5) +
             "/4  )  0HR   0BI   0SB\n";
  }
  std::string list =
      capture_stream([&](std::FILE* out) { write_free_agents(out, season(), &diag()); });
  EXPECT_EQ(list, none("Pitcher") + none("Catcher") + none("First Base") + none("Second Base") +
                      none("Third Base") + none("Shortstop") + group("Outfield", lines) +
                      none("Designated Hitter") + none("Unknown"));
}

TEST_F(FreeAgentsTest, APitcherInABattingGroupIsAskedForAsABatterAndReportedInGroupOrder) {
  // The batting groups ask for the batter of the pitcher's name: another player's figures, or a
  // failed query. Its message comes with the group, Catcher before Outfield, whatever the names.
  set_week(1);
  pitcher("Ace", "A", 9, 1, 0, 3, 1, 0, 1, 0x0041);   // and OF
  pitcher("Bull", "B", 6, 2, 1, 1, 0, 1, 1, 0x0003);  // and C
  pitcher("Same", "S", 3, 0, 0, 0, 0, 0, 1, 0x0005);  // and 1B
  batter("Same", "S", 0x04, 1, 10, 4, 1, 2, 1);       // on a roster
  std::string list;
  std::string errors = messages_of([&] { list = write_list(); });
  EXPECT_EQ(list,
            group("Pitcher",
                  "Ace, A           KC  1W  0S  3.00ERA  1.00Ratio   3.0IP   1ER   3H   0BB\n"
                  "Bull, B          KC  0W  1S  9.00ERA  1.00Ratio   2.0IP   2ER   1H   1BB\n"
                  "Same, S          KC  0W  0S  0.00ERA  0.00Ratio   1.0IP   0ER   0H   0BB\n") +
                group("Catcher", "Bull, B          KC <stats unavailable>\n") +
                group("First Base", "Same, S          KC 0.400Avg (  4/10 )  1HR   2BI   1SB\n") +
                none("Second Base") + none("Third Base") + none("Shortstop") +
                group("Outfield", "Ace, A           KC <stats unavailable>\n") +
                none("Designated Hitter") + none("Unknown"));
  EXPECT_EQ(errors, error_text("No such batter: ", " Bull, B ()") +
                        error_text("No such batter: ", " Ace, A ()"));
}

TEST_F(FreeAgentsTest, APlayerWithoutFirstNameIsListedAsThePlayerHisKeyFinds) {
  // A key without a first name matches any player of that last name and kind on the tree's
  // search path. Made first, SMITH has Smith, J above him once Smith, K joins: his positions,
  // status, names and figures are Smith, J's, so J is listed twice and the catcher never.
  set_week(1);
  batter("Smith", "", 0x02, 0, 5, 5, 5, 5, 5);
  batter("Smith", "J", 0x40, 0, 8, 2, 0, 1, 0);
  batter("Smith", "K", 0x40, 1, 8, 8, 0, 0, 0);
  const std::string j = "Smith, J         KC 0.250Avg (  2/8  )  0HR   1BI   0SB\n";
  std::string list;
  std::string errors = messages_of([&] { list = write_list(); });
  EXPECT_EQ(list, none("Pitcher") + none("Catcher") + none("First Base") + none("Second Base") +
                      none("Third Base") + none("Shortstop") + group("Outfield", j + j) +
                      none("Designated Hitter") + none("Unknown"));
  EXPECT_EQ(errors, "");
}

TEST_F(FreeAgentsTest, APlayerWithoutFirstNameWhomHisKeyMissesIsReportedInEveryGroup) {
  // Smith, A, a pitcher, rises above the batter SMITH once Smith, B joins; the batter's key then
  // turns right at him and finds nobody. The message comes in each of the nine groups, between
  // the group's other messages.
  set_week(1);
  batter("Smith", "", 0x02, 0, 5, 5, 5, 5, 5);
  pitcher("Smith", "A", 3, 0, 0, 0, 0, 0, 1, 0x0003);  // and C: asked for as a batter
  pitcher("Smith", "B", 3, 0, 0, 0, 0, 0);
  std::string list;
  std::string errors = messages_of([&] { list = write_list(); });
  EXPECT_THAT(list, HasSubstr(group("Catcher", "Smith, A         KC <stats unavailable>\n")));
  const std::string missed = "freeprint: can't get positions for  Smith!\n";
  std::string expected = missed + missed + error_text("No such batter: ", " Smith, A ()");
  for (int i = 0; i < 7; ++i) expected += missed;
  EXPECT_EQ(errors, expected);
}

}  // namespace
