// standings.csv and standings.json: the header, the rows of every week and scope, number
// formats, quoting, CR LF line ends, places with ties, a team that joins during the season, and
// JSON that holds the same rows.
#include "site/pages/standings_files.h"

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "site_test_support.h"

namespace {

// Builds small models, has the site written into a temporary folder and reads the two standings
// files back as text. The CSV is cut up by csv_lines and csv_fields, the JSON by the nlohmann
// parser, and one test compares the two row by row. The layout test calls site::standings_json
// directly, so it needs no folder. The header below fixes the column positions the tests index by:
// 0 to 4 name the row, 5 to 12 hold values, 13 to 20 points, 21 the total and 22 the place, 23 in
// all.
const char* const kHeader =
    "scope,week,date,team,team_name,Avg,HR,RBI,SB,W,Sv,ERA,Ratio,Avg_pts,HR_pts,RBI_pts,SB_pts,"
    "W_pts,Sv_pts,ERA_pts,Ratio_pts,total,place";

SiteModel two_team_week() {
  SiteModel model = league_with({{"TIGE", "Tigers"}, {"BEAR", "Bears"}}, {{13, 11}});
  // Only this row and the Bears' week row get figures of their own; the other two keep what
  // league_with gives them. The Tigers' 13 stands against the Bears' 11 year to date, hence place
  // 1.
  SiteStandingRow& tigers = model.standings[0].year[0];
  tigers.values = {0.28571, 45, 152, 21, 12, 7, 3.14159, 1.2};
  tigers.points = {2, 1.5, 2, 1, 2, 1.5, 1, 2};
  tigers.total = 13;
  SiteStandingRow& bears = model.standings[0].week[1];
  // The figures have more decimals than the file prints, so rounding shows: 10.0 / 3 becomes 3.333
  // and 1.45678 becomes 1.457, not 1.456.
  bears.values = {0.3, 3, 17, 0, 1, 0, 10.0 / 3, 1.45678};
  bears.points = {2, 2, 1, 0.5, 1.5, 1, 2, 1};
  // Without week totals league_with halves the year's, so the Tigers have 13 / 2 = 6.5 for the
  // week and the Bears' 11.5 takes place 1.
  bears.total = 11.5;
  return model;
}

TEST(StandingsCsv, HeaderThenOneLinePerWeekScopeAndTeamWithTheirFormats) {
  const WrittenSite site(two_team_week());
  ASSERT_TRUE(site.written()) << site.error();
  bool crlf = false;
  const std::vector<std::string> lines = csv_lines(site.read("standings.csv"), &crlf);
  EXPECT_TRUE(crlf) << "every line, the last too, ends in CR LF";
  // The header and 1 week x 2 scopes x 2 teams.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], kHeader);
  // The expected rows are looked up anywhere after the header, so this test does not fix the order
  // of the rows.
  const std::vector<std::string> rows(lines.begin() + 1, lines.end());
  // Avg, ERA and Ratio with three decimals, counts whole, points and totals with one decimal.
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "ytd,1,05/01,TIGE,Tigers,0.286,45,152,21,12,7,3.142,1.200,"
                      "2.0,1.5,2.0,1.0,2.0,1.5,1.0,2.0,13.0,1"),
            rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "week,1,05/01,BEAR,Bears,0.300,3,17,0,1,0,3.333,1.457,"
                      "2.0,2.0,1.0,0.5,1.5,1.0,2.0,1.0,11.5,1"),
            rows.end());
}

TEST(StandingsCsv, QuotesNamesAndCodesThatHoldCommasOrQuotes) {
  SiteModel model = league_with({{"A,B", "Smith, \"Big\" Jones"}, {"PLAIN", "Plain"}}, {{20, 10}});
  // The date passes through the same quoting as the names: 5"1 must be written as "5""1", the
  // inner quote doubled.
  model.weeks[0].date = "5\"1";
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string csv = site.read("standings.csv");
  EXPECT_NE(csv.find(",\"5\"\"1\",\"A,B\",\"Smith, \"\"Big\"\" Jones\","), std::string::npos);
  // A field without a comma or quote stays bare, even beside one that is quoted.
  EXPECT_NE(csv.find(",\"5\"\"1\",PLAIN,Plain,"), std::string::npos);
  for (const std::string& line : csv_lines(csv)) {
    bool ok = false;
    const std::vector<std::string> fields = csv_fields(line, &ok);
    EXPECT_TRUE(ok) << line;
    // Stops the test before the indexing below if a line splits into too few fields; an unquoted
    // comma would give more than 23.
    ASSERT_EQ(fields.size(), 23u) << line;
    if (fields[0] != "scope") {
      EXPECT_EQ(fields[2], "5\"1");
    }
    if (fields[3] == "A,B") {
      EXPECT_EQ(fields[4], "Smith, \"Big\" Jones");
    }
  }
}

// The place of each team in each scope, read from standings.csv: place[scope][team code].
std::map<std::string, std::map<std::string, std::string>> csv_places(const WrittenSite& site,
                                                                     const std::string& week) {
  std::map<std::string, std::map<std::string, std::string>> place;
  for (const std::string& line : csv_lines(site.read("standings.csv"))) {
    const std::vector<std::string> f = csv_fields(line);
    // The header drops out here too, as its second field is the word "week" and not a number. The
    // size check keeps f[22] within the record.
    if (f.size() == 23 && f[1] == week) place[f[0]][f[3]] = f[22];
  }
  return place;
}

TEST(StandingsCsv, PlaceIsOneMoreThanTheTeamsWithMoreTotalPoints) {
  struct Case {
    std::vector<double> year, week;
    std::vector<std::string> year_places, week_places;
  };
  // In the third case the year's two totals of 40.5 share place 1, 40 has two teams above it and
  // is 3, 39.5 has three and is 4, and 12 is 5. A shared place thus uses up the places after it.
  const Case cases[] = {
      {{50, 50, 40, 40, 30}, {1, 2, 3, 4, 5}, {"1", "1", "3", "3", "5"}, {"5", "4", "3", "2", "1"}},
      {{10, 20, 30, 20, 5}, {7, 7, 7, 7, 7}, {"4", "2", "1", "2", "5"}, {"1", "1", "1", "1", "1"}},
      {{40.5, 40, 40.5, 12, 39.5},
       {3, 3, 2, 2, 1},
       {"1", "3", "1", "5", "4"},
       {"1", "1", "3", "3", "5"}},
  };
  const std::vector<std::pair<std::string, std::string>> teams = {
      {"A", "Ay"}, {"B", "Bee"}, {"C", "Cee"}, {"D", "Dee"}, {"E", "Ee"}};
  for (const Case& c : cases) {
    const WrittenSite site(league_with(teams, {c.year}, {c.week}));
    ASSERT_TRUE(site.written()) << site.error();
    // Not const, because operator[] inserts: a team without a row reads as an empty place and
    // fails the comparison.
    auto place = csv_places(site, "1");
    for (size_t t = 0; t < teams.size(); ++t) {
      EXPECT_EQ(place["ytd"][teams[t].first], c.year_places[t]) << "team " << teams[t].first;
      EXPECT_EQ(place["week"][teams[t].first], c.week_places[t]) << "team " << teams[t].first;
    }
  }
}

TEST(StandingsCsv, EveryWeekScopeAndTeamOnceWithItsDate) {
  const std::vector<std::pair<std::string, std::string>> teams = {
      {"A", "Ay"}, {"B", "Bee"}, {"C", "Cee"}};
  const SiteModel model = league_with(teams, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  std::map<std::tuple<std::string, std::string, std::string>, int> seen;
  for (const std::string& line : csv_lines(site.read("standings.csv"))) {
    const std::vector<std::string> f = csv_fields(line);
    if (f[0] == "scope") continue;
    ++seen[{f[0], f[1], f[3]}];
    const int week = std::stoi(f[1]);
    // Must come before the next check, which uses week - 1 as an index into the model's weeks.
    ASSERT_TRUE(week >= 1 && week <= 4) << line;
    EXPECT_EQ(f[2], model.weeks[week - 1].date) << line;
  }
  // The number of distinct keys, 24, shows a row that is absent; the counts below show one written
  // twice.
  EXPECT_EQ(seen.size(), 2u * 4u * 3u);
  for (const auto& [key, count] : seen) EXPECT_EQ(count, 1);
}

TEST(StandingsCsv, ATeamHasRowsFromItsFirstWeekAndPlacesCountOnlyTheTeamsOfTheWeek) {
  const WrittenSite site(league_with_late_team());
  ASSERT_TRUE(site.written()) << site.error();
  using Places = std::map<std::string, std::string>;
  const struct {
    std::string week;
    Places ytd, week_alone;
  } cases[] = {
      // LATE's rows of weeks 1 and 2 would put it first and push every other team down.
      {"1", {{"A", "1"}, {"B", "2"}, {"C", "3"}}, {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
      {"2", {{"A", "2"}, {"B", "1"}, {"C", "3"}}, {{"A", "2"}, {"B", "1"}, {"C", "3"}}},
      {"3",
       {{"A", "3"}, {"B", "1"}, {"C", "4"}, {"LATE", "2"}},
       {{"A", "2"}, {"B", "2"}, {"C", "2"}, {"LATE", "1"}}},
      {"4",
       {{"A", "4"}, {"B", "2"}, {"C", "1"}, {"LATE", "2"}},
       {{"A", "2"}, {"B", "4"}, {"C", "1"}, {"LATE", "2"}}},
      {"5",
       {{"A", "4"}, {"B", "2"}, {"C", "3"}, {"LATE", "1"}},
       {{"A", "3"}, {"B", "2"}, {"C", "4"}, {"LATE", "1"}}},
  };
  for (const auto& c : cases) {
    auto place = csv_places(site, c.week);
    // Whole maps are compared, so a row for LATE in week 1 or 2 fails even if the other places are
    // right.
    EXPECT_EQ(place["ytd"], c.ytd) << "week " << c.week;
    EXPECT_EQ(place["week"], c.week_alone) << "week " << c.week;
  }
  // Three teams in two weeks and four in three, in both scopes, and nothing twice.
  EXPECT_EQ(csv_lines(site.read("standings.csv")).size(), 1u + 2 * (2 * 3 + 3 * 4));
}

TEST(StandingsJson, HoldsEachTeamsFirstWeekAndNoRowBeforeIt) {
  const WrittenSite site(league_with_late_team());
  ASSERT_TRUE(site.written()) << site.error();
  const nlohmann::json json = nlohmann::json::parse(site.read("standings.json"));
  ASSERT_EQ(json.at("teams").size(), 4u);
  EXPECT_EQ(json.at("teams")[0].at("first_week"), 1);
  EXPECT_EQ(json.at("teams")[3].at("team"), "LATE");
  EXPECT_EQ(json.at("teams")[3].at("first_week"), 3);
  std::map<std::string, int> rows;  // by team
  for (const nlohmann::json& row : json.at("rows")) {
    const std::string team = row.at("team");
    ++rows[team];
    if (team == "LATE") {
      EXPECT_GE(row.at("week").get<int>(), 3) << row.dump();
    }
  }
  // Two scopes for each week played: 5 x 2 = 10, and for LATE weeks 3 to 5, 3 x 2 = 6.
  const std::map<std::string, int> expected = {{"A", 10}, {"B", 10}, {"C", 10}, {"LATE", 6}};
  EXPECT_EQ(rows, expected);
}

TEST(StandingsJson, HoldsTheLeagueTheWeeksAndTheRowsOfTheCsv) {
  SiteModel model = two_team_week();
  model.league_name = "Caf\xE9 \"&' <League>";  // a Latin-1 byte and markup characters
  model.teams[1].name = "Smith, \"Big\" Jones";
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();

  const nlohmann::json json = nlohmann::json::parse(site.read("standings.json"));
  EXPECT_EQ(json.at("league"), "Caf\xC3\xA9 \"&' <League>");
  ASSERT_EQ(json.at("weeks").size(), 1u);
  EXPECT_EQ(json.at("weeks")[0].at("week"), 1);
  EXPECT_EQ(json.at("weeks")[0].at("date"), "05/01");

  const std::vector<std::string> lines = csv_lines(site.read("standings.csv"));
  const std::vector<std::string> keys = csv_fields(lines[0]);
  std::map<std::string, nlohmann::json> json_rows;  // by scope and team
  for (const nlohmann::json& row : json.at("rows")) {
    // Scope and team are enough as a key only because this model has a single week; with more,
    // later weeks would overwrite earlier ones.
    json_rows[row.at("scope").get<std::string>() + "/" + row.at("team").get<std::string>()] = row;
  }
  ASSERT_EQ(json_rows.size(), lines.size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = csv_fields(lines[i]);
    const nlohmann::json& row = json_rows[fields[0] + "/" + fields[3]];
    // A row absent from the JSON is inserted as null by operator[] above, and null has size 0, so
    // the test ends here before row.at is reached.
    ASSERT_EQ(row.size(), keys.size()) << lines[i];
    for (size_t k = 0; k < keys.size(); ++k) {
      const nlohmann::json& value = row.at(keys[k]);
      if (value.is_string()) {
        EXPECT_EQ(value.get<std::string>(), fields[k]) << keys[k];
      } else {
        // The JSON number must equal the figure as the CSV prints it, so 0.28571 is held as 0.286.
        EXPECT_DOUBLE_EQ(value.get<double>(), std::stod(fields[k])) << keys[k] << " " << lines[i];
      }
    }
  }
  // The comparison as doubles cannot tell 45 from 45.0, so the type is checked apart.
  EXPECT_TRUE(json_rows["ytd/TIGE"].at("HR").is_number_integer());
}

// The file is laid out as the JSON library writes a document: reading it and writing it again
// with one tab per level gives the same bytes, whatever the texts and figures hold.
TEST(StandingsJson, IsLaidOutAsTheJsonLibraryWritesIt) {
  SiteModel odd = two_team_week();
  // JSON requires 0x01 and 0x1F to be escaped but not 0x7F; quotes, backslashes and stray bytes
  // are mixed in with them.
  odd.league_name =
      "Tab\there \"q\" back\\slash \x01\x1F\x7F \b\f\n\r caf\xE9 \xE2\x82\xAC \x93x\x94";
  odd.teams[0].code = "C\\D";
  odd.teams[0].owner = "\xF0\x9F\x98\x80 \xC3 \xED\xA0\x80";  // valid, cut short, a surrogate
  odd.weeks[0].date = "\"05/01\"";
  SiteStandingRow& row = odd.standings[0].year[0];
  row.values = {std::nan(""), 1e17, -0.0, std::numeric_limits<double>::infinity(),
                -3,           2e16, 1e-5, 123456.7891};
  row.points = {-0.0, 0.05, 1e-9, -2.25, 1e300, 7, 0.1, 99.95};
  row.total = 1.0 / 3;
  SiteModel late = league_with_late_team();
  late.teams[3].first_week = 4;
  // The empty model covers lists with no elements, which the library writes on one line as [].
  for (const SiteModel& model : {SiteModel{}, odd, late}) {
    const std::string text = site::standings_json(model);
    // ordered_json keeps the keys in the order read; plain json would sort them, and the text
    // written again would differ.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(text, document.dump(1, '\t') + "\n");
  }
  // The same bytes after a round trip prove the layout, not the content, so the odd model's texts
  // and number types are checked here.
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(site::standings_json(odd));
  EXPECT_EQ(document.at("league"),
            "Tab\there \"q\" back\\slash \x01\x1F\x7F \b\f\n\r caf\xC3\xA9 "
            "\xE2\x82\xAC \xC2\x93x\xC2\x94");
  for (const nlohmann::ordered_json& ytd : document.at("rows")) {
    // Only the year-to-date row of the first team was given the odd figures.
    if (ytd.at("scope") != "ytd" || ytd.at("team") != "C\\D") continue;
    EXPECT_TRUE(ytd.at("Avg").is_null()) << "not a number";
    EXPECT_TRUE(ytd.at("SB").is_null()) << "no infinity in JSON";
    EXPECT_TRUE(ytd.at("HR").is_number_float()) << "too large for a whole number";
    EXPECT_TRUE(ytd.at("W").is_number_integer());
  }
}

}  // namespace
