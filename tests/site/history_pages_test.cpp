// History in the pages: a standings page per week, each team page's summary and own moves.
#include "site_test_support.h"

namespace {

// Reads the written pages as text. The late team must be missing before week 3 and ranked from
// then on, and each page must mark its own week as the current one in the list of links.
TEST(WeekPages, EachWeekHasItsStandingsAmongTheTeamsOfThatWeek) {
  const WrittenSite site(league_with_late_team());
  ASSERT_TRUE(site.written()) << site.error();
  const std::string index = site.read("index.html");
  // Cut down to the week navigation, so that a link elsewhere on the page cannot satisfy the
  // check.
  const std::string links = between(index, "<nav class=\"weeks\"", "</nav>");
  for (int w = 1; w <= 5; ++w) {
    const std::string name = "week-" + std::to_string(w) + ".html";
    EXPECT_NE(links.find("href=\"" + name + "\""), std::string::npos) << name;
    const std::string page = site.read(name);
    ASSERT_FALSE(page.empty()) << name;
    EXPECT_NE(page.find("aria-current=\"page\">" + std::to_string(w) + "</a>"), std::string::npos)
        << name;
  }
  // LATE joins in week 3, second, with no change of place; before it is in no standings.
  EXPECT_EQ(between(site.read("week-2.html"), "id=\"year\"", "</main>").find(">Late<"),
            std::string::npos);
  const std::string third = between(site.read("week-3.html"), "id=\"year\"", "id=\"week\"");
  // Found at position 0, the text must open the row, so the place, the change column and its "new"
  // class are checked together.
  EXPECT_EQ(row_with(third, ">Late<").find("<tr><td>2</td><td class=\"change new\""), 0u);
  // Week 3 among A, B, C and LATE: B 22, LATE 21, A 20, C 18; A was second in week 2.
  EXPECT_NE(row_with(third, ">Ay<").find("<tr><td>3</td><td class=\"change down\""),
            std::string::npos);
  // The current week's page holds index.html's tables.
  EXPECT_EQ(between(site.read("week-5.html"), "<section id=\"year\">", "</main>"),
            between(index, "<section id=\"year\">", "<section id=\"race\">"));
}

TEST(TeamPage, BeginsWithASummaryOfPointsPlacesAndTheirChange) {
  // Week 5 year to date: LATE 40, B 33, C 31, A 30; week 4: C 30, B 27, LATE 27, A 26.
  const WrittenSite site(league_with_late_team());
  ASSERT_TRUE(site.written()) << site.error();
  // One case for each direction of change. LATE goes from 27 to 40 points, from a shared second
  // place to first; C gains a point yet falls from first to third; A goes from 26 to 30 and stays
  // fourth. The headline sentence and the total row must tell the same story.
  const struct {
    std::string page, headline, total;
  } cases[] = {
      {"teams/LATE.html",
       "Total <strong>40.0</strong> points, place <strong>1</strong> of 4; since week 4: +13.0 "
       "points, up 1 place.",
       "<td></td><td>40.0</td><td>1</td><td class=\"split\">+13.0</td><td><span class=\"up\""},
      {"teams/C.html",
       "Total <strong>31.0</strong> points, place <strong>3</strong> of 4; since week 4: +1.0 "
       "points, down 2 places.",
       "<td></td><td>31.0</td><td>3</td><td class=\"split\">+1.0</td><td><span class=\"down\""},
      {"teams/A.html",
       "Total <strong>30.0</strong> points, place <strong>4</strong> of 4; since week 4: +4.0 "
       "points, same place.",
       "<td></td><td>30.0</td><td>4</td><td class=\"split\">+4.0</td><td><span title=\"same "
       "place\">"},
  };
  for (const auto& c : cases) {
    const std::string page = site.read(c.page);
    const std::string summary = between(page, "<section id=\"summary\">", "</section>");
    // The summary has to come before the roster. A missing summary fails here as well, since
    // find() then returns the largest possible position.
    EXPECT_LT(page.find("<section id=\"summary\">"), page.find("<section id=\"roster\">"));
    EXPECT_NE(summary.find(c.headline), std::string::npos) << c.page << ": " << summary;
    EXPECT_NE(row_with(summary, ">Total</th>").find(c.total), std::string::npos)
        << c.page << ": " << row_with(summary, ">Total</th>");
  }
  // Each category: its value, points and place (the points of each are a total / 8).
  const std::string late =
      between(site.read("teams/LATE.html"), "<section id=\"summary\">", "</section>");
  EXPECT_NE(row_with(late, ">HR</th>").find("<td>40</td><td>5.0</td><td>1</td>"), std::string::npos)
      << row_with(late, ">HR</th>");
  EXPECT_NE(row_with(late, ">ERA</th>").find("<td>3.500</td><td>5.0</td><td>1</td>"),
            std::string::npos)
      << row_with(late, ">ERA</th>");

  // In its first week a team has no change to show; before it, no summary.
  const WrittenSite first(league_with_late_team(3));
  ASSERT_TRUE(first.written()) << first.error();
  const std::string joined = first.read("teams/LATE.html");
  EXPECT_NE(joined.find("of 4; its first week in the standings."), std::string::npos);
  // The search is limited to the summary, the part of the page that would otherwise compare with
  // the week before.
  EXPECT_EQ(between(joined, "<section id=\"summary\">", "</section>").find("since week"),
            std::string::npos);
  // Five weeks are in the model and LATE is teams[3], so week 6 is still to come. Only first_week
  // is changed, so the page has to go by that field and not by the rows the standings still hold.
  SiteModel later = league_with_late_team();
  later.teams[3].first_week = 6;
  const WrittenSite waiting(later);
  ASSERT_TRUE(waiting.written()) << waiting.error();
  EXPECT_NE(waiting.read("teams/LATE.html").find("In the standings from week 6 on."),
            std::string::npos);
}

TEST(TeamPage, ListsItsOwnMovesNewestFirst) {
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}, {"C", "Cee"}}, {{8, 9, 7}, {9, 8, 7}});
  // Stored as weeks 0, 0, 2 and 1, neither oldest nor newest first, so the page passes only if it
  // sorts them. The second belongs to team B and must not show on A's page, and team C has none,
  // which calls for the sentence checked at the end.
  model.moves = {{0, 0, SiteMoveKind::kAdd, "Doe J", "C", "", ""},
                 {0, 1, SiteMoveKind::kAdd, "Poe P", "P", "", ""},
                 {2, 0, SiteMoveKind::kMove, "Doe J", "C", "U", ""},
                 {1, 0, SiteMoveKind::kReleaseOnWaivers, "Roe T", "OF", "", ""}};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string moves =
      between(site.read("teams/A.html"), "<section id=\"moves\">", "</section>");
  EXPECT_EQ(moves.find("Poe P"), std::string::npos);
  const size_t moved = moves.find(
      "<td class=\"text\">After week 2 (05/02), from week 3 on</td>"
      "<td class=\"text kind\">Move</td>");
  const size_t waived = moves.find(
      "After week 1 (05/01), from week 2 on</td><td class=\"text "
      "kind\">Release on waivers</td>");
  const size_t drafted =
      moves.find("<td class=\"text\">Draft</td><td class=\"text kind\">Add</td>");
  // These come before the comparisons because a missing text gives the largest position: without
  // them a missing draft row would still count as coming after the others.
  ASSERT_NE(moved, std::string::npos) << moves;
  ASSERT_NE(waived, std::string::npos) << moves;
  ASSERT_NE(drafted, std::string::npos) << moves;
  EXPECT_LT(moved, waived);
  EXPECT_LT(waived, drafted);
  // A move between slots shows the old and the new one with an arrow between them, unlike the same
  // player's draft entry, which has a single slot.
  EXPECT_NE(row_with(moves, ">Doe J</th>").find("C \xE2\x86\x92 U"), std::string::npos);
  EXPECT_NE(site.read("teams/B.html").find("Poe P"), std::string::npos);
  EXPECT_NE(site.read("teams/C.html").find("No roster moves."), std::string::npos);
}

}  // namespace
