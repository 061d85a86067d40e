// Statistics over ranges of intervals, the names of an interval, and the three rates.

#include "playerdb/queries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "playerdb/player_db.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::add_test_player;
using testing_support::test_key;

// Fills the batting record of interval k (counted from 1) as a statistics line would.
void set_bat(PlayerStatNode* node, int k, const char* team, BatRecord bat) {
  // Interval k lies in slot k - 1, so k must be at least 1; interval 0 has no record and stands
  // for the start, before any figures.
  IntervalRecord& record = node->intervals[k - 1];
  // The copy does not check the length, so the code must fit team_code with its ending zero.
  std::strcpy(record.team_code, team);
  record.is_batter = 1;
  record.bat = bat;
}

void set_pitch(PlayerStatNode* node, int k, const char* team, PitchRecord pitch) {
  IntervalRecord& record = node->intervals[k - 1];
  std::strcpy(record.team_code, team);
  record.is_batter = 0;
  record.pitch = pitch;
}

using testing_support::kPrefix;

class QueriesTest : public testing_support::LeagueTest {
 protected:
  // The figures are running totals: record 3 holds all that happened up to interval 3, not what
  // interval 3 added. A new record must therefore not be smaller than the one before it, or a
  // range would come out negative. The stolen bases of 200 and the wins of 250 exceed 127, so
  // reading them as signed 8-bit values would show.
  void SetUp() override {
    batter_ = add("Doe", "J", true, "KC");
    // at_bats, hits, singles, doubles, triples, home_runs, walks, hbp, rbi, sb, cs
    set_bat(batter_, 1, "KC", {10, 3, 99, 1, 0, 0, 2, 0, 1, 1, 0});
    set_bat(batter_, 2, "KC", {30, 9, 99, 2, 1, 1, 5, 0, 6, 2, 1});
    set_bat(batter_, 3, "NYY", {62, 20, 99, 4, 1, 3, 9, 0, 14, 200, 2});
    pitcher_ = add("Roe", "T", false, "KC");
    // outs, earned_runs, walks, hits, wins, losses, saves
    set_pitch(pitcher_, 1, "KC", {18, 2, 3, 5, 1, 0, 0});
    set_pitch(pitcher_, 2, "KC", {45, 9, 7, 14, 2, 1, 3});
    set_pitch(pitcher_, 3, "KC", {60, 10, 8, 20, 250, 1, 4});
  }

  PlayerStatNode* add(const char* last, const char* first, bool batter, const char* team = "") {
    return add_test_player(db(), last, first, batter, team);
  }
  // The queries with this test's database and diagnostics.
  int16_t batstat(PlayerKey* key, int16_t from, int16_t to, BatStats* out) {
    return pdb_batstat(db(), key, from, to, out, &diag());
  }
  int16_t pitchstat(PlayerKey* key, int16_t from, int16_t to, PitchStats* out) {
    return pdb_pitchstat(db(), key, from, to, out, &diag());
  }
  int16_t name(const PlayerKey* key, int16_t interval, PlayerKey* out) {
    return pdb_name(db(), key, interval, out, &diag());
  }

  PlayerStatNode* batter_ = nullptr;
  PlayerStatNode* pitcher_ = nullptr;
};

TEST_F(QueriesTest, BattingFromZeroIsTheRecordItself) {
  PlayerKey key = test_key("Doe", "J", true);
  BatStats out{};
  ASSERT_EQ(batstat(&key, 0, 3, &out), 1);
  // The singles are computed, 20 - 4 - 1 - 3, not stored; 8-bit fields widen without sign.
  EXPECT_EQ(out, (BatStats{62, 20, 12, 4, 1, 3, 9, 0, 14, 200, 2}));
}

TEST_F(QueriesTest, BattingOverARangeIsTheDifference) {
  PlayerKey key = test_key("Doe", "J", true);
  BatStats out{};
  // Record 2 is subtracted from record 3, so the range leaves out interval 2 itself: 62 - 30 = 32
  // at bats and 200 - 2 = 198 stolen bases. Singles follow from the differences, 11 - 2 - 0 - 2 =
  // 7.
  ASSERT_EQ(batstat(&key, 2, 3, &out), 1);
  EXPECT_EQ(out, (BatStats{32, 11, 7, 2, 0, 2, 4, 0, 8, 198, 1}));

  // A range with equal ends is valid: the result is 1 and the counts are 0.
  ASSERT_EQ(batstat(&key, 1, 1, &out), 1);
  EXPECT_EQ(out.at_bats, 0);
  EXPECT_EQ(out.singles, 0);
}

TEST_F(QueriesTest, MissingLaterRecordGivesNegativeCounts) {
  PlayerKey key = test_key("Doe", "J", true);
  BatStats out{};
  // Interval 4 was not filled and counts as zeros, so the difference is 0 - 62 = -62. It is
  // neither reported nor raised to 0, and callers have to expect negative counts. Singles keep to
  // the same sum: -20 + 4 + 1 + 3 = -12.
  ASSERT_EQ(batstat(&key, 3, 4, &out), 1);
  EXPECT_EQ(out.at_bats, -62);
  EXPECT_EQ(out.hits, -20);
  EXPECT_EQ(out.home_runs, -3);
  EXPECT_EQ(out.stolen_bases, -200);
  EXPECT_EQ(out.singles, -12);

  PlayerKey pitcher = test_key("Roe", "T", false);
  PitchStats pitch{};
  ASSERT_EQ(pitchstat(&pitcher, 3, 5, &pitch), 1);
  EXPECT_EQ(pitch.outs, -60);
  EXPECT_EQ(pitch.wins, -250);
}

TEST_F(QueriesTest, CountsAreSixteenBitValues) {
  PlayerStatNode* big = add("Big", "B", true);
  // 40000 does not fit a signed 16-bit count and comes out as -25536; the cast to unsigned brings
  // it back. Over the range 1 to 2, 100 - 40000 wraps to 25636 and 65535 - 1 wraps to -2.
  set_bat(big, 1, "KC", {40000, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  set_bat(big, 2, "KC", {100, 65535, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  PlayerKey key = test_key("Big", "B", true);
  BatStats out{};
  ASSERT_EQ(batstat(&key, 0, 1, &out), 1);
  EXPECT_EQ(static_cast<uint16_t>(out.at_bats), 40000);
  ASSERT_EQ(batstat(&key, 1, 2, &out), 1);
  EXPECT_EQ(out.at_bats, static_cast<int16_t>(100 - 40000 + 65536));
  EXPECT_EQ(out.hits, static_cast<int16_t>(65534));
}

TEST_F(QueriesTest, PitchingOverARange) {
  PlayerKey key = test_key("Roe", "T", false);
  PitchStats out{};
  ASSERT_EQ(pitchstat(&key, 0, 2, &out), 1);
  EXPECT_EQ(out, (PitchStats{45, 9, 7, 14, 2, 1, 3}));
  ASSERT_EQ(pitchstat(&key, 1, 3, &out), 1);
  // Record 1 is taken from record 3: 60 - 18 = 42 outs and 250 - 1 = 249 wins.
  EXPECT_EQ(out, (PitchStats{42, 8, 5, 15, 249, 1, 4}));
}

TEST_F(QueriesTest, QueriesSetTheKindOfTheKey) {
  PlayerStatNode* both = add("Doe", "J", false);
  set_pitch(both, 1, "KC", {9, 1, 0, 0, 0, 0, 0});
  // The key starts as a pitcher's. Each of the two queries writes its own kind into the caller's
  // key before the lookup, so one key serves both, but the caller must not count on is_batter
  // staying as it was.
  PlayerKey key = test_key("doe", "j", false);
  BatStats bat{};
  ASSERT_EQ(batstat(&key, 0, 2, &bat), 1);
  EXPECT_EQ(key.is_batter, 1);
  EXPECT_EQ(bat.at_bats, 30);
  PitchStats pitch{};
  ASSERT_EQ(pitchstat(&key, 0, 1, &pitch), 1);
  EXPECT_EQ(key.is_batter, 0);
  EXPECT_EQ(pitch.outs, 9);
}

TEST_F(QueriesTest, NothingDeclaredYetGivesZeroQuietly) {
  PlayerKey key = test_key("Doe", "J", true);
  BatStats bat;
  // The fill pattern makes any write to the result visible. When the range ends at interval 0 the
  // queries return 0 without a message and leave the caller's structure untouched, so it must not
  // be used then.
  std::memset(&bat, 0x5A, sizeof bat);
  PitchStats pitch;
  std::memset(&pitch, 0x5A, sizeof pitch);
  std::string err = messages_of([&] {
    EXPECT_EQ(batstat(&key, 0, 0, &bat), 0);
    PlayerKey pitcher = test_key("Roe", "T", false);
    EXPECT_EQ(pitchstat(&pitcher, 0, 0, &pitch), 0);
  });
  EXPECT_EQ(err, "");
  const auto* bat_bytes = reinterpret_cast<const unsigned char*>(&bat);
  for (std::size_t i = 0; i < sizeof bat; ++i) EXPECT_EQ(bat_bytes[i], 0x5A);
  const auto* pitch_bytes = reinterpret_cast<const unsigned char*>(&pitch);
  for (std::size_t i = 0; i < sizeof pitch; ++i) EXPECT_EQ(pitch_bytes[i], 0x5A);
}

TEST_F(QueriesTest, RangeOutsideTheDatabaseIsReported) {
  struct Case {
    int16_t from, to;
    bool ok;
  };
  // The third case ends at 0 like the quiet one above but is still reported, so the bounds are
  // checked first. In the last case interval 30 is the highest allowed and has no record for
  // either player, yet the queries succeed.
  const Case cases[] = {{-1, 3, false}, {0, 31, false}, {-1, 0, false}, {0, 30, true}};
  for (const Case& c : cases) {
    PlayerKey batter = test_key("Doe", "J", true);
    PlayerKey pitcher = test_key("Roe", "T", false);
    BatStats bat{};
    PitchStats pitch{};
    // Starting from -1 keeps a result that was not set apart from both answers, 0 and 1.
    int16_t bat_result = -1, pitch_result = -1;
    std::string err = messages_of([&] {
      bat_result = batstat(&batter, c.from, c.to, &bat);
      pitch_result = pitchstat(&pitcher, c.from, c.to, &pitch);
    });
    EXPECT_EQ(bat_result, c.ok ? 1 : 0) << c.from << ".." << c.to;
    EXPECT_EQ(pitch_result, c.ok ? 1 : 0) << c.from << ".." << c.to;
    EXPECT_EQ(err, c.ok ? std::string()
                        : std::string(kPrefix) + "pdb_batstat(): invalid interval range. \n" +
                              kPrefix + "pdb_pitchstat(): invalid interval range. \n")
        << c.from << ".." << c.to;
  }
}

TEST_F(QueriesTest, AbsentPlayerIsReportedWithItsKey) {
  // Both keys carry the opposite kind, and Doe exists as a batter only. The wording follows the
  // query that was called, not the flag in the key, while names and team are printed as the key
  // gives them.
  PlayerKey batter = test_key("Smith", "Al", false, "TOR");
  PlayerKey pitcher = test_key("Doe", "J", true, "KC");
  BatStats bat{};
  PitchStats pitch{};
  std::string err = messages_of([&] {
    EXPECT_EQ(batstat(&batter, 0, 3, &bat), 0);
    EXPECT_EQ(pitchstat(&pitcher, 0, 3, &pitch), 0);
  });
  EXPECT_EQ(err, std::string(kPrefix) + "No such batter:   Smith, Al (TOR)\n" + kPrefix +
                     "No such pitcher:  Doe, J (KC)\n");
}

TEST_F(QueriesTest, NameGivesTheCreatingTeamOrTheIntervalsTeam) {
  PlayerKey key = test_key("DOE", "j", true);
  PlayerKey out;
  // The pattern and the 7 in is_batter show what the call writes: names and team are filled in
  // with the stored spelling, "Doe" for "DOE", and the kind keeps its old value.
  std::memset(&out, 0x5A, sizeof out);
  out.is_batter = 7;
  ASSERT_EQ(name(&key, 0, &out), 1);
  EXPECT_STREQ(out.last, "Doe");
  EXPECT_STREQ(out.first, "J");
  EXPECT_STREQ(out.team_code, "KC");
  EXPECT_EQ(out.is_batter, 7);

  // From interval 1 on, the team is the one in that interval's record. Intervals 4 and 30 were not
  // filled, so the call succeeds with an empty team and does not fall back to KC.
  ASSERT_EQ(name(&key, 3, &out), 1);
  EXPECT_STREQ(out.team_code, "NYY");
  ASSERT_EQ(name(&key, 4, &out), 1);
  EXPECT_STREQ(out.team_code, "");
  ASSERT_EQ(name(&key, 30, &out), 1);
  EXPECT_STREQ(out.team_code, "");

  add("Moe", "K", true);  // made by a roster command: no team
  // The BOS in the key is not copied to the result; the team comes from the player's record, which
  // has none.
  PlayerKey moe = test_key("Moe", "K", true, "BOS");
  ASSERT_EQ(name(&moe, 0, &out), 1);
  EXPECT_STREQ(out.team_code, "");
}

TEST_F(QueriesTest, NameUsesTheKeyAsGiven) {
  // Unlike the statistics queries, pdb_name leaves the kind alone, so Doe is looked up as a
  // pitcher and not found. That failure is silent, and only the two intervals out of bounds give a
  // message.
  PlayerKey wrong_kind = test_key("Doe", "J", false);
  PlayerKey out{};
  std::string err = messages_of([&] {
    EXPECT_EQ(name(&wrong_kind, 1, &out), 0);
    EXPECT_EQ(name(&wrong_kind, -1, &out), 0);
    EXPECT_EQ(name(&wrong_kind, 31, &out), 0);
  });
  EXPECT_EQ(err, std::string(kPrefix) + "pdb_name(): invalid interval. \n" + kPrefix +
                     "pdb_name(): invalid interval. \n");
  EXPECT_EQ(wrong_kind.is_batter, 0);
}

// The queries of a player looked up beforehand answer as those that look him up: the same
// result, figures and messages, for players present and absent and ranges in and out of bounds.
TEST_F(QueriesTest, FoundPlayerAnswersAsTheKeyedQueries) {
  struct Case {
    const char* last;
    const char* first;
    int16_t from, to;
  };
  const Case cases[] = {{"Doe", "J", 0, 3},  {"doe", "j", 1, 2},    {"Roe", "T", 0, 2},
                        {"Roe", "T", 2, 3},  {"Smith", "Al", 0, 3}, {"Doe", "J", 0, 0},
                        {"Doe", "J", -1, 3}, {"Roe", "T", 0, 31},   {"Smith", "Al", -1, 0}};
  for (const Case& c : cases) {
    for (bool batter : {true, false}) {
      PlayerKey key = test_key(c.last, c.first, batter, "TOR");
      // The statistics queries overwrite the kind, so they work on a copy. pdb_name and the lookup
      // for the team need the key as the loop made it.
      PlayerKey kind = key;
      // Both sides start as zeros because a failed query leaves its result alone; without that the
      // memcmp below would compare leftover bytes.
      BatStats bat{}, found_bat{};
      PitchStats pitch{}, found_pitch{};
      PlayerKey named{};
      std::string found_team;
      int16_t results[3], found[3];
      std::string keyed = messages_of([&] {
        results[0] = batstat(&kind, c.from, c.to, &bat);
        results[1] = pitchstat(&kind, c.from, c.to, &pitch);
        results[2] = name(&key, c.to, &named);
      });
      std::string looked_up = messages_of([&] {
        PlayerKey as_batter = key, as_pitcher = key;
        as_batter.is_batter = 1;
        as_pitcher.is_batter = 0;
        // The lookup gives null for an absent player, and the query takes it as it is. The key is
        // passed along for the message that names him.
        found[0] =
            pdb_found_batstat(db(), db().find(as_batter), &key, c.from, c.to, &found_bat, &diag());
        found[1] = pdb_found_pitchstat(db(), db().find(as_pitcher), &key, c.from, c.to,
                                       &found_pitch, &diag());
        const char* team = pdb_found_team(db(), db().find(key), c.to, &diag());
        found[2] = team != nullptr ? 1 : 0;
        // When the query fails, found_team stays empty, as does the team in named, so one
        // comparison covers success and failure.
        if (team != nullptr) found_team = team;
      });
      std::string where = std::string(c.last) + (batter ? " as batter " : " as pitcher ") +
                          std::to_string(c.from) + ".." + std::to_string(c.to);
      EXPECT_EQ(looked_up, keyed) << where;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(found[i], results[i]) << where << " query " << i;
      EXPECT_EQ(std::memcmp(&found_bat, &bat, sizeof bat), 0) << where;
      EXPECT_EQ(std::memcmp(&found_pitch, &pitch, sizeof pitch), 0) << where;
      EXPECT_EQ(found_team, named.team_code) << where;
    }
  }
}

// Without diagnostics the queries fail the same way and write nothing.
TEST_F(QueriesTest, NullDiagnosticsFailSilently) {
  PlayerKey batter = test_key("Doe", "J", true);
  PlayerKey absent = test_key("Smith", "Al", true);
  PlayerKey out{};
  BatStats bat{};
  PitchStats pitch{};
  std::string err = messages_of([&] {
    EXPECT_EQ(pdb_batstat(db(), &batter, -1, 3, &bat, nullptr), 0);
    // The batter's key does no harm here, since the range ending at 31 already makes the query
    // fail.
    EXPECT_EQ(pdb_pitchstat(db(), &batter, 0, 31, &pitch, nullptr), 0);
    EXPECT_EQ(pdb_batstat(db(), &absent, 0, 3, &bat, nullptr), 0);
    EXPECT_EQ(pdb_pitchstat(db(), &absent, 0, 3, &pitch, nullptr), 0);
    EXPECT_EQ(pdb_name(db(), &batter, 31, &out, nullptr), 0);
  });
  EXPECT_EQ(err, "");
  // The same database answers once the query is valid.
  ASSERT_EQ(pdb_batstat(db(), &batter, 0, 3, &bat, nullptr), 1);
  EXPECT_EQ(bat.at_bats, 62);
}

// The rates read only the fields set by these two helpers; the others stay 0.
TEST(RatesTest, Rates) {
  auto bat = [](int16_t at_bats, int16_t hits) {
    BatStats b{};
    b.at_bats = at_bats;
    b.hits = hits;
    return b;
  };
  auto pitch = [](int16_t outs, int16_t earned_runs, int16_t walks, int16_t hits) {
    PitchStats p{};
    p.outs = outs;
    p.earned_runs = earned_runs;
    p.walks = walks;
    p.hits = hits;
    return p;
  };
  EXPECT_DOUBLE_EQ(pdb_avg(bat(10, 3)), 0.3);
  EXPECT_DOUBLE_EQ(pdb_avg(bat(3, 1)), 1.0 / 3.0);
  // Without at bats the average is 0 even when hits are given, so there is no division by zero.
  EXPECT_EQ(pdb_avg(bat(0, 0)), 0.0);
  EXPECT_EQ(pdb_avg(bat(0, 5)), 0.0);

  EXPECT_DOUBLE_EQ(pdb_era(pitch(27, 9, 0, 0)), 9.0);
  // The rate is earned runs per 27 outs: 3 * 27 / 20 = 4.05.
  EXPECT_DOUBLE_EQ(pdb_era(pitch(20, 3, 0, 0)), 81.0 / 20.0);
  // With no outs the result is 999 if there are earned runs and 0 if there are none; walks and
  // hits do not matter here.
  EXPECT_EQ(pdb_era(pitch(0, 1, 0, 0)), 999.0);
  EXPECT_EQ(pdb_era(pitch(0, 0, 5, 5)), 0.0);

  // This is walks and hits per three outs: (2 + 4) * 3 / 9 = 2. Without outs it is 999 as soon as
  // there is one walk or hit, and earned runs are ignored.
  EXPECT_DOUBLE_EQ(pdb_ratio(pitch(9, 0, 2, 4)), 2.0);
  EXPECT_DOUBLE_EQ(pdb_ratio(pitch(7, 0, 1, 1)), 6.0 / 7.0);
  EXPECT_EQ(pdb_ratio(pitch(0, 3, 1, 0)), 999.0);
  EXPECT_EQ(pdb_ratio(pitch(0, 3, 0, 0)), 0.0);
  // The sum of walks and hits is a 16-bit value.
  EXPECT_DOUBLE_EQ(pdb_ratio(pitch(3, 0, 30000, 30000)), -5536.0);
}

}  // namespace
