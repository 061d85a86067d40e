// The season's end: once its last week is read the pages show the final standings, no points
// within reach and no week after the last; a week earlier they show the standings of the year to
// date, what is within reach and the week the moves count from.
#include "site_test_support.h"

namespace {

// league_with_late_team's five weeks, with figures within reach in the last and moves after
// weeks 4 and 5, in a season of `season_weeks` weeks.
SiteModel five_weeks_of(int season_weeks) {
  SiteModel model = league_with_late_team();
  model.season_weeks = season_weeks;
  SiteReach reach;
  reach.value = 0.27;
  reach.ahead = 0.28;
  reach.ahead_teams = {1};
  reach.need = 3;
  reach.gain_points = 1.0;
  model.standings[4].reach.assign(model.teams.size(), {});
  for (auto& team : model.standings[4].reach) team.fill(reach);
  model.moves = {{4, 0, SiteMoveKind::kAdd, "Doe J", "C", "", ""},
                 {5, 1, SiteMoveKind::kRelease, "Roe T", "OF", "", ""}};
  return model;
}

TEST(FinalStandings, TheSeasonsLastWeekReadMakesThePagesFinal) {
  for (const bool final : {true, false}) {
    SCOPED_TRACE(final ? "the season's last week" : "a week before the last");
    const WrittenSite site(five_weeks_of(final ? 5 : 6));
    ASSERT_TRUE(site.written()) << site.error();
    const std::string index = site.read("index.html");
    const std::string last = site.read("week-5.html");
    const std::string team = site.read("teams/A.html");
    const std::string moves = site.read("moves.html");
    const std::string year_heading =
        final ? "<h2>Final standings</h2>" : "<h2>Standings, year to date</h2>";
    EXPECT_NE(index.find("<section id=\"year\">\n" + year_heading), std::string::npos);
    EXPECT_NE(last.find("<section id=\"year\">\n" + year_heading), std::string::npos);
    EXPECT_NE(site.read("week-4.html").find("<h2>Standings, year to date</h2>"), std::string::npos);
    EXPECT_EQ(index.find("<title>Final standings") != std::string::npos, final);
    EXPECT_EQ(index.find("<p class=\"as-of\">Final standings: the season ended with week 5 "
                         "(05/05).</p>") != std::string::npos,
              final);
    EXPECT_EQ(last.find("The season's last week: the final standings") != std::string::npos, final);
    EXPECT_EQ(site.read("week-4.html").find("An earlier week; the final standings are on") !=
                  std::string::npos,
              final);
    // Nothing left to gain once the season is over.
    EXPECT_EQ(index.find("<h2>Points within reach</h2>") == std::string::npos, final);
    EXPECT_EQ(team.find("<h2>Where the points are</h2>") == std::string::npos, final);
    EXPECT_EQ(
        team.find("<p class=\"headline\">Final standings: total <strong>") != std::string::npos,
        final);
    EXPECT_EQ(team.find("<caption>Final standings after week 5, among 4 teams</caption>") !=
                  std::string::npos,
              final);
    // The moves after the last week count from no week; those before it from the next.
    EXPECT_NE(moves.find("<h2>After week 4 (05/04), from week 5 on</h2>"), std::string::npos);
    EXPECT_NE(moves.find(final ? "<h2>After week 5 (05/05)</h2>"
                               : "<h2>After week 5 (05/05), from week 6 on</h2>"),
              std::string::npos);
    if (final) {
      for (const std::string& page : {index, last, team, moves}) {
        EXPECT_EQ(page.find("week 6"), std::string::npos);
      }
    }
  }
}

}  // namespace
