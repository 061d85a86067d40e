// Team totals over roster stints, the category rankings, the rank points and the slot-order walk.

#include "reports/totals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "league/league.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

using testing::HasSubstr;
using testing_support::capture_stderr;
using testing_support::reset_all_state;
using testing_support::set_bat;
using testing_support::set_pitch;

// These constants are positions in the slot list, so they hold only while define_slots adds the
// slots in this same order.
constexpr int16_t kOF = 0;      // slot "OF"
constexpr int16_t kP = 1;       // slot "P"
constexpr int16_t kSmallP = 2;  // slot "p": a batter's slot despite its letter

// P and p carry the same number 0x0001, so only the letter case of the name can tell the pitching
// slot from the batting one.
void define_slots() {
  slot_add(SlotDef{"OF", 0x0040});
  slot_add(SlotDef{"P", 0x0001});
  slot_add(SlotDef{"p", 0x0001});
}

// Gives the record of one player for one week, adding the player on the way. The result of the add
// is ignored because the helper is called again for the same player with other weeks, and the
// lookup afterwards finds him either way.
IntervalRecord& record_of(const char* last, const char* first, uint8_t is_batter, int week) {
  PlayerKey key;
  make_key(&key, "KC", last, first, is_batter);
  pdb_addplayer(&key);
  PlayerStatNode* node = pdb_find(&key);
  // The intervals are counted from first_interval, so week must not be smaller than that.
  IntervalRecord& record = node->intervals[week - player_db.first_interval];
  std::strcpy(record.team_code, "KC");
  record.is_batter = is_batter;
  return record;
}

// Season-to-date batting totals of one batter as the statistics file of `week` gives them.
void set_batting(const char* last, const char* first, int week, const BatRecord& bat) {
  record_of(last, first, 1, week).bat = bat;
}

// Works like set_batting but makes the key with batter flag 0, so a name can be given pitching and
// batting figures by separate calls.
void set_pitching(const char* last, const char* first, int week, const PitchRecord& pitch) {
  record_of(last, first, 0, week).pitch = pitch;
}

// Leaves every other counter at 0, so a test can follow a single number through the totals.
BatRecord at_bats_only(uint16_t at_bats) {
  return BatRecord{at_bats, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
PitchRecord outs_only(uint16_t outs) {
  return PitchRecord{outs, 0, 0, 0, 0, 0, 0};
}

// team_count is kept equal to the size of the list, since both are globals that describe the same
// teams. The keyword and the name get the same text.
RotoTeam& add_team(const char* name) {
  teams.push_back(RotoTeam{});
  team_count = static_cast<int16_t>(teams.size());
  teams.back().keyword = name;
  teams.back().name = name;
  return teams.back();
}

// Appends a stint to the roster in call order, which the slot-order walk relies on for entries of
// equal slot. The key has an empty team and batter flag 1 even for entries placed in a pitching
// slot, so here the slot decides how an entry is meant to count. Salary and contract are fixed
// fillers.
RosterEntry& add_entry(RotoTeam& team, const char* last, const char* first, int8_t slot,
                       int16_t state, int16_t start, int16_t end) {
  RosterEntry entry{};
  entry.full_name = std::string(first) + " " + last;
  make_key(&entry.key, "", last, first, 1);
  entry.slot = slot;
  entry.salary = 10;
  entry.contract = 1;
  entry.start = start;
  entry.end = end;
  entry.state = state;
  team.roster.push_back(entry);
  return team.roster.back();
}

// The reset comes before the slots are defined, because the slot list is global state and the
// constants above count from its start.
class TotalsTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    define_slots();
  }
};

// The at-bats of batter ALL grow 1, 2 and 4 in weeks 1 to 3 (season to date 1, 3, 7), so the sum
// tells exactly which weeks an entry contributed.
struct StintCase {
  // The text is both the printed name of the case and the message of a failed expectation.
  const char* what;
  // The state decides how far the stint reaches: an active entry runs on through the current week,
  // while a reserved or released one stops at its end week.
  int16_t state;
  // First week that counts. The figures are season to date, so the total of the week before is
  // subtracted: a start of 3 gives 7 - 3 = 4.
  int16_t start;
  int16_t end;
  int16_t year_at_bats;
  // Expected share in bat_others. In these cases it is filled only by a released stint that ended
  // before the current week, and the same at-bats stay in the year total too.
  int16_t others_at_bats;
};

void PrintTo(const StintCase& c, std::ostream* out) {
  *out << c.what;
}

class StintTest : public TotalsTest, public testing::WithParamInterface<StintCase> {};

// The current week is 3 in every case. A released stint from week 2 to week 2 gives 3 - 1 = 2 in
// both totals, while a start of 4 lies beyond the current week and gives 0 whatever the state.
TEST_P(StintTest, CountsTheWeeksOfTheStint) {
  const StintCase& c = GetParam();
  set_batting("ALL", "A", 1, at_bats_only(1));
  set_batting("ALL", "A", 2, at_bats_only(3));
  set_batting("ALL", "A", 3, at_bats_only(7));
  current_interval = 3;
  RotoTeam& team = add_team("T1");
  add_entry(team, "ALL", "A", kOF, c.state, c.start, c.end);
  team_battot(team);
  EXPECT_EQ(team.bat_year.at_bats, c.year_at_bats) << c.what;
  EXPECT_EQ(team.bat_others.at_bats, c.others_at_bats) << c.what;
}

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

// Each counter gets its own expectation, so a field that is skipped or mixed up with a neighbour
// shows by name. At-bats, for example, are (30 - 10) + 5 = 25.
TEST_F(TotalsTest, BattingSumsEveryCounterOfEveryBatterEntry) {
  // A: weeks 2 and 3 only (record 3 minus record 1); B: the whole season.
  set_batting("AAA", "A", 1, BatRecord{10, 4, 0, 1, 0, 1, 2, 0, 3, 1, 0});
  // The third figure is 0 in all the batting records here, yet 3 singles are expected: they are
  // worked out from hits less doubles, triples and home runs.
  set_batting("AAA", "A", 3, BatRecord{30, 10, 0, 3, 1, 2, 5, 0, 9, 4, 2});
  set_batting("BBB", "B", 3, BatRecord{5, 2, 0, 0, 0, 1, 1, 0, 2, 0, 1});
  set_pitching("PPP", "P", 3, PitchRecord{30, 5, 4, 9, 2, 1, 3});
  set_batting("PPP", "P", 3, at_bats_only(100));  // his batting must stay out: he is in slot P
  current_interval = 3;
  RotoTeam& team = add_team("T1");
  add_entry(team, "AAA", "A", kOF, kActive, 2, 2);
  add_entry(team, "PPP", "P", kP, kActive, 1, 1);
  add_entry(team, "BBB", "B", kSmallP, kActive, 1, 1);
  // Junk in both blocks proves that the totals are cleared first; adding on top of it would give
  // 124 at-bats instead of 25.
  team.bat_year = BatStats{99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  team.bat_others = BatStats{99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  team_battot(team);
  const BatStats& y = team.bat_year;
  EXPECT_EQ(y.at_bats, 25);
  EXPECT_EQ(y.hits, 8);
  EXPECT_EQ(y.singles, 3);  // (6 - 2 - 1 - 1) + (2 - 0 - 0 - 1)
  EXPECT_EQ(y.doubles, 2);
  EXPECT_EQ(y.triples, 1);
  EXPECT_EQ(y.home_runs, 2);
  EXPECT_EQ(y.walks, 4);
  EXPECT_EQ(y.hit_by_pitch, 0);
  EXPECT_EQ(y.rbi, 8);
  EXPECT_EQ(y.stolen_bases, 3);
  EXPECT_EQ(y.caught_stealing, 3);
  const BatStats& o = team.bat_others;
  // No entry is released, so all of bat_others has to end at 0, including the fields that held 99.
  for (int16_t v : {o.at_bats, o.hits, o.singles, o.doubles, o.triples, o.home_runs, o.walks,
                    o.hit_by_pitch, o.rbi, o.stolen_bases, o.caught_stealing}) {
    EXPECT_EQ(v, 0);
  }
}

// Each entry has its own number of outs, so a wrong sum points to its cause: 50 too many means the
// future stint of NEW was counted, 200 too many means slot p was taken for P.
TEST_F(TotalsTest, PitchingTakesOnlyEntriesInSlotsNamedWithCapitalP) {
  // ACE starts in week 1, so his week 3 record counts whole. Adding the weekly records up would
  // give 31 outs for him instead of 30.
  set_pitching("ACE", "A", 1, PitchRecord{1, 1, 1, 1, 1, 0, 0});
  set_pitching("ACE", "A", 3, PitchRecord{30, 5, 4, 9, 2, 1, 3});
  set_pitching("OLD", "O", 1, outs_only(1));
  set_pitching("OLD", "O", 3, outs_only(7));
  set_pitching("NEW", "N", 3, outs_only(50));
  set_pitching("LOW", "L", 3, outs_only(200));  // a pitcher kept in the batter's slot "p"
  set_batting("BAT", "B", 3, at_bats_only(40));
  current_interval = 3;
  RotoTeam& team = add_team("T1");
  add_entry(team, "ACE", "A", kP, kActive, 1, 1);
  add_entry(team, "OLD", "O", kP, kReleased, 1, 1);
  add_entry(team, "NEW", "N", kP, kActive, 4, 4);
  add_entry(team, "LOW", "L", kSmallP, kActive, 1, 1);
  add_entry(team, "BAT", "B", kOF, kActive, 1, 1);
  team.pitch_year = PitchStats{99, 99, 99, 99, 99, 99, 99};
  team.pitch_others = PitchStats{99, 99, 99, 99, 99, 99, 99};
  // BAT has batting figures only. The empty error text checked at the end shows that passing over
  // him causes no complaint about a missing pitcher.
  std::string errors = capture_stderr([&] { team_pchtot(team); });
  const PitchStats& y = team.pitch_year;
  EXPECT_EQ(y.outs, 31);  // ACE 30 + OLD 1
  EXPECT_EQ(y.earned_runs, 5);
  EXPECT_EQ(y.walks, 4);
  EXPECT_EQ(y.hits, 9);
  EXPECT_EQ(y.wins, 2);
  EXPECT_EQ(y.losses, 1);
  EXPECT_EQ(y.saves, 3);
  const PitchStats& o = team.pitch_others;
  // OLD was released in week 1, before the current week 3, so his single out stands in both the
  // year and the others block.
  EXPECT_EQ(o.outs, 1);
  for (int16_t v : {o.earned_runs, o.walks, o.hits, o.wins, o.losses, o.saves}) EXPECT_EQ(v, 0);
  EXPECT_EQ(errors, "");
}

// GHOST and GONE are on the roster but were never added to the player database. GHOST stands
// before REAL, so the 12 at-bats also prove that the loop goes on after a failure, and GONE covers
// the path of a released entry, which would feed bat_others.
TEST_F(TotalsTest, FailedQueryCountsZerosAndTheOthersStillAddUp) {
  set_batting("REAL", "R", 2, at_bats_only(12));
  current_interval = 2;
  RotoTeam& team = add_team("T1");
  add_entry(team, "GHOST", "G", kOF, kActive, 1, 1);
  add_entry(team, "REAL", "R", kOF, kActive, 1, 1);
  add_entry(team, "GONE", "G", kOF, kReleased, 1, 1);
  std::string errors = capture_stderr([&] { team_battot(team); });
  EXPECT_EQ(team.bat_year.at_bats, 12);
  EXPECT_EQ(team.bat_others.at_bats, 0);
  EXPECT_THAT(errors, HasSubstr("No such batter: "));
}

// current_interval is left as the reset made it. ALL is not in the database either, so the empty
// error text shows that no failing lookup is reported, while the 5 at-bats put in beforehand must
// still be cleared.
TEST_F(TotalsTest, NothingCountsBeforeTheFirstInterval) {
  RotoTeam& team = add_team("T1");
  add_entry(team, "ALL", "A", kOF, kActive, 1, 1);
  team.bat_year.at_bats = 5;
  std::string errors = capture_stderr([&] { team_battot(team); });
  EXPECT_EQ(team.bat_year.at_bats, 0);
  EXPECT_EQ(errors, "");
}

// ---- ranking tables and rank points ----------------------------------------------------------

constexpr std::size_t kRoom = 15;

// The third argument is the number of rows already filled, so it grows by one with each call. The
// steps run a; b a; b a c; b d a c: the second 3.0 goes behind the first, and 4.0 slips in between
// 5.0 and 3.0.
TEST(RankInsertTest, HigherIsBetterKeepsEqualValuesInInsertionOrder) {
  reset_all_state();
  RotoTeam a{}, b{}, c{}, d{};
  std::vector<RankEntry> table(kRoom, RankEntry{nullptr, 0.0f});
  rank_insert(table, &a, 0, 3.0);
  rank_insert(table, &b, 1, 5.0);
  rank_insert(table, &c, 2, 3.0);
  rank_insert(table, &d, 3, 4.0);
  std::vector<RotoTeam*> order{table[0].team, table[1].team, table[2].team, table[3].team};
  EXPECT_EQ(order, (std::vector<RotoTeam*>{&b, &d, &a, &c}));
  EXPECT_EQ(table[0].value, 5.0f);
  EXPECT_EQ(table[3].value, 3.0f);
}

// The unused rows hold 0, which would beat every value in a low table, so the right order also
// depends on looking at no more than the counted rows. The steps run a; a b; a c b; a c b d.
TEST(RankInsertTest, LowerIsBetterKeepsEqualValuesInInsertionOrder) {
  reset_all_state();
  RotoTeam a{}, b{}, c{}, d{};
  std::vector<RankEntry> table(kRoom, RankEntry{nullptr, 0.0f});
  rank_insert_low(table, &a, 0, 3.0);
  rank_insert_low(table, &b, 1, 5.0);
  rank_insert_low(table, &c, 2, 3.0);
  rank_insert_low(table, &d, 3, 999.0);
  std::vector<RotoTeam*> order{table[0].team, table[1].team, table[2].team, table[3].team};
  EXPECT_EQ(order, (std::vector<RotoTeam*>{&a, &c, &b, &d}));
  EXPECT_EQ(table[3].value, 999.0f);
}

// The table stores floats but the new value arrives as a double. Rounding it before the comparison
// would turn both pairs into ties and leave first in front.
TEST(RankInsertTest, ComparesTheNewValueBeforeRoundingIt) {
  reset_all_state();
  RotoTeam first{}, second{};
  // 0.25 + 1e-12 rounds to the stored 0.25f, but compared unrounded it is the greater value.
  std::vector<RankEntry> high(kRoom, RankEntry{nullptr, 0.0f});
  rank_insert(high, &first, 0, 0.25);
  rank_insert(high, &second, 1, 0.25 + 1e-12);
  EXPECT_EQ(high[0].team, &second);
  EXPECT_EQ(high[0].value, 0.25f);
  EXPECT_EQ(high[1].team, &first);

  std::vector<RankEntry> low(kRoom, RankEntry{nullptr, 0.0f});
  rank_insert_low(low, &first, 0, 0.25);
  rank_insert_low(low, &second, 1, 0.25 - 1e-12);
  EXPECT_EQ(low[0].team, &second);
  EXPECT_EQ(low[0].value, 0.25f);

  // Exactly equal values keep insertion order in both directions.
  std::vector<RankEntry> tie(kRoom, RankEntry{nullptr, 0.0f});
  rank_insert_low(tie, &first, 0, 0.25);
  rank_insert_low(tie, &second, 1, 0.25);
  EXPECT_EQ(tie[0].team, &first);
}

// Both lists have one element per row, and the test walks them by the same index.
struct PointsCase {
  std::vector<float> values;  // table rows, best first
  std::vector<float> points;  // expected points of the team in each row
};

// Prints the table values alone, which is enough to recognise a case in the test output.
void PrintTo(const PointsCase& c, std::ostream* out) {
  for (float v : c.values) *out << v << ' ';
}

class RankPointsTest : public testing::TestWithParam<PointsCase> {};

// Points are handed out by place, with the last row worth 1, and tied rows get the mean of their
// places. For 9 7 7 7 1 the places are worth 5 4 3 2 1, so the three sevens get (4 + 3 + 2) / 3 =
// 3 each.
TEST_P(RankPointsTest, TiedRowsShareThePointsOfTheirPlaces) {
  reset_all_state();
  const PointsCase& c = GetParam();
  std::vector<RankEntry> table;
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    RotoTeam& team = add_team(("T" + std::to_string(i)).c_str());
    // The marker -1 is no possible score, so any write to another category shows up in the check
    // below.
    for (float& p : team.cat_points) p = -1.0f;
  }
  // The rows take their team pointers in a second loop, after the list has reached its full size.
  for (std::size_t i = 0; i < c.values.size(); ++i) table.push_back({&teams[i], c.values[i]});
  rank_points(table, kSv);
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_EQ(teams[i].cat_points[kSv], c.points[i]) << "row " << i;
    for (int other = 0; other < kCategories; ++other) {
      if (other != kSv) {
        EXPECT_EQ(teams[i].cat_points[other], -1.0f) << "row " << i;
      }
    }
  }
}

// The ties sit at the top, in the middle, at the bottom, in two groups and across the whole table.
// The pair 1.0 and 0.99999994 are neighbouring floats and must not count as tied, so the
// comparison has to be exact with no tolerance.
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

std::vector<RotoTeam*> table_order(int category) {
  std::vector<RotoTeam*> order;
  for (const RankEntry& row : rank_tables[category]) order.push_back(row.team);
  return order;
}

// The three teams are added in the order A, B, C, which is also the order expected among equal
// values. The ranking passes read the totals blocks filled here, so no players or rosters are
// needed.
class RankPassTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    a_ = &add_team("A");
    b_ = &add_team("B");
    c_ = &add_team("C");
    // Year: A .087 10 50 5 | 3 2 ERA 3.0 Ratio 1.0; B 1.000 9 55 7 | 3 0 no outs with runs;
    // C .251 8 60 7 | 1 2 no pitching at all.
    set_bat(a_->bat_year, 103, 9, 10, 50, 5);
    // The ERA is 10 * 27 / 90 = 3.0 and the ratio (10 + 20) * 3 / 90 = 1.0.
    set_pitch(a_->pitch_year, 3, 2, 90, 10, 10, 20);
    set_bat(b_->bat_year, 10, 10, 9, 55, 7);
    set_pitch(b_->pitch_year, 3, 0, 0, 5, 1, 2);
    set_bat(c_->bat_year, 1000, 251, 8, 60, 7);
    set_pitch(c_->pitch_year, 1, 2, 0, 0, 0, 0);
    // Week: averages 1/4 and 2/8 tie.
    set_bat(a_->bat_week, 4, 1, 1, 2, 0);
    // With 27 outs A has an ERA of 3.0 and a ratio of 9 * 3 / 27 = 1.0. C, with 10 outs, gets 2.7
    // and 1.2, so the two categories rank A and C in opposite order.
    set_pitch(a_->pitch_week, 1, 0, 27, 3, 4, 5);
    set_bat(b_->bat_week, 8, 2, 2, 2, 1);
    set_pitch(b_->pitch_week, 0, 1, 0, 0, 0, 0);
    set_bat(c_->bat_week, 0, 0, 0, 5, 1);
    set_pitch(c_->pitch_week, 1, 1, 10, 1, 1, 3);
  }
  RotoTeam* a_;
  RotoTeam* b_;
  RotoTeam* c_;
};

// Covers order, stored values and points of one pass together. The tables for ERA and ratio put
// the lowest value first, so C without any pitching leads both at 0, and B with runs and runners
// but no outs comes last at 999.
TEST_F(RankPassTest, YearRankingFillsTablesPointsAndTotals) {
  rank_year();
  using V = std::vector<RotoTeam*>;
  EXPECT_EQ(table_order(kAvg), (V{b_, c_, a_}));
  EXPECT_EQ(table_order(kHR), (V{a_, b_, c_}));
  EXPECT_EQ(table_order(kRBI), (V{c_, b_, a_}));
  EXPECT_EQ(table_order(kSB), (V{b_, c_, a_}));  // tie in team list order
  EXPECT_EQ(table_order(kW), (V{a_, b_, c_}));
  EXPECT_EQ(table_order(kSv), (V{a_, c_, b_}));
  EXPECT_EQ(table_order(kERA), (V{c_, a_, b_}));
  EXPECT_EQ(table_order(kRatio), (V{c_, a_, b_}));
  EXPECT_EQ(rank_tables[kAvg][1].value, static_cast<float>(251.0 / 1000.0));
  EXPECT_EQ(rank_tables[kERA][0].value, 0.0f);
  EXPECT_EQ(rank_tables[kERA][2].value, 999.0f);
  EXPECT_EQ(rank_tables[kRatio][2].value, 999.0f);

  // The points follow the category order Avg, HR, RBI, SB, W, Sv, ERA, Ratio. Three teams share 3
  // + 2 + 1 = 6 points per category, so the totals 15, 15 and 18 add up to 8 * 6 = 48.
  const float a_points[] = {1, 3, 1, 1, 2.5f, 2.5f, 2, 2};
  const float b_points[] = {3, 2, 2, 2.5f, 2.5f, 1, 1, 1};
  const float c_points[] = {2, 1, 3, 2.5f, 1, 2.5f, 3, 3};
  for (int k = 0; k < kCategories; ++k) {
    EXPECT_EQ(a_->cat_points[k], a_points[k]) << "category " << k;
    EXPECT_EQ(b_->cat_points[k], b_points[k]) << "category " << k;
    EXPECT_EQ(c_->cat_points[k], c_points[k]) << "category " << k;
  }
  EXPECT_EQ(a_->total_points, 15.0f);
  EXPECT_EQ(b_->total_points, 15.0f);
  EXPECT_EQ(c_->total_points, 18.0f);
}

// Runs year, week and year again on the same global tables. Each pass has to empty them and zero
// the total points, otherwise the tables would grow past three rows and C would not return to 18.
TEST_F(RankPassTest, WeekRankingReadsTheWeekBlocksAndPassesStartAfresh) {
  rank_year();
  rank_week();
  using V = std::vector<RotoTeam*>;
  EXPECT_EQ(table_order(kAvg), (V{a_, b_, c_}));  // 1/4 and 2/8 tie
  EXPECT_EQ(a_->cat_points[kAvg], 2.5f);
  EXPECT_EQ(b_->cat_points[kAvg], 2.5f);
  EXPECT_EQ(table_order(kERA), (V{b_, c_, a_}));
  EXPECT_EQ(table_order(kRatio), (V{b_, a_, c_}));
  // A collects 2.5 + 2 + 1.5 + 1 + 2.5 + 1 + 1 + 2 = 13.5 over the eight categories.
  EXPECT_EQ(a_->total_points, 13.5f);
  EXPECT_EQ(b_->total_points, 19.0f);
  EXPECT_EQ(c_->total_points, 15.5f);
  rank_year();
  for (int k = 0; k < kCategories; ++k) EXPECT_EQ(rank_tables[k].size(), 3u) << "category " << k;
  EXPECT_EQ(table_order(kAvg), (V{b_, c_, a_}));
  EXPECT_EQ(c_->total_points, 18.0f);
}

// Order and points are decided at different precision: inserting compares the unrounded new value
// with a stored float, while sharing points compares two stored floats. That is how the second
// team can stand first and still get only (2 + 1) / 2 = 1.5.
TEST(RankRoundingTest, EqualAveragesJustAboveTheirFloatSwapPlacesButSharePoints) {
  reset_all_state();
  RotoTeam& first = add_team("A");
  RotoTeam& second = add_team("B");
  // 251/1000 lies just above its single-precision value, so the second team, compared
  // unrounded, goes before the first; the stored values are equal and share the points.
  set_bat(first.bat_year, 1000, 251, 0, 0, 0);
  // 502/2000 is the same average as 251/1000, reached with other counts.
  set_bat(second.bat_year, 2000, 502, 0, 0, 0);
  // 27/81 lies just below its single-precision value: the same happens in a low table.
  set_pitch(first.pitch_year, 0, 0, 81, 1, 0, 0);
  set_pitch(second.pitch_year, 0, 0, 81, 1, 0, 0);
  rank_year();
  EXPECT_EQ(rank_tables[kAvg][0].team, &second);
  EXPECT_EQ(rank_tables[kAvg][1].team, &first);
  EXPECT_EQ(first.cat_points[kAvg], 1.5f);
  EXPECT_EQ(second.cat_points[kAvg], 1.5f);
  EXPECT_EQ(rank_tables[kERA][0].team, &second);
  EXPECT_EQ(first.cat_points[kERA], 1.5f);
  // Exactly representable ties stay in team list order.
  EXPECT_EQ(rank_tables[kHR][0].team, &first);
  EXPECT_EQ(rank_tables[kRatio][0].team, &first);
}

// Each category looks at its own numerator: runs without outs spoil only the ERA, and a hit
// without outs spoils only the ratio. A team with neither keeps 0, the best value of a low table.
TEST(RankRoundingTest, OutsOfZeroGiveNineNineNineOnlyWithSomethingToDivide) {
  reset_all_state();
  RotoTeam& empty = add_team("A");
  RotoTeam& runs = add_team("B");
  RotoTeam& hits = add_team("C");
  set_pitch(runs.pitch_year, 0, 0, 0, 2, 0, 0);
  set_pitch(hits.pitch_year, 0, 0, 0, 0, 0, 1);
  rank_year();
  EXPECT_EQ(rank_tables[kERA][0].team, &empty);
  EXPECT_EQ(rank_tables[kERA][1].team, &hits);
  EXPECT_EQ(rank_tables[kERA][2].team, &runs);
  EXPECT_EQ(rank_tables[kERA][2].value, 999.0f);
  EXPECT_EQ(rank_tables[kRatio][2].team, &hits);
  EXPECT_EQ(rank_tables[kRatio][2].value, 999.0f);
  // The two teams at 0 share the places worth 3 and 2, which gives 2.5 each.
  EXPECT_EQ(empty.cat_points[kERA], 2.5f);  // tied with hits at 0
  EXPECT_EQ(runs.cat_points[kERA], 1.0f);
  EXPECT_EQ(empty.cat_points[kRatio], 2.5f);  // tied with runs at 0
  EXPECT_EQ(hits.cat_points[kRatio], 1.0f);
}

// The smallest league: first place is also last place and worth 1 point, even in the categories
// where the team has nothing, so the total is 8 * 1.
TEST(RankRoundingTest, OneTeamGetsOnePointEverywhere) {
  reset_all_state();
  RotoTeam& only = add_team("A");
  set_bat(only.bat_year, 10, 3, 1, 2, 3);
  rank_year();
  for (int k = 0; k < kCategories; ++k) {
    EXPECT_EQ(only.cat_points[k], 1.0f);
    EXPECT_EQ(rank_tables[k].size(), 1u);
  }
  EXPECT_EQ(only.total_points, 8.0f);
}

// With no at-bats and no outs every value is 0 rather than a failed division. Four tied teams get
// (4 + 3 + 2 + 1) / 4 = 2.5 per category, 20 over all eight, and stay in list order.
TEST(RankRoundingTest, AllZeroLeagueSharesEveryCategory) {
  reset_all_state();
  for (const char* name : {"A", "B", "C", "D"}) add_team(name);
  rank_year();
  for (const RotoTeam& team : teams) {
    for (int k = 0; k < kCategories; ++k) EXPECT_EQ(team.cat_points[k], 2.5f);
    EXPECT_EQ(team.total_points, 20.0f);
  }
  EXPECT_EQ(rank_tables[kAvg][0].team, &teams[0]);
  EXPECT_EQ(rank_tables[kAvg][3].team, &teams[3]);
}

// Goes the whole way from weekly records through rosters to points, with no separate call of the
// totals or ranking functions. ONE wins six categories of two points and comes second in two, 6 *
// 2 + 2 * 1 = 14, which leaves TWO with 6 * 1 + 2 * 2 = 10.
TEST_F(TotalsTest, TeamTotalsSumsEveryTeamThenRanksTheYear) {
  set_batting("AAA", "A", 1, BatRecord{10, 5, 0, 0, 0, 2, 0, 0, 4, 1, 0});
  set_batting("BBB", "B", 1, BatRecord{10, 2, 0, 0, 0, 1, 0, 0, 1, 0, 0});
  set_pitching("PPP", "P", 1, PitchRecord{27, 3, 2, 7, 1, 0, 1});
  current_interval = 1;
  RotoTeam& one = add_team("ONE");
  RotoTeam& two = add_team("TWO");
  add_entry(one, "AAA", "A", kOF, kActive, 1, 1);
  add_entry(one, "PPP", "P", kP, kActive, 1, 1);
  add_entry(two, "BBB", "B", kOF, kActive, 1, 1);
  team_totals();
  EXPECT_EQ(one.bat_year.hits, 5);
  EXPECT_EQ(one.pitch_year.outs, 27);
  EXPECT_EQ(two.bat_year.hits, 2);
  EXPECT_EQ(two.pitch_year.outs, 0);
  // ONE leads Avg, HR, RBI, SB, W, Sv; TWO (no pitching) leads ERA and Ratio.
  EXPECT_EQ(one.total_points, 14.0f);
  EXPECT_EQ(two.total_points, 10.0f);
  EXPECT_EQ(rank_tables[kERA][0].team, &two);
}

// ---- roster walk in slot order ----------------------------------------------------------------

TEST(RosterNextTest, NoSlotFirstThenAscendingSlotsEachInRosterOrder) {
  reset_all_state();
  RotoTeam& team = add_team("T1");
  const int8_t order[] = {2, -1, 0, 2, 1, -1, 0};
  for (int8_t slot : order) add_entry(team, "X", "X", slot, kActive, 1, 1);
  std::vector<const RosterEntry*> walk;
  for (const RosterEntry* e = roster_next(team, nullptr); e != nullptr; e = roster_next(team, e)) {
    walk.push_back(e);
    // Seven entries are expected; the limit ends the loop when a walk keeps returning to earlier
    // entries, so the test fails instead of hanging.
    if (walk.size() > 20) break;
  }
  // Slot -1 stands at indexes 1 and 5, slot 0 at 2 and 6, slot 1 at 4 and slot 2 at 0 and 3.
  // Comparing addresses proves that the walk hands out the roster's own entries.
  const std::vector<const RosterEntry*> expected{&team.roster[1], &team.roster[5], &team.roster[2],
                                                 &team.roster[6], &team.roster[4], &team.roster[0],
                                                 &team.roster[3]};
  EXPECT_EQ(walk, expected);
}

// The starting call itself must return null here, which lets the usual loop over a roster run zero
// times without a check beforehand.
TEST(RosterNextTest, EmptyRosterEndsAtOnce) {
  reset_all_state();
  RotoTeam& team = add_team("T1");
  EXPECT_EQ(roster_next(team, nullptr), nullptr);
}

}  // namespace
