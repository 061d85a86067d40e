// The pages: what index.html, the team pages, free-agents.html and moves.html show, how they show
// a team that joins during the season, that the site needs nothing from outside its folder, and
// the models write_site refuses.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>

#include "generated_model.h"
#include "site_test_support.h"

namespace {

// Builds small league models, writes each one out as a site and checks the text and files that
// result. Models come from league_with, league_with_late_team or generated_model, and some are
// then changed by hand. WrittenSite runs the writer, and a test that reads pages asserts written()
// first, so a failed run shows its error instead of missing text. between cuts a page down to one
// section and row_with to one row, because the same names and numbers turn up in several tables.
// Some WriteSite tests call write_site_to directly, to pass it a disk that refuses a name or a
// callback that interrupts it.
TEST(IndexPage, ShowsTheCurrentWeekAndEachTeamsChangeOfPlace) {
  // Week 1 is a tie at 5, so the changes must come from week 2 alone: there A, B, C stand 1, 2, 3,
  // and in week 3 they stand 3, 2, 1. That gives Cee up 2, Bee unchanged and Ay down 2.
  const SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}, {"C", "Cee"}},
                                      {{5, 5, 5}, {30, 20, 10}, {15, 25, 40}});
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string index = site.read("index.html");
  EXPECT_NE(index.find("As of week 3 (05/03)"), std::string::npos);
  const std::string year = between(index, "id=\"year\"", "id=\"week\"");
  // The arrow and the digit are separate literals because a hex escape takes in every hex digit
  // that follows it: written together, \xB2 and 2 would be read as one escape too large for a
  // char. The dash below needs no split, since < is not a hex digit.
  EXPECT_NE(row_with(year, ">Cee<")
                .find("\xE2\x96\xB2"
                      "2</td>"),
            std::string::npos);                                                     // up 2
  EXPECT_NE(row_with(year, ">Bee<").find("\xE2\x80\x93</td>"), std::string::npos);  // same
  EXPECT_NE(row_with(year, ">Ay<")
                .find("\xE2\x96\xBC"
                      "2</td>"),
            std::string::npos);  // down 2
  // Place first, by falling total.
  EXPECT_LT(year.find(">Cee<"), year.find(">Bee<"));
  EXPECT_LT(year.find(">Bee<"), year.find(">Ay<"));
  // Position 0 ties the place to the row's first cell; a 3 found further along would not count.
  EXPECT_EQ(row_with(year, ">Ay<").find("<tr><td>3</td>"), 0u);

  // With one week there is no earlier place to compare with. The searched text leaves the class's
  // quote open, so it would catch both "change" and "change new".
  const WrittenSite first_week(league_with({{"A", "Ay"}, {"B", "Bee"}}, {{5, 6}}));
  ASSERT_TRUE(first_week.written()) << first_week.error();
  EXPECT_EQ(first_week.read("index.html").find("class=\"change"), std::string::npos);
}

TEST(IndexPage, ATeamsFirstWeekHasNoChangeOfPlaceAndTheOthersMoveAmongThemselves) {
  const WrittenSite site(league_with_late_team(3));  // week 3, LATE's first
  ASSERT_TRUE(site.written()) << site.error();
  const std::string year = between(site.read("index.html"), "id=\"year\"", "id=\"week\"");
  const std::string late = row_with(year, ">Late<");
  // The new team gets its place and a cell of class "change new"; the loop below makes sure that
  // no arrow or dash stands anywhere in its row.
  EXPECT_EQ(late.find("<tr><td>2</td><td class=\"change new\""), 0u) << late;
  for (const char* arrow : {"\xE2\x96\xB2", "\xE2\x96\xBC", "\xE2\x80\x93"}) {
    EXPECT_EQ(late.find(arrow), std::string::npos) << late;
  }
  // Week 2 had B, A, C in places 1 to 3; LATE comes in second.
  const struct {
    // Places are compared as they stand in each week's table, newcomer included: Ay goes from 2 to
    // 3 and Cee from 3 to 4 because Late comes in above them, though their order among the old
    // teams is unchanged. Bee stays first and gets the dash.
    std::string name, change;
  } cases[] = {
      {">Bee<", "\xE2\x80\x93</td>"},
      {">Ay<",
       "\xE2\x96\xBC"
       "1</td>"},
      {">Cee<",
       "\xE2\x96\xBC"
       "1</td>"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(row_with(year, c.name).find(c.change), std::string::npos) << row_with(year, c.name);
  }
}

TEST(IndexPage, PlacesByWeekAreEmptyBeforeATeamJoins) {
  const WrittenSite site(league_with_late_team());
  ASSERT_TRUE(site.written()) << site.error();
  const std::string places = between(site.read("index.html"), "id=\"places\"", "</section>");
  const struct {
    // One cell per week, weeks 1 to 5. A week before the team's first is an empty cell rather than
    // a missing one, so the later places stay under their own weeks.
    std::string name, cells;
  } cases[] = {
      // In week 4 Bee and Late share second place.
      {">Late<", "<td></td><td></td><td>2</td><td>T2</td><td class=\"first\">1</td></tr>"},
      {">Ay<", "<td class=\"first\">1</td><td>2</td><td>3</td><td>4</td><td>4</td></tr>"},
      {">Bee<",
       "<td>2</td><td class=\"first\">1</td><td class=\"first\">1</td><td>T2</td><td>2</td></tr>"},
      {">Cee<", "<td>3</td><td>3</td><td>4</td><td class=\"first\">1</td><td>3</td></tr>"},
  };
  for (const auto& c : cases) {
    const std::string row = row_with(places, c.name);
    // Matching from the end of the row header to the end of the row fixes the number of cells as
    // well as their content; an extra or missing week would fail.
    EXPECT_TRUE(row.ends_with("</a></th>" + c.cells)) << row;
  }
}

TEST(IndexPage, ATeamYetToJoinIsInNoStandingsAndLastInThePlacesByWeek) {
  SiteModel model = league_with_late_team();
  // The model holds five weeks, so a first week of 6 puts LATE beyond the last one played.
  // teams[3] is LATE, the fourth team of the helper's league.
  model.teams[3].first_week = 6;
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string index = site.read("index.html");
  EXPECT_EQ(between(index, "id=\"year\"", "id=\"race\"").find(">Late<"), std::string::npos);
  const std::string places = between(index, "id=\"places\"", "</section>");
  const std::string late = row_with(places, ">Late<");
  EXPECT_TRUE(late.ends_with("</a></th><td></td><td></td><td></td><td></td><td></td></tr>"))
      << late;
  // The team without a place in the latest week sorts below the ranked ones. Ay, fourth in week 5
  // when LATE counts, moves up to third without it.
  for (const char* other : {">Ay<", ">Bee<", ">Cee<"}) {
    EXPECT_LT(places.find(other), places.find(">Late<")) << other;
  }
  // Week 5 among A, B and C alone.
  EXPECT_TRUE(row_with(places, ">Ay<").ends_with("<td>3</td></tr>")) << row_with(places, ">Ay<");
}

// The x coordinates of a polyline's points.
std::vector<std::string> xs_of(const std::string& points) {
  // The coordinates stay text, so two lines can be compared for exactly the same x without a
  // rounding tolerance. An empty points attribute gives an empty list.
  std::vector<std::string> xs;
  std::istringstream in(points);
  for (std::string point; in >> point;) xs.push_back(point.substr(0, point.find(',')));
  return xs;
}

TEST(RaceChart, ATeamsLineStartsAtItsFirstWeek) {
  const struct {
    // With five weeks played, a team has 6 minus its first week points: from week 3 on that is 3,
    // and from week 6 on none.
    int first_week;
    size_t points;
  } cases[] = {{1, 5}, {3, 3}, {5, 1}, {6, 0}};
  const std::regex line("<polyline data-team=\"([^\"]*)\"[^>]* points=\"([^\"]*)\"><title>");
  for (const auto& c : cases) {
    SiteModel model = league_with_late_team();
    model.teams[3].first_week = c.first_week;
    const WrittenSite site(model);
    ASSERT_TRUE(site.written()) << site.error();
    // The page is kept in a named string because the regex iterators point into it and need it
    // alive for the whole loop.
    const std::string index = site.read("index.html");
    std::map<std::string, std::vector<std::string>> xs;  // by team
    for (auto it = std::sregex_iterator(index.begin(), index.end(), line);
         it != std::sregex_iterator(); ++it) {
      xs[(*it)[1]] = xs_of((*it)[2]);
    }
    // Four lines are expected even when LATE has no point yet: its polyline is still there with an
    // empty points attribute, which the expression accepts. The next check, five points for A,
    // keeps the step back from the end of A's list below within its bounds.
    ASSERT_EQ(xs.size(), 4u) << "first week " << c.first_week;
    ASSERT_EQ(xs["A"].size(), 5u);
    // LATE's points stand above the last weeks of the others'.
    const std::vector<std::string> weeks_in(xs["A"].end() - static_cast<long>(c.points),
                                            xs["A"].end());
    // Equal x values show that LATE's first point stands at its own first week and is not shifted
    // to the left edge. With first week 3 its three points must share the x of A's weeks 3, 4 and
    // 5.
    EXPECT_EQ(xs["LATE"], weeks_in) << "first week " << c.first_week;
    // The markers are counted apart from the line, as they are elements of their own that could go
    // on showing weeks the line leaves out.
    EXPECT_EQ(count_of(between(index, "data-team=\"LATE\"", "</g>"), "class=\"pt\""), c.points)
        << "first week " << c.first_week;
  }
}

TEST(RaceChart, PointsCountOnlyTheTeamsOfTheirWeek) {
  const WrittenSite site(league_with_late_team());
  ASSERT_TRUE(site.written()) << site.error();
  const std::string index = site.read("index.html");
  // The closing < ends the number, so "place 1" cannot match a place of 10 or more. In week 3
  // LATE's 21.0 comes in just above A's 20.0 and pushes A to third, while the places of week 2 are
  // counted without LATE.
  for (const char* title :
       {"A, week 1 (05/01): 10.0 points, place 1<", "A, week 2 (05/02): 14.0 points, place 2<",
        "C, week 2 (05/02): 12.0 points, place 3<", "LATE, week 3 (05/03): 21.0 points, place 2<",
        "A, week 3 (05/03): 20.0 points, place 3<"}) {
    EXPECT_NE(index.find(title), std::string::npos) << title;
  }
  EXPECT_EQ(index.find("LATE, week 2"), std::string::npos);
  // LATE's 99 points of weeks 1 and 2 are no figure of the race: the value axis ends below them.
  const std::regex label("text-anchor=\"end\" dominant-baseline=\"middle\">(-?[0-9]+)</text>");
  // Starting at -1 makes the lower bound below fail if no axis label matches, so a changed label
  // format cannot pass unnoticed.
  double top = -1;
  for (auto it = std::sregex_iterator(index.begin(), index.end(), label);
       it != std::sregex_iterator(); ++it) {
    top = std::max(top, std::stod((*it)[1]));
  }
  // The axis has to reach at least 40 and stay under 99, the total LATE carries in the weeks
  // before it joined.
  EXPECT_GE(top, 40);
  EXPECT_LT(top, 99);
}

TEST(RaceChart, TheTimeAxisEndsAtTheLastWeekPlayed) {
  SiteModel model = league_with_late_team();
  // A season planned longer than the five weeks played; the axis must follow the weeks with
  // standings and not this number.
  model.season_weeks = 26;
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string axis = between(site.read("index.html"), "<g class=\"axis\">", "</g>");
  EXPECT_NE(axis.find("text-anchor=\"middle\">5</text>"), std::string::npos);
  EXPECT_EQ(axis.find("text-anchor=\"middle\">6</text>"), std::string::npos);
}

TEST(IndexPage, RaceChartHasALinePerTeamAndAPointPerWeek) {
  const SiteModel model = generated_model(6, 10, 7);
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string index = site.read("index.html");
  // The first group is the team's code, the second its points as "x,y" pairs parted by spaces.
  // Each pair has one comma, so counting commas counts points.
  const std::regex line("<polyline data-team=\"([^\"]*)\"[^>]* points=\"([^\"]*)\"><title>");
  size_t lines = 0;
  double top_y = 1e9;
  std::string top_team;
  for (auto it = std::sregex_iterator(index.begin(), index.end(), line);
       it != std::sregex_iterator(); ++it, ++lines) {
    const std::string points = (*it)[2];
    EXPECT_EQ(count_of(points, ","), 10u) << (*it)[1];
    // The last comma of the list belongs to the last point, so what follows it is the y of the
    // latest week.
    const double last_y = std::stod(points.substr(points.rfind(',') + 1));
    // SVG's y grows downwards, so the smallest value is the highest line. The comma operator puts
    // both assignments under the one if.
    if (last_y < top_y) top_y = last_y, top_team = (*it)[1];
  }
  EXPECT_EQ(lines, 6u);
  EXPECT_EQ(count_of(index, "<path class=\"pt\""), 60u);
  EXPECT_EQ(count_of(index, "</title></path>"), 60u);
  EXPECT_NE(index.find(">Week</text>"), std::string::npos);
  EXPECT_NE(index.find(">Total points</text>"), std::string::npos);
  EXPECT_EQ(count_of(between(index, "<ul class=\"legend\">", "</ul>"), "<li "), 6u);

  // The highest line's end is the leader's.
  const std::vector<SiteStandingRow>& last = model.standings.back().year;
  // The standings rows are in the order of model.teams and not by place, so the index of the
  // largest total also names the team. The page's drawing is thus checked against the model's own
  // figures.
  size_t leader = 0;
  for (size_t t = 1; t < last.size(); ++t) {
    if (last[t].total > last[leader].total) leader = t;
  }
  EXPECT_EQ(top_team, model.teams[leader].code);
}

TEST(TeamPage, HoldsItsListsTotalsAndCategoryPlacesByWeek) {
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{12, 12}, {12, 12}});
  // In a league of two, 2 points are a first place, 1 a second and 1.5 a tie. These points add up
  // to 12.5 and 11.5 while the totals stay at 12 each, so the tied Total row expected below comes
  // from the total and not from a sum of the categories.
  model.standings[1].year[0].points = {1.5, 2, 2, 1, 1, 1, 2, 2};
  model.standings[1].year[1].points = {1.5, 1, 1, 2, 2, 2, 1, 1};
  SiteTeam& team = model.teams[0];
  SiteRosterLine batter;
  batter.player = "Doe J";
  // At-bats, hits, home runs, RBI, steals, average: 36 / 120 = 0.3, which the page prints as
  // 0.300.
  batter.bat_year = {120, 36, 8, 30, 4, 0.3};
  batter.bat_week = {20, 5, 1, 3, 0, 0.25};
  SiteRosterLine pitcher;
  pitcher.player = "Roe T";
  pitcher.pitcher = true;
  // Outs, wins, saves, earned runs, walks, hits, ERA, Ratio. ERA is 12 * 27 / 100 = 3.24 and Ratio
  // (10 + 30) * 3 / 100 = 1.2. The 100 outs print as 33.1 innings: 33 full ones and one out.
  pitcher.pitch_year = {100, 3, 0, 12, 10, 30, 3.24, 1.2};
  SiteRosterLine reserved = batter;
  reserved.player = "Hurt H";
  reserved.status = "DL";
  SiteRosterLine gone = pitcher;
  gone.player = "Gone G";
  team.roster = {batter, pitcher};
  team.reserve = {reserved};
  team.departed = {gone};
  // Deliberately not the sum of the roster, whose one batter has 120 at-bats: the Totals row must
  // print the model's totals as given.
  team.bat_total_year = {987, 250, 40, 150, 20, 0.253};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string page = site.read("teams/A.html");

  const std::string roster = between(page, "id=\"roster\"", "</section>");
  // One unbroken run of cells checks their order too: the year's figures first, then the week's,
  // whose first cell has the class "split".
  EXPECT_NE(row_with(roster, ">Doe J<")
                .find("<td data-label=\"AB\">120</td><td data-label=\"H\">36</td><td "
                      "class=\"cat\" data-label=\"HR\">8</td><td class=\"cat\" "
                      "data-label=\"RBI\">30</td><td class=\"cat\" data-label=\"SB\">4</td><td "
                      "class=\"cat\" data-label=\"Avg\">0.300</td><td class=\"split\" "
                      "data-label=\"AB\">20</td>"),
            std::string::npos);
  EXPECT_NE(row_with(roster, ">Roe T<")
                .find("<td data-label=\"IP\">33.1</td><td class=\"cat\" data-label=\"W\">3</td>"),
            std::string::npos);
  EXPECT_NE(row_with(roster, ">Totals<")
                .find("<td data-label=\"AB\">987</td><td data-label=\"H\">250</td>"),
            std::string::npos);
  EXPECT_NE(between(page, "id=\"reserve\"", "</section>").find(">Hurt H<"), std::string::npos);
  EXPECT_NE(between(page, "id=\"departed\"", "</section>").find(">Gone G<"), std::string::npos);
  EXPECT_EQ(roster.find("Hurt H"), std::string::npos);

  // Week 2's column: first in HR, second in SB, tied first in Avg; overall tied first.
  const std::string places = between(page, "id=\"places\"", "</section>");
  // Ending the match with the row's close ties it to the last column, the latest week.
  EXPECT_NE(row_with(places, ">HR<").find("</td><td class=\"first\">1</td></tr>"),
            std::string::npos);
  EXPECT_NE(row_with(places, ">SB<").find("</td><td>2</td></tr>"), std::string::npos);
  EXPECT_NE(row_with(places, ">Avg<").find("</td><td class=\"first\">T1</td></tr>"),
            std::string::npos);
  EXPECT_NE(row_with(places, ">Total<").find("</td><td class=\"first\">T1</td></tr>"),
            std::string::npos);
}

// A week without at-bats has no Avg and one without outs no ERA or Ratio: a dash, where at-bats
// without a hit stay a real 0.000.
TEST(TeamPage, ShowsADashForARateWithoutAtBatsOrOutsOnItsLinesAndInTheStandings) {
  const std::string dash = "\xE2\x80\x94";
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{12, 12}});
  // One flag for the week and one for the year, each on a different team, so a page that mixed up
  // the two tables or the two kinds of rate would show it.
  model.standings[0].week[0].no_at_bats = true;
  model.standings[0].year[1].no_outs = true;
  SiteTeam& team = model.teams[0];
  SiteRosterLine idle;
  idle.player = "Idle I";
  // No hits in 40 at-bats is a true average of 0.000. His week is left at its defaults, and there
  // the page shows a dash.
  idle.bat_year = {40, 0, 0, 0, 0, 0.0};  // at-bats without a hit
  SiteRosterLine unused;
  unused.player = "Unused U";
  unused.pitcher = true;
  // 27 outs with 3 earned runs, 2 walks and 7 hits: ERA 3 * 27 / 27 = 3.0 and Ratio 9 * 3 / 27 =
  // 1.0.
  unused.pitch_year = {27, 1, 0, 3, 2, 7, 3.0, 1.0};
  team.roster = {idle, unused};
  // Only the pitching total is filled in; the batting total keeps its defaults, so the Totals row
  // expects a dash for Avg in both the year and the week.
  team.pitch_total_year = unused.pitch_year;
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();

  const std::string roster = between(site.read("teams/A.html"), "id=\"roster\"", "</section>");
  const struct {
    std::string row, label, year, week;
  } cases[] = {
      {">Idle I<", "Avg", "0.000", dash},     {">Unused U<", "ERA", "3.000", dash},
      {">Unused U<", "Ratio", "1.000", dash}, {">Totals<", "Avg", dash, dash},
      {">Totals<", "ERA", "3.000", dash},
  };
  for (const auto& c : cases) {
    // Batters and pitchers each have a Totals row, so the table is chosen by the label before the
    // row is looked up.
    const std::string row =
        row_with(between(roster, c.label == "Avg" ? "batters" : "pitchers", "</table>"), c.row);
    const std::string cell = "data-label=\"" + c.label + "\">";
    const size_t year = row.find(cell);
    ASSERT_NE(year, std::string::npos) << row;
    // The same label appears twice in a row, first for the year and then for the week; searching
    // from just past the first finds the second.
    const size_t week = row.find(cell, year + 1);
    ASSERT_NE(week, std::string::npos) << row;
    // The 5 is the length of "</td>". Taking the value together with its closing tag rules out
    // further digits; sizes are in bytes, so the dash counts as three.
    EXPECT_EQ(row.substr(year + cell.size(), c.year.size() + 5), c.year + "</td>") << row;
    EXPECT_EQ(row.substr(week + cell.size(), c.week.size() + 5), c.week + "</td>") << row;
  }

  // Ay's week alone had no at-bat, Bee's year no out; the counts stand.
  const std::string page = site.read("week-1.html");
  const std::string ay = row_with(between(page, "id=\"week\"", "</section>"), ">Ay<");
  // Avg is the first figure after the owner. The count of one dash shows that ERA and Ratio keep
  // their numbers; for Bee the two dashes are ERA and Ratio, and Avg stays 0.270.
  EXPECT_NE(ay.find("Owner of Ay</td><td>" + dash + "</td>"), std::string::npos) << ay;
  EXPECT_EQ(count_of(ay, "<td>" + dash + "</td>"), 1u) << ay;
  const std::string bee = row_with(between(page, "id=\"year\"", "</section>"), ">Bee<");
  EXPECT_NE(bee.find("<td>0.270</td>"), std::string::npos) << bee;
  EXPECT_EQ(count_of(bee, "<td>" + dash + "</td>"), 2u) << bee;
  const std::string summary = between(site.read("teams/B.html"), "id=\"summary\"", "</section>");
  EXPECT_NE(row_with(summary, ">ERA<").find("<td>" + dash + "</td>"), std::string::npos) << summary;
}

TEST(TeamPage, CategoryPlacesAreEmptyBeforeTheTeamJoinedAndCountOnlyTheTeamsOfTheWeek) {
  const WrittenSite site(league_with_late_team());
  ASSERT_TRUE(site.written()) << site.error();
  // Every category's points are a team's total / 8, so its places are the overall places.
  const struct {
    std::string page, cells;
  } cases[] = {
      {"teams/LATE.html", "<td></td><td></td><td>2</td><td>T2</td><td class=\"first\">1</td></tr>"},
      {"teams/A.html", "<td class=\"first\">1</td><td>2</td><td>3</td><td>4</td><td>4</td></tr>"},
  };
  for (const auto& c : cases) {
    const std::string places = between(site.read(c.page), "id=\"places\"", "</section>");
    std::vector<std::string> rows;
    for (const CategoryInfo& category : kCategoryTable) rows.emplace_back(category.name);
    rows.push_back("Total");
    // The expected cells are the same for every category and for Total, so one string per page
    // serves for all its rows.
    for (const std::string& name : rows) {
      const std::string row = row_with(places, ">" + name + "</th>");
      EXPECT_TRUE(row.ends_with("</th>" + c.cells)) << c.page << ": " << row;
    }
  }
}

TEST(MovesPage, GroupsTheMovesByWeekNewestFirstAndNamesEachKind) {
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{8, 9}, {9, 8}});
  // Entered out of week order, so the grouping has to be the page's work. The first number is the
  // week after which the move was made, 0 for the draft, and the second the team's index.
  model.moves = {{2, 1, SiteMoveKind::kClaim, "Late L", "OF", "", ""},
                 {0, 0, SiteMoveKind::kAdd, "Doe J", "C", "", ""},
                 {1, 0, SiteMoveKind::kReleaseOnWaivers, "Doe J", "C", "", ""},
                 {1, 1, SiteMoveKind::kMove, "Roe T", "U", "OF", ""},
                 {1, 1, SiteMoveKind::kRelease, "Poe P", "P", "", ""},
                 {1, 0, SiteMoveKind::kReserve, "Hurt H", "P", "", ""},
                 {2, 0, SiteMoveKind::kActivate, "Hurt H", "P", "", ""}};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string page = site.read("moves.html");
  // The draft folded under its heading, which counts its moves.
  const size_t draft = page.find(
      "<details class=\"draft\"><summary><h2>Draft <span class=\"shown\">1 move</span>"
      "</h2></summary>");
  const size_t first = page.find("<h2>After week 1 (05/01), from week 2 on</h2>");
  const size_t second = page.find("<h2>After week 2 (05/02), from week 3 on</h2>");
  // These must stop the test, not just fail: the offsets go to substr below, which throws when
  // given npos.
  ASSERT_NE(draft, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_GT(draft, first);
  EXPECT_GT(first, second);
  EXPECT_NE(row_with(page, ">Late L<").find(">Claim<"), std::string::npos);
  EXPECT_GT(page.find(">Late L<"), second);
  EXPECT_LT(page.find(">Late L<"), first);
  // Doe J and Hurt H each have moves in two groups, and the search meets the first row that fits.
  // Cutting the page at a heading picks the group: from "after week 1" on, Doe J's first row is
  // his release, and from the draft on his add.
  EXPECT_NE(row_with(page.substr(first), ">Doe J<").find(">Release on waivers<"),
            std::string::npos);
  EXPECT_NE(row_with(page.substr(draft), ">Doe J<").find(">Add<"), std::string::npos);
  // The angle brackets keep this apart from "Release on waivers".
  EXPECT_NE(row_with(page, ">Poe P<").find(">Release<"), std::string::npos);
  EXPECT_NE(row_with(page, ">Roe T<").find("U \xE2\x86\x92 OF"), std::string::npos);
  EXPECT_NE(row_with(page.substr(first), ">Hurt H<").find(">Reserve<"), std::string::npos);
  EXPECT_NE(row_with(page.substr(second), ">Hurt H<").find(">Activate<"), std::string::npos);
  // Within a week the moves keep the order they were entered in.
  EXPECT_LT(page.find(">Roe T<"), page.find(">Poe P<"));
  // The index of weeks, newest first, and each row names its team for the filter.
  const std::string index = between(page, "<nav class=\"weeks\"", "</nav>");
  // The draft is listed among the weeks as week 0, and so comes last.
  EXPECT_LT(index.find("href=\"#after-week-2\""), index.find("href=\"#after-week-1\""));
  EXPECT_LT(index.find("href=\"#after-week-1\""), index.find("href=\"#after-week-0\""));
  EXPECT_EQ(row_with(page, ">Late L<").find("<tr class=\"claim\" data-team=\"B\">"), 0u);
}

TEST(Site, NeedsNothingFromOutsideItsFolder) {
  const WrittenSite site(generated_model(4, 3, 11));
  ASSERT_TRUE(site.written()) << site.error();
  const std::regex reference("(href|src)=\"([^\"]*)\"");
  for (const std::string& name : files_under(site.folder())) {
    if (!name.ends_with(".html")) continue;
    const std::string page = site.read(name);
    // Links are resolved from the folder of the page that holds them, so those of a team page
    // start in teams/.
    const std::filesystem::path from = (site.folder() / name).parent_path();
    for (auto it = std::sregex_iterator(page.begin(), page.end(), reference);
         it != std::sregex_iterator(); ++it) {
      std::string target = (*it)[2];
      if (target.starts_with("#")) continue;
      // A colon would mean a scheme such as https:, and a leading slash a path from the server's
      // root or another host; either would break a site opened straight from its folder.
      EXPECT_EQ(target.find(':'), std::string::npos) << name << ": " << target;
      EXPECT_FALSE(target.starts_with("/")) << name << ": " << target;
      // A percent sign in a file name is written %25 in a link, so it is turned back before
      // looking on disk. Searching on from at + 1 undoes one level only: "%2525" becomes "%25" and
      // stays so.
      for (size_t at = target.find("%25"); at != std::string::npos;
           at = target.find("%25", at + 1)) {
        target.replace(at, 3, "%");
      }
      EXPECT_TRUE(std::filesystem::is_regular_file(from / target)) << name << ": " << target;
    }
  }
  const std::string style = site.read("style.css");
  EXPECT_EQ(style.find("url("), std::string::npos);
  EXPECT_EQ(style.find("@import"), std::string::npos);
  for (const char* name :
       {"free-agents.js", "race.js", "moves.js", "search.js", "players.js", "page.js",
        "free-agent-values.js", "free-agent-recent.js", "free-agent-links.js"}) {
    const std::string script = site.read(name);
    EXPECT_FALSE(script.empty()) << name;
    // Texts by which a script could load something from elsewhere; even a plain web address in a
    // script fails here.
    for (const char* call : {"fetch(", "XMLHttpRequest", "http:", "https:", "import("}) {
      EXPECT_EQ(script.find(call), std::string::npos) << name << ": " << call;
    }
  }
}

TEST(WriteSite, RefusesAModelThatDoesNotHoldTogetherAndWritesNothing) {
  const SiteModel good = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{8, 9}, {9, 8}});
  // Each model below is a copy of the good one with a single thing broken, so its refusal can only
  // come from that.
  SiteModel missing_week = good;
  missing_week.standings.pop_back();
  SiteModel short_year = good;
  short_year.standings[1].year.pop_back();
  SiteModel short_week = good;
  // Despite the variable's name this is a row too many: three rows for two teams. The check is for
  // an exact match, not a minimum.
  short_week.standings[0].week.push_back({});
  SiteModel bad_move = good;
  // Team indexes start at 0, so with two teams 2 is the first one out of range.
  bad_move.moves = {{0, 2, SiteMoveKind::kAdd, "Doe J", "C", "", ""}};
  SiteModel before_the_first_week = good;
  // Weeks count from 1, so 0 is no valid first week.
  before_the_first_week.teams[1].first_week = 0;
  SiteModel short_reach = good;
  short_reach.standings[1].reach.resize(1);
  for (const SiteModel* model :
       {&missing_week, &short_year, &short_week, &bad_move, &before_the_first_week, &short_reach}) {
    const WrittenSite site(*model);
    EXPECT_FALSE(site.written());
    EXPECT_FALSE(site.error().empty());
    EXPECT_TRUE(files_under(site.folder()).empty());
  }
}

// A file system that refuses to create one name, as a full or read-only disk would.
class RefusingDisk : public FileSystem {
 public:
  explicit RefusingDisk(std::string name) : name_(std::move(name)) {}
  int open_at(int folder, const char* name, int flags, mode_t mode) override {
    // The name is compared with a single path component, as the folder is passed apart from it:
    // "B.html" and not "teams/B.html". The refusal comes before the real call, so nothing is
    // created on the disk beneath.
    if (name_ == name) {
      errno = ENOSPC;
      return -1;
    }
    return FileSystem::open_at(folder, name, flags, mode);
  }
  int make_folder_at(int folder, const char* name, mode_t mode) override {
    // A different errno from the one for files, so the reported message also tells which of the
    // two calls failed.
    if (name_ == name) {
      errno = EACCES;
      return -1;
    }
    return FileSystem::make_folder_at(folder, name, mode);
  }

 private:
  std::string name_;
};

TEST(WriteSite, ReportsAFolderItCannotWriteInto) {
  const TempFolder parent;
  RefusingDisk disk("teams");
  std::string error;
  EXPECT_FALSE(write_site_to(league_with({{"A", "Ay"}}, {{8}}), parent.path(), &error, {}, disk));
  EXPECT_EQ(error,
            "cannot create " + (parent.path() / "teams").string() + ": " + std::strerror(EACCES));
  // No file may stand beside the refused folder: teams/ has to be made before the first file is
  // written.
  EXPECT_TRUE(files_under(parent.path()).empty());
}

// The pages are made side by side but written one by one in a fixed order: the first file that
// cannot be written is the one reported, and nothing after it is written.
TEST(WriteSite, StopsAtTheFirstFileItCannotWriteInItsOrder) {
  const SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}, {"C", "Cee"}}, {{8, 7, 6}});
  const TempFolder parent;
  RefusingDisk disk("B.html");
  std::string error;
  EXPECT_FALSE(write_site_to(model, parent.path(), &error, {}, disk));
  EXPECT_EQ(error, "cannot create " + (parent.path() / "teams" / "B.html").string() + ": " +
                       std::strerror(ENOSPC));
  // A comes before B and is kept; C and the week page come after it and must be absent.
  EXPECT_EQ(files_under(parent.path()), std::vector<std::string>{"teams/A.html"});
}

// Every file is made new: a name already taken in the folder, by a folder, a file or a link
// planted there, stops the run with nothing written through it.
TEST(WriteSite, WritesNothingThroughANameAlreadyTaken) {
  const SiteModel model = league_with({{"A", "Ay"}}, {{8}});
  const TempFolder parent;
  const std::filesystem::path victim = parent.path() / "victim.txt";
  for (const std::string taken : {"folder", "file", "link"}) {
    SCOPED_TRACE(taken);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // site is written. Opening it again in each round also restores the file.
    std::ofstream(victim, std::ios::binary) << "keep me\n";
    const std::filesystem::path folder = parent.path() / taken;
    std::filesystem::create_directory(folder);
    const std::filesystem::path page = folder / "index.html";
    if (taken == "folder") std::filesystem::create_directory(page);
    if (taken == "file") std::ofstream(page, std::ios::binary) << "mine\n";
    if (taken == "link") std::filesystem::create_symlink(victim, page);
    std::string error;
    EXPECT_FALSE(write_site_to(model, folder, &error));
    // All three cases expect "already exists", the error of an exclusive create. A plain open for
    // writing would fail differently on the folder and would go through the file or the link,
    // overwriting what stands there.
    EXPECT_EQ(error, "cannot create " + page.string() + ": " + std::strerror(EEXIST));
    EXPECT_EQ(read_file(victim), "keep me\n");
    if (taken == "file") {
      EXPECT_EQ(read_file(page), "mine\n");
    }
  }
}

TEST(WriteSite, AsksBeforeEachFileAndStopsWhenInterrupted) {
  const SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{8, 7}, {9, 6}});
  for (const int allowed : {0, 1, 3, 5}) {
    const TempFolder parent;
    const std::filesystem::path folder = parent.path() / "site";
    std::filesystem::create_directory(folder);
    int asked = 0;
    std::string error;
    // Says no to the first "allowed" questions and yes to the next. With 3, the answers are no,
    // no, no, yes: three files are written and four questions asked. The count checked below also
    // shows that nothing is asked after the yes.
    EXPECT_FALSE(write_site_to(model, folder, &error, [&] { return asked++ == allowed; }));
    EXPECT_EQ(error, "interrupted");
    EXPECT_EQ(asked, allowed + 1);
    // The team pages, then the week pages, then the rest.
    const std::vector<std::string> order = {"teams/A.html", "teams/B.html", "week-1.html",
                                            "week-2.html", "index.html"};
    // The five names limit the cases to at most 5; a larger number would step past the end of the
    // list. Sorting follows, as files_under lists by name and not in the order of writing.
    std::vector<std::string> expected(order.begin(), order.begin() + allowed);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_under(folder), expected) << allowed;
  }
}

TEST(WriteSite, WritesEveryFileOfTheSite) {
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {});  // before the first week
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  // In byte order, as files_under returns them: '-' sorts before '.', and both before letters.
  // Without a week played there is no week page in the list.
  const std::vector<std::string> expected = {"free-agent-links.js",
                                             "free-agent-recent.js",
                                             "free-agent-values.js",
                                             "free-agents.html",
                                             "free-agents.js",
                                             "index.html",
                                             "moves.html",
                                             "moves.js",
                                             "page.js",
                                             "player-data-0.js",
                                             "player.html",
                                             "player.js",
                                             "players.js",
                                             "race.js",
                                             "reach.csv",
                                             "search.js",
                                             "standings.csv",
                                             "standings.json",
                                             "style.css",
                                             "teams/A.html",
                                             "teams/B.html"};
  EXPECT_EQ(files_under(site.folder()), expected);
  // Just the heading line, as there are no standings yet; the chart still holds one line per team.
  EXPECT_EQ(csv_lines(site.read("standings.csv")).size(), 1u);
  EXPECT_EQ(count_of(site.read("index.html"), "<polyline data-team="), 2u);
}

}  // namespace
