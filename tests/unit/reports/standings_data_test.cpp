// Team totals over roster stints, the category rankings, the rank points and the slot-order walk.

#include "reports/standings_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "league/league.h"
#include "league/slots.h"
#include "playerdb/player_db.h"
#include "reports/roster_view.h"
#include "tests/unit/test_support.h"

namespace {

using testing::HasSubstr;
using testing_support::error_text;
using testing_support::LeagueTest;
using testing_support::set_bat;
using testing_support::set_pitch;
using testing_support::TeamFigures;
using testing_support::three_team_figures;

// These three constants are positions in the slot list that define_slots fills, and roster entries
// store them directly, so the order of its add calls and these values have to change together.
constexpr int8_t kOF = 0;      // slot "OF"
constexpr int8_t kP = 1;       // slot "P"
constexpr int8_t kSmallP = 2;  // slot "p": a batter's slot despite its letter

// "P" and "p" carry the same position bits and differ only in the letter's case, so a test that
// puts a pitcher in "p" shows that the slot's name decides between batting and pitching, not its
// positions.
void define_slots(Season& season, const Diagnostics& diag) {
  season.league.slots.add(SlotDef{"OF", 0x0040}, diag);
  season.league.slots.add(SlotDef{"P", 0x0001}, diag);
  season.league.slots.add(SlotDef{"p", 0x0001}, diag);
}

// Adds the player under club KC and returns his record for one week for the caller to fill.
// Calling it again for the same player and another week leaves the earlier weeks in place, which
// is how the tests build a season week by week. Batter and pitcher of one name have different keys
// and therefore separate records. The week must not lie before db.first_interval.
IntervalRecord& record_of(PlayerDb& db, const char* last, const char* first, uint8_t is_batter,
                          int week) {
  PlayerKey key;
  make_key(&key, "KC", last, first, is_batter);
  pdb_addplayer(db, &key);
  PlayerStatNode* node = db.find(key);
  // The array starts at the first interval, not at week 0: with first_interval 1, week 3 is
  // element 2.
  IntervalRecord& record = node->intervals[week - db.first_interval];
  std::strcpy(record.team_code, "KC");
  record.is_batter = is_batter;
  return record;
}

// Season-to-date batting totals of one batter as the statistics file of `week` gives them.
void set_batting(PlayerDb& db, const char* last, const char* first, int week,
                 const BatRecord& bat) {
  record_of(db, last, first, 1, week).bat = bat;
}

// Pitching is stored under the pitcher's key, so a test can give one name both kinds of record and
// check that just one of them is counted.
void set_pitching(PlayerDb& db, const char* last, const char* first, int week,
                  const PitchRecord& pitch) {
  record_of(db, last, first, 0, week).pitch = pitch;
}

BatRecord at_bats_only(uint16_t at_bats) {
  return BatRecord{at_bats, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
PitchRecord outs_only(uint16_t outs) {
  return PitchRecord{outs, 0, 0, 0, 0, 0, 0};
}

// The team is appended, so its index in the totals, tables and points is the number of teams added
// before it. The keyword doubles as the prefix give_totals uses for player names, so it should
// differ between teams of one test.
RotoTeam& new_team(League& league, const std::string& name) {
  league.teams.push_back(RotoTeam{});
  league.teams.back().keyword = name;
  league.teams.back().name = name;
  return league.teams.back();
}

// start and end are the first and last week the entry counts for; a start after the end is an
// empty stint for the year. For an active entry the end is ignored.
RosterEntry& add_entry(RotoTeam& team, const std::string& last, const std::string& first,
                       int8_t slot, int16_t state, int16_t start, int16_t end) {
  RosterEntry entry{};
  entry.full_name = first + " " + last;
  // The key has no club code and is marked as a batter's even for entries in slot "P". The
  // pitching tests still find those players' pitching records, so the totals must take the kind of
  // player from the slot and not from this flag.
  make_key(&entry.key, "", last.c_str(), first.c_str(), 1);
  entry.slot = slot;
  entry.salary = 10;
  entry.contract = 1;
  entry.start = start;
  entry.end = end;
  entry.state = state;
  team.roster.push_back(entry);
  return team.roster.back();
}

// Turns wanted totals into the record that produces them. At-bats and hits keep 16 bits but the
// other counters are cut to 8, so a figure above 255 would wrap: 256 home runs would become 0. The
// third field stays 0 because the singles in the totals come from hits less doubles, triples and
// home runs.
BatRecord record_of(const BatStats& b) {
  return BatRecord{static_cast<uint16_t>(b.at_bats),
                   static_cast<uint16_t>(b.hits),
                   0,
                   static_cast<uint8_t>(b.doubles),
                   static_cast<uint8_t>(b.triples),
                   static_cast<uint8_t>(b.home_runs),
                   static_cast<uint8_t>(b.walks),
                   static_cast<uint8_t>(b.hit_by_pitch),
                   static_cast<uint8_t>(b.rbi),
                   static_cast<uint8_t>(b.stolen_bases),
                   static_cast<uint8_t>(b.caught_stealing)};
}

// Outs, earned runs, walks and hits keep 16 bits; wins, losses and saves are cut to 8 and must
// stay within 0 to 255.
PitchRecord record_of(const PitchStats& p) {
  return PitchRecord{static_cast<uint16_t>(p.outs),  static_cast<uint16_t>(p.earned_runs),
                     static_cast<uint16_t>(p.walks), static_cast<uint16_t>(p.hits),
                     static_cast<uint8_t>(p.wins),   static_cast<uint8_t>(p.losses),
                     static_cast<uint8_t>(p.saves)};
}

// Gives a team exactly these totals in the standings of week 2, through two stints of each kind:
// one reserved after week 1 counts for the year alone, one claimed and released in week 2's moves
// counts for the week alone.
void give_totals(PlayerDb& db, RotoTeam& team, const BatStats& bat_year,
                 const PitchStats& pitch_year, const BatStats& bat_week,
                 const PitchStats& pitch_week) {
  // The keyword goes into each player's last name (team A gets AYB, AYP, AWB and AWP), so teams
  // never share a player and one team's figures cannot leak into another's.
  const std::string k = team.keyword;
  set_batting(db, (k + "YB").c_str(), "Y", 1, record_of(bat_year));
  set_pitching(db, (k + "YP").c_str(), "Y", 1, record_of(pitch_year));
  // These two have no figures for week 1, so their season to date at week 2 is also what they did
  // in week 2 alone, and the week's totals come out exactly as given.
  set_batting(db, (k + "WB").c_str(), "W", 2, record_of(bat_week));
  set_pitching(db, (k + "WP").c_str(), "W", 2, record_of(pitch_week));
  // Reserved with end 1, these stints stop before week 2: the year takes their week 1 record and
  // the week takes nothing.
  add_entry(team, k + "YB", "Y", kOF, kReserved, 1, 1);
  add_entry(team, k + "YP", "Y", kP, kReserved, 1, 1);
  // Start 3 lies after end 2, so the year gets an empty range, while the release in week 2's moves
  // still lets the week count them. With start 2 the same figures would also enter the year.
  add_entry(team, k + "WB", "W", kOF, kReleased, 3, 2);
  add_entry(team, k + "WP", "W", kP, kReleased, 3, 2);
}

class TotalsTest : public LeagueTest {
 protected:
  // A fixture that derives from this one and overrides SetUp has to call this version, or its
  // roster entries would point at slots that were never defined.
  void SetUp() override { define_slots(season(), diag()); }

  // Messages go to the fixture's diagnostics, which lets a test wrap this call in messages_of and
  // compare them.
  Standings standings(int16_t week) { return compute_standings(season(), week, &diag()); }
};

// The at-bats of batter ALL grow 1, 2 and 4 in weeks 1 to 3 (season to date 1, 3, 7), so the sum
// tells exactly which weeks an entry contributed.
struct StintCase {
  const char* what;
  int16_t state;
  int16_t start;
  int16_t end;
  // Expected season to date at the last counted week less that at the week before the start. Start
  // 2 and end 3 give 7 - 1 = 6; start 2 and end 2 give 3 - 1 = 2.
  int16_t year_at_bats;
  // The share of the year that comes from players released before the current week. In week 3 a
  // release with end 2 counts here, one with end 3 does not, and reserved entries stay out however
  // early they ended.
  int16_t others_at_bats;
};

void PrintTo(const StintCase& c, std::ostream* out) {
  *out << c.what;
}

// TotalsTest already derives from a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class StintTest : public TotalsTest, public testing::WithParamInterface<StintCase> {};

TEST_P(StintTest, CountsTheWeeksOfTheStint) {
  const StintCase& c = GetParam();
  set_batting(db(), "ALL", "A", 1, at_bats_only(1));
  set_batting(db(), "ALL", "A", 2, at_bats_only(3));
  set_batting(db(), "ALL", "A", 3, at_bats_only(7));
  RotoTeam& team = new_team(league(), "T1");
  add_entry(team, "ALL", "A", kOF, c.state, c.start, c.end);
  Standings week3 = standings(3);
  // Stops the test here if the count is wrong, since the next lines index the first team.
  ASSERT_EQ(week3.totals.size(), 1u);
  EXPECT_EQ(week3.totals[0].bat_year.at_bats, c.year_at_bats) << c.what;
  EXPECT_EQ(week3.totals[0].bat_others.at_bats, c.others_at_bats) << c.what;
}

// Each state is tried with its end before, at or beyond week 3. An active entry with start 3 gives
// 7 - 3 = 4 although its stored end is 3 as well. The last case has end 9: it is cut to week 3,
// giving 7 - 1 = 6, and adds nothing to the others because the release does not lie before the
// current week.
INSTANTIATE_TEST_SUITE_P(
    EntryClasses, StintTest,
    testing::Values(StintCase{"active: through the current week, whatever its end", kActive, 1, 1,
                              7, 0},
                    StintCase{"active since a claim in week 2", kActive, 3, 3, 4, 0},
                    StintCase{"claimed this week: nowhere yet", kActive, 4, 4, 0, 0},
                    StintCase{"reserved in week 2 and still reserved", kReserved, 1, 2, 3, 0},
                    StintCase{"reserved in week 1 and still reserved", kReserved, 1, 1, 1, 0},
                    StintCase{"reserved this week", kReserved, 2, 3, 6, 0},
                    StintCase{"released in week 1", kReleased, 1, 1, 1, 1},
                    StintCase{"claimed for week 2 and released in it", kReleased, 2, 2, 2, 2},
                    StintCase{"released this week: year only", kReleased, 1, 3, 7, 0},
                    StintCase{"claimed and released this week", kReleased, 4, 3, 0, 0},
                    StintCase{"end beyond the current week stops at it", kReleased, 2, 9, 6, 0}));

TEST_F(TotalsTest, BattingSumsEveryCounterOfEveryBatterEntry) {
  // A: weeks 2 and 3 only (record 3 minus record 1); B: the whole season.
  set_batting(db(), "AAA", "A", 1, BatRecord{10, 4, 0, 1, 0, 1, 2, 0, 3, 1, 0});
  // Less the week 1 record this leaves 20 at-bats, 6 hits, 2 doubles, 1 triple, 1 home run, 3
  // walks, 6 RBI, 3 steals and 2 caught stealing. BBB's full record on top gives the expected
  // sums, for example 20 + 5 = 25 at-bats.
  set_batting(db(), "AAA", "A", 3, BatRecord{30, 10, 0, 3, 1, 2, 5, 0, 9, 4, 2});
  set_batting(db(), "BBB", "B", 3, BatRecord{5, 2, 0, 0, 0, 1, 1, 0, 2, 0, 1});
  set_pitching(db(), "PPP", "P", 3, PitchRecord{30, 5, 4, 9, 2, 1, 3});
  set_batting(db(), "PPP", "P", 3, at_bats_only(100));  // his batting must stay out: slot P
  RotoTeam& team = new_team(league(), "T1");
  add_entry(team, "AAA", "A", kOF, kActive, 2, 2);
  add_entry(team, "PPP", "P", kP, kActive, 1, 1);
  // Slot "p" counts as a batter's slot, so BBB's batting is added; treated as a pitcher he would
  // leave the sum at 20 at-bats.
  add_entry(team, "BBB", "B", kSmallP, kActive, 1, 1);
  Standings week3 = standings(3);
  // Singles: (6 - 2 - 1 - 1) + (2 - 0 - 0 - 1).
  EXPECT_EQ(week3.totals[0].bat_year, (BatStats{25, 8, 3, 2, 1, 2, 4, 0, 8, 3, 3}));
  // Both batters are still active, so nothing belongs to players who have left.
  EXPECT_EQ(week3.totals[0].bat_others, BatStats{});
}

// The out counts 1, 7, 30, 50 and 200 are chosen so that a wrong total tells which entry was
// wrongly added or cut off at the wrong week.
TEST_F(TotalsTest, PitchingTakesOnlyEntriesInSlotsNamedWithCapitalP) {
  set_pitching(db(), "ACE", "A", 1, PitchRecord{1, 1, 1, 1, 1, 0, 0});
  set_pitching(db(), "ACE", "A", 3, PitchRecord{30, 5, 4, 9, 2, 1, 3});
  set_pitching(db(), "OLD", "O", 1, outs_only(1));
  set_pitching(db(), "OLD", "O", 3, outs_only(7));
  set_pitching(db(), "NEW", "N", 3, outs_only(50));
  set_pitching(db(), "LOW", "L", 3, outs_only(200));  // a pitcher kept in the batter's slot "p"
  set_batting(db(), "BAT", "B", 3, at_bats_only(40));
  RotoTeam& team = new_team(league(), "T1");
  add_entry(team, "ACE", "A", kP, kActive, 1, 1);
  // Released after week 1, OLD counts 1 out for the year and the same out under the others; his 7
  // outs at week 3 must not be read.
  add_entry(team, "OLD", "O", kP, kReleased, 1, 1);
  // Start 4 is past the current week 3, so NEW's 50 outs stay out and he causes no message.
  add_entry(team, "NEW", "N", kP, kActive, 4, 4);
  add_entry(team, "LOW", "L", kSmallP, kActive, 1, 1);
  add_entry(team, "BAT", "B", kOF, kActive, 1, 1);
  // LOW is asked for as a batter (his slot is a batter's), and he has no batting record: that
  // year-to-date query alone complains.
  Standings week3;
  std::string errors = messages_of([&] { week3 = standings(3); });
  // Outs: ACE 30 + OLD 1.
  EXPECT_EQ(week3.totals[0].pitch_year, (PitchStats{31, 5, 4, 9, 2, 1, 3}));
  EXPECT_EQ(week3.totals[0].pitch_others, (PitchStats{1, 0, 0, 0, 0, 0, 0}));
  // The whole text is compared, so a second complaint about LOW, or one about any other entry,
  // fails the test.
  EXPECT_EQ(errors, error_text("No such batter: ", " LOW, L ()"));
}

// GHOST and GONE are not in the database. One stands before REAL and one after, and one is active
// and one released, so a failed query must neither stop the walk over the roster nor disturb the
// 12 at-bats already summed or still to come.
TEST_F(TotalsTest, FailedQueryCountsZerosAndTheOthersStillAddUp) {
  set_batting(db(), "REAL", "R", 2, at_bats_only(12));
  RotoTeam& team = new_team(league(), "T1");
  add_entry(team, "GHOST", "G", kOF, kActive, 1, 1);
  add_entry(team, "REAL", "R", kOF, kActive, 1, 1);
  add_entry(team, "GONE", "G", kOF, kReleased, 1, 1);
  Standings week2;
  std::string errors = messages_of([&] { week2 = standings(2); });
  EXPECT_EQ(week2.totals[0].bat_year.at_bats, 12);
  EXPECT_EQ(week2.totals[0].bat_others.at_bats, 0);
  EXPECT_THAT(errors, HasSubstr("No such batter: "));
}

// In week 0 the entry's start of 1 is still ahead. ALL was never added to the database, yet no
// message may appear.
TEST_F(TotalsTest, NothingCountsBeforeTheFirstInterval) {
  RotoTeam& team = new_team(league(), "T1");
  add_entry(team, "ALL", "A", kOF, kActive, 1, 1);
  Standings week0;
  std::string errors = messages_of([&] { week0 = standings(0); });
  EXPECT_EQ(week0.totals[0].bat_year.at_bats, 0);
  EXPECT_EQ(errors, "");
}

// ---- ranking tables and rank points ----------------------------------------------------------

constexpr std::size_t kRoom = 15;
// Team indexes, used both for rows inserted by hand and for teams A, B and C of the ranking passes
// below.
constexpr int kA = 0, kB = 1, kC = 2, kD = 3;

// Reads just the first n rows because the tables filled by hand are longer than the number of
// teams inserted; the rest hold the filler team -1.
std::vector<int> first_rows(const std::vector<RankEntry>& table, std::size_t n) {
  std::vector<int> order;
  for (std::size_t i = 0; i < n && i < table.size(); ++i) order.push_back(table[i].team);
  return order;
}

// The third argument is the number of rows already in use. The order grows as A, then B A, then B
// A C, then B D A C: a new row goes in front of the first smaller value and behind equal ones.
TEST(RankInsertTest, HigherIsBetterKeepsEqualValuesInInsertionOrder) {
  std::vector<RankEntry> table(kRoom, RankEntry{-1, 0.0f});
  rank_insert(table, kA, 0, 3.0);
  rank_insert(table, kB, 1, 5.0);
  rank_insert(table, kC, 2, 3.0);
  rank_insert(table, kD, 3, 4.0);
  EXPECT_EQ(first_rows(table, 4), (std::vector<int>{kB, kD, kA, kC}));
  EXPECT_EQ(table[0].value, 5.0f);
  EXPECT_EQ(table[3].value, 3.0f);
}

TEST(RankInsertTest, LowerIsBetterKeepsEqualValuesInInsertionOrder) {
  // The filler value 0.0 would rank ahead of every value here, so the expected order also shows
  // that rows beyond the given count are not compared.
  std::vector<RankEntry> table(kRoom, RankEntry{-1, 0.0f});
  rank_insert_low(table, kA, 0, 3.0);
  rank_insert_low(table, kB, 1, 5.0);
  rank_insert_low(table, kC, 2, 3.0);
  rank_insert_low(table, kD, 3, 999.0);
  EXPECT_EQ(first_rows(table, 4), (std::vector<int>{kA, kC, kB, kD}));
  EXPECT_EQ(table[3].value, 999.0f);
}

// Order and ties use different precision: placing a row compares the new double with the stored
// floats, while the row keeps only the rounded value. Two teams can therefore swap places and
// still be equal when the points are shared out.
TEST(RankInsertTest, ComparesTheNewValueBeforeRoundingIt) {
  const int first = 0, second = 1;
  // 0.25 + 1e-12 rounds to the stored 0.25f, but compared unrounded it is the greater value.
  std::vector<RankEntry> high(kRoom, RankEntry{-1, 0.0f});
  rank_insert(high, first, 0, 0.25);
  rank_insert(high, second, 1, 0.25 + 1e-12);
  EXPECT_EQ(high[0].team, second);
  EXPECT_EQ(high[0].value, 0.25f);
  EXPECT_EQ(high[1].team, first);

  std::vector<RankEntry> low(kRoom, RankEntry{-1, 0.0f});
  rank_insert_low(low, first, 0, 0.25);
  // The mirror case: 0.25 - 1e-12 is lower than the stored 0.25f, so it goes first in a low table,
  // although it is stored as 0.25f too.
  rank_insert_low(low, second, 1, 0.25 - 1e-12);
  EXPECT_EQ(low[0].team, second);
  EXPECT_EQ(low[0].value, 0.25f);

  // Exactly equal values keep insertion order in both directions.
  std::vector<RankEntry> tie(kRoom, RankEntry{-1, 0.0f});
  rank_insert_low(tie, first, 0, 0.25);
  rank_insert_low(tie, second, 1, 0.25);
  EXPECT_EQ(tie[0].team, first);
}

struct PointsCase {
  std::vector<float> values;  // table rows, best first
  std::vector<float> points;  // expected points of the team in each row
};

void PrintTo(const PointsCase& c, std::ostream* out) {
  for (float v : c.values) *out << v << ' ';
}

class RankPointsTest : public testing::TestWithParam<PointsCase> {};

// With n rows the places are worth n down to 1, and tied rows each get the average of the places
// they fill. For 9, 7, 7, 7, 1 the three sevens fill the places worth 4, 3 and 2, so each gets 9 /
// 3 = 3.
TEST_P(RankPointsTest, TiedRowsShareThePointsOfTheirPlaces) {
  const PointsCase& c = GetParam();
  std::vector<RankEntry> table;
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    // The team index equals the row, so points[i] can be checked against row i directly.
    table.push_back({static_cast<int>(i), c.values[i]});
  }
  std::array<float, kCategories> untouched;
  // The value -1 cannot be a real score, so a write into any category other than the one ranked
  // shows up below.
  untouched.fill(-1.0f);
  std::vector<std::array<float, kCategories>> points(c.values.size(), untouched);
  rank_points(table, kSv, c.values.size(), points);
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_EQ(points[i][kSv], c.points[i]) << "row " << i;
    for (int other = 0; other < kCategories; ++other) {
      if (other != kSv) {
        EXPECT_EQ(points[i][static_cast<std::size_t>(other)], -1.0f) << "row " << i;
      }
    }
  }
}

// The cases put ties at the top, in the middle, at the bottom and over the whole table.
// 0.99999994f is the nearest float below 1.0f: it must not count as a tie, so ties need equality
// and not closeness.
INSTANTIATE_TEST_SUITE_P(Ties, RankPointsTest,
                         testing::Values(PointsCase{{4, 3, 2, 1}, {4, 3, 2, 1}},
                                         PointsCase{{5, 5, 3, 1}, {3.5f, 3.5f, 2, 1}},
                                         PointsCase{{5, 3, 1, 1}, {4, 3, 1.5f, 1.5f}},
                                         PointsCase{{5, 5, 2, 2}, {3.5f, 3.5f, 1.5f, 1.5f}},
                                         PointsCase{{9, 7, 7, 7, 1}, {5, 3, 3, 3, 1}},
                                         PointsCase{{3, 3, 3, 1, 1}, {4, 4, 4, 1.5f, 1.5f}},
                                         PointsCase{{0, 0, 0, 0}, {2.5f, 2.5f, 2.5f, 2.5f}},
                                         PointsCase{{0, 0, 0}, {2, 2, 2}},
                                         PointsCase{{1.0f, 0.99999994f}, {2, 1}},
                                         PointsCase{{6}, {1}}));

// ---- whole ranking passes -------------------------------------------------------------------

std::vector<int> table_order(const Ranking& ranking, int category) {
  std::vector<int> order;
  for (const RankEntry& row : ranking.tables[static_cast<std::size_t>(category)]) {
    order.push_back(row.team);
  }
  return order;
}

float points_of(const Ranking& ranking, int team, int category) {
  return ranking.points[static_cast<std::size_t>(team)][static_cast<std::size_t>(category)];
}

// Gives the stored single-precision value, so an expected quotient has to be cast to float before
// the comparison.
float value_at(const Ranking& ranking, int category, std::size_t row) {
  return ranking.tables[static_cast<std::size_t>(category)][row].value;
}

class RankPassTest : public TotalsTest {
 protected:
  void SetUp() override {
    // Has to come first: the entries give_totals adds refer to the slots defined there.
    TotalsTest::SetUp();
    // Teams A, B and C, with the figures three_team_figures describes.
    const char* const names[] = {"A", "B", "C"};
    std::vector<TeamFigures> figures = three_team_figures();
    for (std::size_t i = 0; i < figures.size(); ++i) {
      const TeamFigures& f = figures[i];
      give_totals(db(), new_team(league(), names[i]), f.bat_year, f.pitch_year, f.bat_week,
                  f.pitch_week);
    }
  }
};

// The year and the week are independent figures here. Team B has 0 saves for the year but 1 for
// the week, which no single stint could give, so a mix-up of the two blocks would be noticed.
TEST_F(RankPassTest, TotalsAreThoseOfTheStintsOfEachTeam) {
  Standings week2 = standings(2);
  ASSERT_EQ(week2.totals.size(), 3u);
  EXPECT_EQ(week2.totals[0].bat_year.at_bats, 103);
  EXPECT_EQ(week2.totals[0].bat_week.at_bats, 4);
  EXPECT_EQ(week2.totals[1].pitch_year.saves, 0);
  EXPECT_EQ(week2.totals[1].pitch_week.saves, 1);
  EXPECT_EQ(week2.totals[2].pitch_year.outs, 0);
  EXPECT_EQ(week2.totals[2].pitch_week.outs, 10);
}

TEST_F(RankPassTest, YearRankingFillsTablesPointsAndTotals) {
  // Binding a reference to a member of the returned object keeps the whole Standings alive until
  // the end of the test.
  const Ranking& year = standings(2).year;
  using V = std::vector<int>;
  EXPECT_EQ(table_order(year, kAvg), (V{kB, kC, kA}));
  EXPECT_EQ(table_order(year, kHR), (V{kA, kB, kC}));
  EXPECT_EQ(table_order(year, kRBI), (V{kC, kB, kA}));
  EXPECT_EQ(table_order(year, kSB), (V{kB, kC, kA}));  // tie in team list order
  EXPECT_EQ(table_order(year, kW), (V{kA, kB, kC}));
  EXPECT_EQ(table_order(year, kSv), (V{kA, kC, kB}));
  EXPECT_EQ(table_order(year, kERA), (V{kC, kA, kB}));
  EXPECT_EQ(table_order(year, kRatio), (V{kC, kA, kB}));
  EXPECT_EQ(value_at(year, kAvg, 1), static_cast<float>(251.0 / 1000.0));
  // Team C has no outs and an ERA of 0, so it leads the category instead of being put last.
  EXPECT_EQ(value_at(year, kERA, 0), 0.0f);
  EXPECT_EQ(value_at(year, kERA, 2), 999.0f);
  EXPECT_EQ(value_at(year, kRatio, 2), 999.0f);

  // In the order of the category constants. Steals are tied between B and C, which share places 3
  // and 2 as 2.5 each. Three teams always split 3 + 2 + 1 = 6 points per category, so the three
  // totals add up to 8 * 6 = 48.
  const float a_points[] = {1, 3, 1, 1, 2.5f, 2.5f, 2, 2};
  const float b_points[] = {3, 2, 2, 2.5f, 2.5f, 1, 1, 1};
  const float c_points[] = {2, 1, 3, 2.5f, 1, 2.5f, 3, 3};
  for (int k = 0; k < kCategories; ++k) {
    EXPECT_EQ(points_of(year, kA, k), a_points[k]) << "category " << k;
    EXPECT_EQ(points_of(year, kB, k), b_points[k]) << "category " << k;
    EXPECT_EQ(points_of(year, kC, k), c_points[k]) << "category " << k;
  }
  EXPECT_EQ(year.total, (std::vector<float>{15.0f, 15.0f, 18.0f}));
}

TEST_F(RankPassTest, WeekRankingReadsTheWeekBlocksAndPassesStartAfresh) {
  Standings week2 = standings(2);
  const Ranking& week = week2.single_week;
  using V = std::vector<int>;
  EXPECT_EQ(table_order(week, kAvg), (V{kA, kB, kC}));  // 1/4 and 2/8 tie
  EXPECT_EQ(points_of(week, kA, kAvg), 2.5f);
  EXPECT_EQ(points_of(week, kB, kAvg), 2.5f);
  EXPECT_EQ(table_order(week, kERA), (V{kB, kC, kA}));
  EXPECT_EQ(table_order(week, kRatio), (V{kB, kA, kC}));
  EXPECT_EQ(week.total, (std::vector<float>{13.5f, 19.0f, 15.5f}));
  // Each pass has tables of its own, one row per team.
  for (int k = 0; k < kCategories; ++k) {
    EXPECT_EQ(week2.year.tables[static_cast<std::size_t>(k)].size(), 3u) << "category " << k;
    EXPECT_EQ(week.tables[static_cast<std::size_t>(k)].size(), 3u) << "category " << k;
  }
  // The year's tables and totals are read again after the week's to show that neither pass
  // overwrites the other.
  EXPECT_EQ(table_order(week2.year, kAvg), (V{kB, kC, kA}));
  EXPECT_EQ(week2.year.total[kC], 18.0f);
  // Computing the standings again changes nothing.
  Standings again = standings(2);
  EXPECT_EQ(table_order(again.single_week, kAvg), (V{kA, kB, kC}));
  EXPECT_EQ(again.single_week.total, week.total);
  EXPECT_EQ(again.year.total, week2.year.total);
}

class RankRoundingTest : public TotalsTest {
 protected:
  // A team whose week-2 standings hold these year totals and an empty week.
  void year_totals(const char* name, const BatStats& bat, const PitchStats& pitch) {
    // The week stints are still added, with zero figures, so their queries find a player and raise
    // no message.
    give_totals(db(), new_team(league(), name), bat, pitch, BatStats{}, PitchStats{});
  }
};

TEST_F(RankRoundingTest, EqualAveragesJustAboveTheirFloatSwapPlacesButSharePoints) {
  // 251/1000 lies just above its single-precision value, so the second team, compared
  // unrounded, goes before the first; the stored values are equal and share the points.
  // 27/81 lies just below its single-precision value: the same happens in a low table.
  BatStats bat;
  PitchStats pitch;
  // One earned run in 81 outs is an ERA of 27 * 1 / 81 = 0.333..., and both teams get the same
  // pitching.
  set_pitch(pitch, 0, 0, 81, 1, 0, 0);
  set_bat(bat, 1000, 251, 0, 0, 0);
  year_totals("A", bat, pitch);
  // Twice the at-bats and twice the hits give the same quotient, 0.251, so the two averages are
  // equal as doubles.
  set_bat(bat, 2000, 502, 0, 0, 0);
  year_totals("B", bat, pitch);
  const int first = 0, second = 1;
  const Ranking year = standings(2).year;
  EXPECT_EQ(table_order(year, kAvg), (std::vector<int>{second, first}));
  EXPECT_EQ(points_of(year, first, kAvg), 1.5f);
  EXPECT_EQ(points_of(year, second, kAvg), 1.5f);
  EXPECT_EQ(table_order(year, kERA)[0], second);
  EXPECT_EQ(points_of(year, first, kERA), 1.5f);
  // Exactly representable ties stay in team list order.
  EXPECT_EQ(table_order(year, kHR)[0], first);
  EXPECT_EQ(table_order(year, kRatio)[0], first);
}

// Three teams without an out: one with nothing, one with 2 runs, one with only a runner on base.
// ERA looks at runs alone and Ratio at runners alone, so each of the last two gets 999 in one
// category and 0 in the other. The two teams at 0 share places 3 and 2 as 2.5.
TEST_F(RankRoundingTest, OutsOfZeroGiveNineNineNineOnlyWithSomethingToDivide) {
  PitchStats runs, hits;
  set_pitch(runs, 0, 0, 0, 2, 0, 0);
  set_pitch(hits, 0, 0, 0, 0, 0, 1);
  year_totals("A", BatStats{}, PitchStats{});
  year_totals("B", BatStats{}, runs);
  year_totals("C", BatStats{}, hits);
  const int empty = 0, with_runs = 1, with_hits = 2;
  const Ranking year = standings(2).year;
  EXPECT_EQ(table_order(year, kERA), (std::vector<int>{empty, with_hits, with_runs}));
  EXPECT_EQ(value_at(year, kERA, 2), 999.0f);
  EXPECT_EQ(table_order(year, kRatio)[2], with_hits);
  EXPECT_EQ(value_at(year, kRatio, 2), 999.0f);
  EXPECT_EQ(points_of(year, empty, kERA), 2.5f);  // tied with hits at 0
  EXPECT_EQ(points_of(year, with_runs, kERA), 1.0f);
  EXPECT_EQ(points_of(year, empty, kRatio), 2.5f);  // tied with runs at 0
  EXPECT_EQ(points_of(year, with_hits, kRatio), 1.0f);
}

TEST_F(RankRoundingTest, OneTeamGetsOnePointEverywhere) {
  BatStats bat;
  set_bat(bat, 10, 3, 1, 2, 3);
  year_totals("A", bat, PitchStats{});
  const Ranking year = standings(2).year;
  for (int k = 0; k < kCategories; ++k) {
    EXPECT_EQ(points_of(year, 0, k), 1.0f);
    EXPECT_EQ(year.tables[static_cast<std::size_t>(k)].size(), 1u);
  }
  // One point in each of the eight categories, including pitching, where the team has no outs at
  // all.
  EXPECT_EQ(year.total, (std::vector<float>{8.0f}));
}

TEST_F(RankRoundingTest, AllZeroLeagueSharesEveryCategory) {
  // The teams have no rosters, so all totals are 0 and the four share every category: (4 + 3 + 2 +
  // 1) / 4 = 2.5, and 8 * 2.5 = 20 in total.
  for (const char* name : {"A", "B", "C", "D"}) new_team(league(), name);
  const Ranking year = standings(2).year;
  for (int team = 0; team < 4; ++team) {
    for (int k = 0; k < kCategories; ++k) EXPECT_EQ(points_of(year, team, k), 2.5f);
    EXPECT_EQ(year.total[static_cast<std::size_t>(team)], 20.0f);
  }
  EXPECT_EQ(value_at(year, kAvg, 0), 0.0f);
  EXPECT_EQ(table_order(year, kAvg), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TotalsTest, StandingsSumEveryTeamThenRankTheYear) {
  set_batting(db(), "AAA", "A", 1, BatRecord{10, 5, 0, 0, 0, 2, 0, 0, 4, 1, 0});
  set_batting(db(), "BBB", "B", 1, BatRecord{10, 2, 0, 0, 0, 1, 0, 0, 1, 0, 0});
  // 27 outs with 3 runs and 9 runners make an ERA of 3.0 and a Ratio of 1.0. Both are worse than
  // the 0 of a team with no pitching, so ONE gets 6 * 2 + 2 * 1 = 14 points and TWO 6 * 1 + 2 * 2
  // = 10.
  set_pitching(db(), "PPP", "P", 1, PitchRecord{27, 3, 2, 7, 1, 0, 1});
  RotoTeam& one = new_team(league(), "ONE");
  // The reference to ONE is used after this second team is added, so the team list has to keep
  // references valid when it grows.
  RotoTeam& two = new_team(league(), "TWO");
  add_entry(one, "AAA", "A", kOF, kActive, 1, 1);
  add_entry(one, "PPP", "P", kP, kActive, 1, 1);
  add_entry(two, "BBB", "B", kOF, kActive, 1, 1);
  Standings week1 = standings(1);
  // The standings point at the league's own teams in list order, so the league must outlive them.
  ASSERT_EQ(week1.teams, (std::vector<const RotoTeam*>{&one, &two}));
  EXPECT_EQ(week1.totals[0].bat_year.hits, 5);
  EXPECT_EQ(week1.totals[0].pitch_year.outs, 27);
  EXPECT_EQ(week1.totals[1].bat_year.hits, 2);
  EXPECT_EQ(week1.totals[1].pitch_year.outs, 0);
  // ONE leads Avg, HR, RBI, SB, W, Sv; TWO (no pitching) leads ERA and Ratio.
  EXPECT_EQ(week1.year.total, (std::vector<float>{14.0f, 10.0f}));
  EXPECT_EQ(week1.year.tables[kERA][0].team, 1);
}

// ---- roster walk in slot order ----------------------------------------------------------------

TEST_F(TotalsTest, RosterBySlotGivesNoSlotFirstThenAscendingSlotsEachInRosterOrder) {
  RotoTeam& team = new_team(league(), "T1");
  const int8_t order[] = {2, -1, 0, 2, 1, -1, 0};
  // All entries have the same name and stint, so only their addresses tell them apart.
  for (int8_t slot : order) add_entry(team, "X", "X", slot, kActive, 1, 1);
  std::vector<const RosterEntry*> walk;
  for (const EntryView& view : roster_by_slot(team, 1)) walk.push_back(view.entry);
  // Entries 1 and 5 have slot -1, entries 2 and 6 slot 0, entry 4 slot 1, and entries 0 and 3 slot
  // 2. The addresses are taken once the roster is complete, since adding entries may move them.
  const std::vector<const RosterEntry*> expected{&team.roster[1], &team.roster[5], &team.roster[2],
                                                 &team.roster[6], &team.roster[4], &team.roster[0],
                                                 &team.roster[3]};
  EXPECT_EQ(walk, expected);
}

TEST_F(TotalsTest, RosterBySlotOfAnEmptyRosterIsEmpty) {
  RotoTeam& team = new_team(league(), "T1");
  EXPECT_TRUE(roster_by_slot(team, 1).empty());
}

}  // namespace
