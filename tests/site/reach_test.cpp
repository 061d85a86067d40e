// Points within reach in the site: reach.csv and the "reach" rows of standings.json (formats,
// empty figures, quoting, the teams of each week, the figures that count ties), the team page's
// "Where the points are" (the words of each category, ties first where they come cheaper, what
// one unit less costs a team tied now, the cheapest-first order, escaping) and the standings
// page's nearest gains.
#include <nlohmann/json.hpp>

#include "site/pages/reach_tables.h"
#include "site/pages/standings_files.h"
#include "site_test_support.h"

namespace {

using Reach = std::array<SiteReach, kCategories>;

SiteReach figure(double value, std::optional<double> ahead, std::vector<int> ahead_teams,
                 std::optional<int> need, std::optional<double> gain, std::optional<double> behind,
                 std::vector<int> behind_teams, std::optional<int> cushion,
                 std::optional<double> risk) {
  SiteReach r;
  r.value = value;
  r.ahead = ahead;
  r.ahead_teams = std::move(ahead_teams);
  r.need = need;
  r.gain_points = gain;
  r.behind = behind;
  r.behind_teams = std::move(behind_teams);
  r.cushion = cushion;
  r.points_at_risk = risk;
  return r;
}

// Owls (0) between Moles (1) and "Herons & Co" (2) in every category but W (first) and RBI (last
// of the three, nothing behind); Ratio's team ahead out of reach, and Ratio's cushion unbounded.
// Owls' totals: 100 hits, 10 HR, 50 RBI, 5 SB, 3 W, 0 Sv, 300 outs.
SiteModel owls_league() {
  SiteModel model = league_with({{"OWL", "Owls"}, {"MOL", "Moles"}, {"HER", "Herons & Co"}},
                                {{12, 12, 12}, {16, 12, 8}});
  SiteTeam& owls = model.teams[0];
  owls.bat_total_year = {400, 100, 10, 50, 5, 0.25};
  owls.pitch_total_year = {300, 3, 0, 40, 30, 90, 3.6, 1.2};
  const std::nullopt_t none = std::nullopt;
  // The entries follow the category order Avg, HR, RBI, SB, W, Sv, ERA, Ratio, and the team lists
  // hold indexes into model.teams.
  Reach owl = {
      figure(0.25, 0.255, {1}, 2, 1.0, 0.22, {2}, 12, 1.0),
      figure(10, 11, {1, 2}, 1, 1.0, 9, {2}, 0, 0.5),
      figure(50, 51, {1}, 1, 1.5, none, {}, none, none),
      figure(5, 9, {2}, 5, 2.0, 1, {1}, 3, 1.5),
      figure(3, none, {}, none, none, 1, {2}, 1, 2.0),
      figure(0, 0, {1}, 1, 3.0, none, {}, none, none),
      figure(3.6, 3.3, {1}, 30, 2.0, 4.5, {2}, 3, 1.0),
      figure(1.2, 0.0, {1}, none, none, 999.0, {2}, none, none),
  };
  Reach other;  // the other teams: nothing to pass, nothing behind, except Moles' Avg
  for (SiteReach& r : other) r = figure(1, none, {}, none, none, none, {}, none, none);
  Reach moles = other;
  // Moles get this single gain, so their row in the overview has one filled cell and two empty
  // ones.
  moles[0] = figure(0.255, 0.3, {2}, 1, 0.5, 0.25, {0}, 2, 1.0);
  // Only week 2 gets figures, one entry per team in the order of model.teams.
  model.standings[1].reach = {owl, moles, other};
  return model;
}

TEST(ReachCsv, OneLinePerWeekTeamAndCategoryWithEmptyFiguresLeftEmpty) {
  SiteModel model = owls_league();
  // A comma and a quote in the code force CSV quoting: the field is put in quotes and the inner
  // quote is doubled, giving "O,W""L".
  model.teams[0].code = "O,W\"L";
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  bool crlf = false;
  const std::vector<std::string> lines = csv_lines(site.read("reach.csv"), &crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(lines.size(), 1u + 3 * 8) << "week 1 has no figures, week 2 three teams";
  EXPECT_EQ(lines[0],
            "week,team,category,value,ahead,teams_ahead,need,gain_points,behind,teams_behind,"
            "cushion,points_at_risk");
  const std::vector<std::string> owls(lines.begin() + 1, lines.begin() + 9);
  // Rates have three decimals, counts none and points one. The team columns hold how many teams
  // there are, not which: HR has 2 ahead. With nobody behind, as for RBI, the count is 0 while the
  // value, cushion and risk stay empty.
  const std::vector<std::string> want = {
      "2,\"O,W\"\"L\",Avg,0.250,0.255,1,2,1.0,0.220,1,12,1.0",
      "2,\"O,W\"\"L\",HR,10,11,2,1,1.0,9,1,0,0.5",
      "2,\"O,W\"\"L\",RBI,50,51,1,1,1.5,,0,,",
      "2,\"O,W\"\"L\",SB,5,9,1,5,2.0,1,1,3,1.5",
      "2,\"O,W\"\"L\",W,3,,0,,,1,1,1,2.0",
      "2,\"O,W\"\"L\",Sv,0,0,1,1,3.0,,0,,",
      "2,\"O,W\"\"L\",ERA,3.600,3.300,1,30,2.0,4.500,1,3,1.0",
      "2,\"O,W\"\"L\",Ratio,1.200,0.000,1,,,999.000,1,,",
  };
  EXPECT_EQ(owls, want);
  EXPECT_EQ(lines[9], "2,MOL,Avg,0.255,0.300,1,1,0.5,0.250,1,2,1.0");
  EXPECT_EQ(lines[17].substr(0, 10), "2,HER,Avg,");
}

TEST(ReachCsv, ATeamHasNoLinesBeforeItsFirstWeek) {
  SiteModel model = owls_league();
  // Herons still have figures in week 2, but a first week of 3 keeps them out, which leaves the
  // header and 2 x 8 lines.
  model.teams[2].first_week = 3;
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string csv = site.read("reach.csv");
  EXPECT_EQ(csv_lines(csv).size(), 1u + 2 * 8);
  EXPECT_EQ(csv.find(",HER,"), std::string::npos);
}

TEST(ReachJson, HoldsTheLinesOfReachCsvAfterTheStandingsLeftAsTheyWere) {
  const SiteModel model = owls_league();
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(site::standings_json(model));
  const std::vector<std::string> lines = csv_lines(site::reach_csv(model));
  const std::vector<std::string> keys = csv_fields(lines[0]);
  ASSERT_EQ(json.at("reach").size(), lines.size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = csv_fields(lines[i]);
    const nlohmann::ordered_json& row = json.at("reach")[i - 1];
    // The columns of reach.csv in their order, then the figures that count ties.
    std::vector<std::string> names;
    for (const auto& [name, value] : row.items()) names.push_back(name);
    std::vector<std::string> want = keys;
    want.insert(want.end(), {"tie_need", "tie_gain_points", "one_less_points"});
    ASSERT_EQ(names, want);
    for (size_t k = 0; k < keys.size(); ++k) {
      const nlohmann::ordered_json& value = row.at(keys[k]);
      if (fields[k].empty()) {
        EXPECT_TRUE(value.is_null()) << lines[i] << " " << keys[k];
      } else if (value.is_string()) {
        EXPECT_EQ(value.get<std::string>(), fields[k]);
      } else {
        EXPECT_DOUBLE_EQ(value.get<double>(), std::stod(fields[k])) << lines[i] << " " << keys[k];
      }
    }
  }
  EXPECT_TRUE(json.at("reach")[1].at("value").is_number_integer());  // HR
  // The document is the one without these figures, with "reach" added as its last key.
  SiteModel without = model;
  for (SiteWeekStandings& week : without.standings) week.reach.clear();
  const std::string before = site::standings_json(without);
  const std::string after = site::standings_json(model);
  const size_t key = before.find(",\n\t\"reach\": [");
  ASSERT_NE(key, std::string::npos);
  EXPECT_EQ(before.substr(key), ",\n\t\"reach\": []\n}\n");
  EXPECT_EQ(after.substr(0, key + 13), before.substr(0, key + 13));
}

TEST(ReachTable, OrdersTheGainsByTheShareOfWhatTheTeamWouldHave) {
  const SiteModel model = owls_league();
  // RBI 1 of 51 and Avg 2 of 102 hits share 1.96%: the larger gain first; so do ERA 30 of 330
  // outs and HR 1 of 11. Then SB 5 of 10, Sv 1 of 1; W (no team ahead) and Ratio (out of reach)
  // follow in category order.
  const std::vector<int> want = {2, 0, 6, 1, 3, 5, 4, 7};
  // The share is need / (own total + need). 1 / 51 and 2 / 102 have to compare as equal for the
  // larger gain to decide, which puts RBI (1.5 points) before Avg (1.0); likewise ERA at 30 / 330
  // goes before HR at 1 / 11.
  EXPECT_EQ(site::cheapest_first(model.teams[0], model.standings[1].reach[0]), want);
}

TEST(ReachTable, SaysWhatPassesTheTeamAheadAndWhatTheTeamBehindNeeds) {
  const SiteModel model = owls_league();
  std::string out;
  site::append_reach_table(out, model, 0);
  // The rows stand in the expected order and cover the wording: one or several units, one or two
  // teams passed, a cushion of none, nobody ahead or behind, and figures out of reach. The share
  // is left blank where there is no need to divide by, and the names are escaped for HTML.
  const struct {
    const char* category;
    const char* ahead;
    const char* share;
    const char* behind;
  } rows[] = {
      {"RBI", "+1 RBI passes Moles: +1.5 points", "2.0%", "No team behind"},
      {"Avg", "+2 hits at the same at-bats pass Moles: +1.0 points", "2.0%",
       "Can take 12 hitless at-bats before Herons &amp; Co pass; 1.0 points at risk"},
      {"ERA", "30 scoreless outs pass Moles: +2.0 points", "9.1%",
       "Can give up 3 earned runs at the same outs before Herons &amp; Co pass; 1.0 points at "
       "risk"},
      {"HR", "+1 HR passes Moles and Herons &amp; Co: +1.0 points", "9.1%",
       "Can lose no HR before Herons &amp; Co pass; 0.5 points at risk"},
      {"SB", "+5 SB passes Herons &amp; Co: +2.0 points", "50.0%",
       "Can lose 3 SB before Moles pass; 1.5 points at risk"},
      {"Sv", "+1 save passes Moles: +3.0 points", "100.0%", "No team behind"},
      {"W", "No team ahead", "", "Can lose 1 win before Herons &amp; Co pass; 2.0 points at risk"},
      {"Ratio", "No number of outs without a hit or walk passes Moles", "",
       "No number of hits or walks lets Herons &amp; Co pass"},
  };
  size_t at = out.find("<tbody>");
  ASSERT_NE(at, std::string::npos) << out;
  for (const auto& row : rows) {
    const std::string want =
        std::string("<tr><th class=\"text\" scope=\"row\">") + row.category + "</th><td>";
    const size_t found = out.find(want, at);
    // The row found must also be the very next one in the table, so a row out of order or an extra
    // one in between fails. Starting at tbody keeps the header row out of this.
    ASSERT_EQ(found, out.find("<tr>", at)) << "next row is " << row.category << "\n" << out;
    const std::string line = out.substr(found, out.find("</tr>", found) - found);
    EXPECT_NE(line.find(std::string("<td class=\"text\">") + row.ahead + "</td><td>" + row.share +
                        "</td><td class=\"text\">" + row.behind + "</td>"),
              std::string::npos)
        << line;
    // One character further on is enough to leave this row's own "<tr>" behind, so the next search
    // finds the row after it.
    at = found + 1;
  }
  EXPECT_NE(out.find("Cheapest gains first"), std::string::npos);
}

TEST(ReachTable, NothingWithoutFiguresOrForATeamNotYetInTheStandings) {
  SiteModel model = owls_league();
  // The standings end with week 2, so a team that starts in week 3 is not in them yet.
  model.teams[2].first_week = 3;
  std::string out;
  site::append_reach_table(out, model, 2);
  EXPECT_EQ(out, "");
  model.standings[1].reach.clear();
  site::append_reach_table(out, model, 0);
  // All three calls append to the same string, so the one check after them shows that neither the
  // table nor the overview leaves even an empty heading when there are no figures.
  site::append_reach_overview(out, model, {"a", "b", "c"});
  EXPECT_EQ(out, "");
}

TEST(ReachTable, StandsOnTheTeamPageAboveTheRosterAndTheOverviewOnTheStandingsPage) {
  const WrittenSite site(owls_league());
  ASSERT_TRUE(site.written()) << site.error();
  const std::string page = site.read("teams/OWL.html");
  EXPECT_LT(page.find("class=\"as-of\""), page.find("<h2>Where the points are</h2>"));
  EXPECT_LT(page.find("<h2>Where the points are</h2>"), page.find("id=\"roster\""));
  const std::string index = site.read("index.html");
  EXPECT_LT(index.find("id=\"week\""), index.find("<h2>Points within reach</h2>"));
  EXPECT_LT(index.find("<h2>Points within reach</h2>"), index.find("id=\"race\""));
}

TEST(ReachOverview, ShowsEachTeamsThreeCheapestGainsInStandingOrder) {
  const SiteModel model = owls_league();  // week 2: Owls 16, Moles 12, Herons 8 points
  std::string out;
  // The links are passed in the order of the teams, while the rows are to follow the standings:
  // 16, 12 and 8 points.
  site::append_reach_overview(out, model, {"teams/OWL.html", "teams/MOL.html", "teams/HER.html"});
  const size_t owls = out.find(">Owls</a>");
  const size_t moles = out.find(">Moles</a>");
  const size_t herons = out.find(">Herons &amp; Co</a>");
  ASSERT_NE(herons, std::string::npos) << out;
  EXPECT_LT(owls, moles);
  EXPECT_LT(moles, herons);
  // The row is cut just before its closing tag, so ends_with below looks at the last cell: ERA is
  // the third gain and HR, fourth in the cheapest-first order, is left out.
  const std::string owl_row = out.substr(owls, out.find("</tr>", owls) - owls);
  // The cell has room only for the short form; the full sentence of the team page goes into its
  // title.
  EXPECT_NE(owl_row.find("title=\"+1 RBI passes Moles: +1.5 points\">+1 RBI: +1.5</td>"),
            std::string::npos)
      << owl_row;
  EXPECT_NE(owl_row.find(">+2 hits (Avg): +1.0</td>"), std::string::npos) << owl_row;
  EXPECT_TRUE(owl_row.ends_with(">+30 scoreless outs (ERA): +2.0</td>")) << owl_row;
  const std::string mole_row = out.substr(moles, out.find("</tr>", moles) - moles);
  EXPECT_NE(mole_row.find(">+1 hit (Avg): +0.5</td><td></td><td></td>"), std::string::npos)
      << mole_row;
}

// The figures that count ties, added to a figure.
SiteReach with_ties(SiteReach r, std::vector<int> tied, std::optional<int> tie_need,
                    std::optional<double> tie_gain, bool reaches, std::optional<double> one_less) {
  r.tied_teams = std::move(tied);
  r.tie_need = tie_need;
  r.tie_gain_points = tie_gain;
  r.tie_reaches_ahead = reaches;
  r.one_less_points = one_less;
  return r;
}

// Foxes (0) among Owls (1), Moles (2), Lynx (3) and Herons (4), in one week:
//   Avg .250: one hit ties Moles' .300 (+0.5), two pass it (+1.0);
//   HR 10, tied for first with Owls: one more leaves the tie (+0.5), one less costs 0.5;
//   RBI, SB: a team alone, nothing ahead, behind or tied;
//   W 12: one win ties Owls, Moles and Lynx (+1.5), two pass them (+3.5);
//   Sv 21, tied with Owls: one more leaves the tie (+0.5), four pass Moles (+1.5), one less
//       costs 0.5, two less still stay ahead of Herons;
//   ERA 3.600: 30 scoreless outs both reach and pass Moles' 3.300 (+2.0);
//   Ratio 1.200, tied with Lynx: 26 outs tie Moles' 1.000, none passes; one more hit costs
//       nothing.
// Foxes' totals: 100 hits, 10 HR, 50 RBI, 5 SB; 12 W, 21 Sv, 300 outs.
SiteModel foxes_league() {
  SiteModel model = league_with(
      {{"FOX", "Foxes"}, {"OWL", "Owls"}, {"MOL", "Moles"}, {"LYN", "Lynx"}, {"HER", "Herons"}},
      {{20, 20, 20, 20, 20}});
  SiteTeam& foxes = model.teams[0];
  foxes.bat_total_year = {400, 100, 10, 50, 5, 0.25};
  foxes.pitch_total_year = {300, 12, 21, 120, 30, 90, 3.6, 1.2};
  const std::nullopt_t none = std::nullopt;
  const SiteReach alone =
      with_ties(figure(1, none, {}, none, none, none, {}, none, none), {}, none, none, false, 0.0);
  const Reach foxes_reach = {
      with_ties(figure(0.25, 0.3, {2}, 2, 1.0, none, {}, none, none), {}, 1, 0.5, true, 0.0),
      with_ties(figure(10, none, {}, none, none, 9, {4}, 0, 1.0), {1}, 1, 0.5, false, 0.5),
      alone,
      alone,
      with_ties(figure(12, 13, {1, 2, 3}, 2, 3.5, 10, {4}, 1, 0.5), {}, 1, 1.5, true, 0.0),
      with_ties(figure(21, 25, {2}, 4, 1.5, 18, {4}, 2, 1.0), {1}, 1, 0.5, false, 0.5),
      with_ties(figure(3.6, 3.3, {2}, 30, 2.0, none, {}, none, none), {}, 30, 2.0, true, 0.0),
      with_ties(figure(1.2, 1.0, {2}, none, none, none, {}, none, none), {3}, 26, 0.5, true, 0.0),
  };
  Reach others;
  others.fill(alone);
  model.standings[0].reach = {foxes_reach, others, others, others, others};
  return model;
}

TEST(ReachTable, NamesTheTieThatComesBeforePassingAndWhatOneUnitLessCostsATeamTiedNow) {
  const SiteModel model = foxes_league();
  std::string out;
  site::append_reach_table(out, model, 0);
  const struct {
    const char* category;
    const char* gain;
    const char* cushion;
  } rows[] = {
      {"Avg", "+1 hit at the same at-bats ties Moles: +0.5; +2 pass them: +1.0", "No team behind"},
      {"HR", "+1 HR breaks the tie with Owls: +0.5",
       "Tied with Owls: one HR less costs 0.5 points. Can lose no HR before Herons pass; 1.0 "
       "points at risk"},
      {"RBI", "No team ahead", "No team behind"},
      {"W", "+1 win ties Owls, Moles and Lynx: +1.5; +2 pass them: +3.5",
       "Can lose 1 win before Herons pass; 0.5 points at risk"},
      {"Sv", "+1 save breaks the tie with Owls: +0.5; +4 saves pass Moles: +1.5",
       "Tied with Owls: one save less costs 0.5 points. Can lose 2 saves before Herons pass; 1.0 "
       "points at risk"},
      {"ERA", "30 scoreless outs pass Moles: +2.0 points", "No team behind"},
      {"Ratio",
       "26 outs without a hit or walk tie Moles: +0.5; no number of outs without a hit or walk "
       "passes them",
       "Tied with Lynx: one hit or walk more costs no points"},
  };
  for (const auto& row : rows) {
    const std::string line = row_with(out, std::string("scope=\"row\">") + row.category + "</th>");
    EXPECT_NE(line.find(std::string("<td class=\"text\">") + row.gain + "</td>"), std::string::npos)
        << line;
    EXPECT_NE(line.find(std::string("<td class=\"text\">") + row.cushion + "</td>"),
              std::string::npos)
        << line;
  }
}

TEST(ReachTable, OrdersTheGainsByTheLeastAmountThatGainsPoints) {
  const SiteModel model = foxes_league();
  // Avg 1 of 101 hits, Sv 1 of 22, W 1 of 13, Ratio 26 of 326 outs, then ERA 30 of 330 outs and
  // HR 1 of 11 (equal shares: the larger gain first); RBI and SB gain nothing.
  const std::vector<int> want = {kAvg, kSv, kW, kRatio, kERA, kHR, kRBI, kSB};
  EXPECT_EQ(site::cheapest_first(model.teams[0], model.standings[0].reach[0]), want);
  std::string out;
  site::append_reach_table(out, model, 0);
  EXPECT_NE(row_with(out, "scope=\"row\">Avg</th>").find("</td><td>1.0%</td>"), std::string::npos);
}

TEST(ReachOverview, ShowsTheTieFirstAndThePassAfterIt) {
  const SiteModel model = foxes_league();
  std::string out;
  site::append_reach_overview(out, model, {"a", "b", "c", "d", "e"});
  const std::string foxes = row_with(out, ">Foxes</a>");
  EXPECT_NE(foxes.find(">+1 hit (Avg): +0.5; +2: +1.0</td><td class=\"text\" title=\"+1 save "
                       "breaks the tie with Owls: +0.5; +4 saves pass Moles: +1.5\">+1 save: "
                       "+0.5; +4: +1.5</td><td class=\"text\" title=\"+1 win ties Owls, Moles "
                       "and Lynx: +1.5; +2 pass them: +3.5\">+1 win: +1.5; +2: +3.5</td></tr>"),
            std::string::npos)
      << foxes;
}

TEST(ReachJson, AddsTheFiguresThatCountTiesAfterTheOthers) {
  const nlohmann::ordered_json json =
      nlohmann::ordered_json::parse(site::standings_json(foxes_league()));
  const nlohmann::ordered_json& reach = json.at("reach");
  ASSERT_EQ(reach.size(), 5u * 8);
  const struct {
    int category;
    const char* tie_need;
    const char* tie_gain;
    const char* one_less;
  } cases[] = {
      {kAvg, "1", "0.5", "0.0"}, {kHR, "1", "0.5", "0.5"},   {kRBI, "null", "null", "0.0"},
      {kW, "1", "1.5", "0.0"},   {kERA, "30", "2.0", "0.0"}, {kRatio, "26", "0.5", "0.0"},
  };
  for (const auto& c : cases) {
    const nlohmann::ordered_json& row = reach[static_cast<size_t>(c.category)];
    EXPECT_EQ(row.at("category"), kCategoryTable[c.category].name);
    EXPECT_EQ(row.at("tie_need").dump(), c.tie_need) << row.dump();
    EXPECT_EQ(row.at("tie_gain_points").dump(), c.tie_gain) << row.dump();
    EXPECT_EQ(row.at("one_less_points").dump(), c.one_less) << row.dump();
  }
  // The figures read as the file writes them: whole numbers and one decimal.
  const std::string text = site::standings_json(foxes_league());
  EXPECT_NE(
      text.find("\"points_at_risk\": 0.5,\n\t\t\t\"tie_need\": 1,\n\t\t\t\"tie_gain_points\": "
                "1.5,\n\t\t\t\"one_less_points\": 0.0\n\t\t}"),
      std::string::npos);
}

}  // namespace
