// Every player of a season for his page, from a league read in through the real command
// handlers: his season to date in the weeks it changed, his stints with the fantasy teams and
// what each team counts of him, and the key every page links him by.
#include "site/model/player_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "reports/standings_data.h"
#include "site/model/season_model.h"
#include "tests/unit/test_support.h"

void PrintTo(const SiteSeasonLine& line, std::ostream* os) {
  *os << "week " << line.week << ":";
  for (int16_t count : line.counts) *os << ' ' << count;
}

bool operator==(const SiteSeasonLine& a, const SiteSeasonLine& b) {
  return a.week == b.week && a.counts == b.counts;
}

namespace {

using testing_support::LeagueTest;
using testing_support::write_temp_file;

// Three weeks of Detroit's players; Adams plays for Boston in week 3, Baker and Nash do not play
// in the weeks their totals stay the same.
const char* const kWeek1 =
    "From the Elias\n"
    "Detroit Tigers\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Adams A 10 3 0 0 1 0 2 0 0\n"
    "Baker B 8 2 0 0 0 0 1 0 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Moore M 6.0 2 1 5 1 0 0\n"
    "Nash N 1.0 0 0 1 0 0 1\n"
    "\n";
const char* const kWeek2 =
    "From the Elias\n"
    "Detroit Tigers\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Adams A 20 6 0 0 1 0 4 1 0\n"
    "Baker B 8 2 0 0 0 0 1 0 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Moore M 12.2 4 3 10 2 1 0\n"
    "Nash N 2.0 1 1 2 0 0 2\n"
    "\n";
const char* const kWeek3 =
    "From the Elias\n"
    "Detroit Tigers\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Baker B 12 3 0 0 0 0 1 0 0\n"
    "\n"
    "PITCHERS INN ER BB H W L SV\n"
    "Moore M 15.0 5 3 12 2 1 1\n"
    "Nash N 2.0 1 1 2 0 0 2\n"
    "\n"
    "From the Elias\n"
    "Boston Red Sox\n"
    "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
    "Adams A 30 10 0 0 2 0 5 1 0\n"
    "\n";

// Two teams over three weeks. The draft: Adams to TIG's OF, Moore to SOX. After week 1 TIG
// moves Adams to U and claims Nash by his last name alone; after week 2 TIG releases Adams, SOX
// claims him and reserves Moore; after week 3 TIG claims Ghost, whom no weekly file names.
// Baker is never rostered.
class PlayerHistoryTest : public LeagueTest {
 protected:
  void SetUp() override {
    const std::string week1 = write_temp_file("history1.sta", kWeek1);
    const std::string week2 = write_temp_file("history2.sta", kWeek2);
    const std::string week3 = write_temp_file("history3.sta", kWeek3);
    for (const std::string& line : {
             std::string("team TIG Tigers"),
             std::string("team SOX Sox"),
             std::string("slot OF OF"),
             std::string("slot U C 1B 2B 3B SS OF DH"),
             std::string("slot P P"),
             std::string("add TIG ADAMS A OF 25 a Al Adams"),
             std::string("add SOX MOORE M P 40 b Mo Moore"),
             "= 04/14 " + week1,
             std::string("move TIG ADAMS A U"),
             std::string("claim TIG NASH \"\" P Ned Nash"),
             "= 04/21 " + week2,
             std::string("release TIG ADAMS A"),
             std::string("claim SOX ADAMS A OF Al Adams"),
             std::string("reserve SOX MOORE M"),
             "= 04/28 " + week3,
             std::string("claim TIG GHOST G OF Gus Ghost"),
         }) {
      messages_of([&] { ASSERT_EQ(call_command(line), 1) << line; });
    }
    players_ = season_players(season());
  }

  const SitePlayer& player(const std::string& key) {
    for (const SitePlayer& player : players_) {
      if (player.page_key == key) return player;
    }
    ADD_FAILURE() << "no player " << key;
    static const SitePlayer none;
    return none;
  }

  std::vector<SitePlayer> players_;
};

// The moves of a stint as "week kind slot [to]" texts.
std::vector<std::string> moves_of(const SiteStint& stint) {
  static const char* const kKinds[] = {"add",     "claim",    "release", "waivers",
                                       "reserve", "activate", "move"};
  std::vector<std::string> texts;
  for (const SiteMove& move : stint.moves) {
    std::string text =
        std::to_string(move.week) + " " + kKinds[static_cast<int>(move.kind)] + " " + move.slot;
    if (!move.to_slot.empty()) text += " " + move.to_slot;
    texts.push_back(text);
  }
  return texts;
}

std::vector<int> batting(const SiteBatting& bat) {
  return {bat.at_bats, bat.hits, bat.home_runs, bat.rbi, bat.stolen_bases};
}

std::vector<int> pitching(const SitePitching& pitch) {
  return {pitch.outs, pitch.wins, pitch.saves, pitch.earned_runs, pitch.walks, pitch.hits};
}

TEST_F(PlayerHistoryTest, EveryRecordAndEveryUnrecordedEntryIsAPlayerInNameOrder) {
  std::vector<std::string> keys, names;
  for (const SitePlayer& player : players_) {
    keys.push_back(player.page_key);
    names.push_back(player.name);
  }
  // The rosters' names made the records of Adams and Moore, the weekly files those of Baker and
  // Nash; Ghost, whom no record has, goes in among them by his last name, named as his entry.
  EXPECT_EQ(keys, std::vector<std::string>(
                      {"b-adams-a", "b-baker-b", "b-ghost-g", "p-moore-m", "p-nash-n"}));
  EXPECT_EQ(names,
            std::vector<std::string>({"A. ADAMS", "B. Baker", "Gus Ghost", "M. MOORE", "N. Nash"}));
  EXPECT_EQ(player("b-adams-a").mlb_team, "BOS");  // his club of the latest week
  EXPECT_EQ(player("p-moore-m").positions, "P");
  EXPECT_EQ(player("b-baker-b").availability, SiteAvailability::kFree);
  EXPECT_EQ(player("b-adams-a").availability, SiteAvailability::kRostered);
  EXPECT_EQ(player("b-ghost-g").availability, SiteAvailability::kRostered);
}

TEST_F(PlayerHistoryTest, TheSeasonToDateIsKeptForTheWeeksItChangedIn) {
  using Lines = std::vector<SiteSeasonLine>;
  // Batters: AB H HR RBI SB; pitchers: outs W Sv ER BB H.
  EXPECT_EQ(player("b-adams-a").season,
            (Lines{{1, {10, 3, 1, 2, 0, 0}}, {2, {20, 6, 1, 4, 1, 0}}, {3, {30, 10, 2, 5, 1, 0}}}));
  EXPECT_EQ(player("b-baker-b").season, (Lines{{1, {8, 2, 0, 1, 0, 0}}, {3, {12, 3, 0, 1, 0, 0}}}));
  EXPECT_EQ(
      player("p-moore-m").season,
      (Lines{{1, {18, 1, 0, 2, 1, 5}}, {2, {38, 2, 0, 4, 3, 10}}, {3, {45, 2, 1, 5, 3, 12}}}));
  EXPECT_EQ(player("p-nash-n").season, (Lines{{1, {3, 0, 1, 0, 0, 1}}, {2, {6, 0, 2, 1, 1, 2}}}));
  EXPECT_TRUE(player("b-ghost-g").season.empty());
}

TEST_F(PlayerHistoryTest, EachStintHoldsItsTermsWeeksMovesAndWhatTheTeamCounts) {
  const std::vector<SiteStint>& adams = player("b-adams-a").stints;
  ASSERT_EQ(adams.size(), 2u);
  // TIG: drafted to OF, moved to U after week 1, released after week 2; weeks 1 and 2 count.
  EXPECT_EQ(adams[0].team, 0);
  EXPECT_EQ(adams[0].slot, "U");
  EXPECT_EQ(adams[0].from_week, 1);
  EXPECT_EQ(adams[0].to_week, 2);
  EXPECT_EQ(adams[0].state, SiteStintState::kReleased);
  EXPECT_EQ(adams[0].salary, "$2.50");
  EXPECT_EQ(adams[0].contract, "A");
  EXPECT_EQ(moves_of(adams[0]),
            std::vector<std::string>({"0 add OF", "1 move OF U", "2 release U"}));
  EXPECT_EQ(batting(adams[0].bat), std::vector<int>({20, 6, 1, 4, 1}));
  EXPECT_DOUBLE_EQ(adams[0].bat.average, 0.3);
  // SOX: claimed after week 2 at a claim's terms; week 3 counts (week 3's totals less week 2's).
  EXPECT_EQ(adams[1].team, 1);
  EXPECT_EQ(adams[1].slot, "OF");
  EXPECT_EQ(adams[1].from_week, 3);
  EXPECT_EQ(adams[1].to_week, 3);
  EXPECT_EQ(adams[1].state, SiteStintState::kActive);
  EXPECT_EQ(adams[1].salary, "$1.00");
  EXPECT_EQ(moves_of(adams[1]), std::vector<std::string>({"2 claim OF"}));
  EXPECT_EQ(batting(adams[1].bat), std::vector<int>({10, 4, 1, 1, 0}));

  // Reserved after week 2: his stint ended then, and weeks 1 and 2 count.
  const std::vector<SiteStint>& moore = player("p-moore-m").stints;
  ASSERT_EQ(moore.size(), 1u);
  EXPECT_EQ(moore[0].state, SiteStintState::kReserved);
  EXPECT_EQ(moore[0].to_week, 2);
  EXPECT_EQ(moore[0].contract, "B");
  EXPECT_TRUE(moore[0].pitcher);
  EXPECT_EQ(moves_of(moore[0]), std::vector<std::string>({"0 add P", "2 reserve P"}));
  EXPECT_EQ(pitching(moore[0].pitch), std::vector<int>({38, 2, 0, 4, 3, 10}));
  EXPECT_DOUBLE_EQ(moore[0].pitch.era, 4.0 * 27 / 38);
  EXPECT_DOUBLE_EQ(moore[0].pitch.ratio, 13.0 * 3 / 38);

  // Claimed by his last name alone after week 1: the Nash of the weekly files; weeks 2 and 3.
  const std::vector<SiteStint>& nash = player("p-nash-n").stints;
  ASSERT_EQ(nash.size(), 1u);
  EXPECT_EQ(nash[0].from_week, 2);
  EXPECT_EQ(nash[0].to_week, 3);
  EXPECT_EQ(pitching(nash[0].pitch), std::vector<int>({3, 0, 1, 1, 1, 1}));

  // Claimed after the current week: his stint has no week yet.
  const std::vector<SiteStint>& ghost = player("b-ghost-g").stints;
  ASSERT_EQ(ghost.size(), 1u);
  EXPECT_EQ(ghost[0].from_week, 4);
  EXPECT_EQ(ghost[0].to_week, 3);
  EXPECT_EQ(batting(ghost[0].bat), std::vector<int>({0, 0, 0, 0, 0}));
  EXPECT_TRUE(player("b-baker-b").stints.empty());
}

TEST_F(PlayerHistoryTest, WhatTheStintsGiveATeamAddsUpToItsStandingsTotals) {
  const Standings standings = compute_standings(season(), 3, nullptr);
  ASSERT_EQ(standings.teams.size(), 2u);
  for (int team = 0; team < 2; ++team) {
    SiteBatting bat;
    SitePitching pitch;
    for (const SitePlayer& player : players_) {
      for (const SiteStint& stint : player.stints) {
        if (stint.team != team) continue;
        bat.at_bats += stint.bat.at_bats;
        bat.hits += stint.bat.hits;
        bat.home_runs += stint.bat.home_runs;
        bat.rbi += stint.bat.rbi;
        bat.stolen_bases += stint.bat.stolen_bases;
        pitch.outs += stint.pitch.outs;
        pitch.wins += stint.pitch.wins;
        pitch.saves += stint.pitch.saves;
        pitch.earned_runs += stint.pitch.earned_runs;
        pitch.walks += stint.pitch.walks;
        pitch.hits += stint.pitch.hits;
      }
    }
    const TeamTotals& totals = standings.totals[static_cast<size_t>(team)];
    EXPECT_EQ(batting(bat), (std::vector<int>{totals.bat_year.at_bats, totals.bat_year.hits,
                                              totals.bat_year.home_runs, totals.bat_year.rbi,
                                              totals.bat_year.stolen_bases}))
        << team;
    EXPECT_EQ(pitching(pitch),
              (std::vector<int>{totals.pitch_year.outs, totals.pitch_year.wins,
                                totals.pitch_year.saves, totals.pitch_year.earned_runs,
                                totals.pitch_year.walks, totals.pitch_year.hits}))
        << team;
  }
}

TEST_F(PlayerHistoryTest, PartsOnThreadsOfTheirOwnGiveTheSamePlayers) {
  // More parts than players of a kind, each on a thread of its own.
  SeasonPlayers parts(season(), 4);
  std::vector<std::thread> threads;
  for (std::size_t part = 0; part < 4; ++part)
    threads.emplace_back([&, part] { parts.fill(part); });
  for (std::thread& thread : threads) thread.join();
  const std::vector<SitePlayer> players = parts.take();
  ASSERT_EQ(players.size(), players_.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    EXPECT_EQ(players[i].page_key, players_[i].page_key);
    EXPECT_EQ(players[i].season, players_[i].season) << players[i].page_key;
    EXPECT_EQ(players[i].stints.size(), players_[i].stints.size()) << players[i].page_key;
  }
}

TEST_F(PlayerHistoryTest, EveryPageOfTheModelKeysAPlayerAsHisPageDoes) {
  const SiteModel model = season_model(season());
  EXPECT_EQ(model.players.size(), players_.size());
  std::vector<std::string> linked;
  for (const SiteTeam& team : model.teams) {
    for (const auto* lines : {&team.roster, &team.reserve, &team.departed}) {
      for (const SiteRosterLine& line : *lines) linked.push_back(line.page_key + " " + line.player);
    }
  }
  // TIG: Nash (claimed by his last name) on the roster and Adams gone (Ghost shows from week 4,
  // in the moves alone until then); SOX: Adams on the roster, Moore reserved. Each is named by
  // his record, as his page is.
  std::sort(linked.begin(), linked.end());
  EXPECT_EQ(linked, std::vector<std::string>({"b-adams-a A. ADAMS", "b-adams-a A. ADAMS",
                                              "p-moore-m M. MOORE", "p-nash-n N. Nash"}));
  for (const SiteMove& move : model.moves) {
    EXPECT_TRUE(std::any_of(model.players.begin(), model.players.end(), [&](const SitePlayer& p) {
      return p.page_key == move.page_key;
    })) << move.page_key;
  }
}

}  // namespace
