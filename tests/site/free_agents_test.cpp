// What a free agent is worth to a team, worked out by hand from the rule of the standings; the
// free-agent page's data, the scripts beside it and its plain list: what the page's scripts read,
// checked on models made by hand.
#include <nlohmann/json.hpp>
#include <regex>

#include "site/model/free_agent_value.h"
#include "site_test_support.h"

namespace {

using nlohmann::json;

// The JSON of the free-agent page's data element.
json page_data(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"free-agent-data\">";
  const size_t start = page.find(open);
  if (start == std::string::npos) return nullptr;
  const size_t from = start + open.size();
  return json::parse(page.substr(from, page.find("</script>", from) - from));
}

// The numbers of the free agents among all, back from their runs [first, count, ...].
std::vector<int> numbers_of(const json& rows) {
  std::vector<int> numbers;
  const json& runs = rows.at("runs");
  for (size_t r = 0; r + 1 < runs.size(); r += 2) {
    for (int k = 0; k < runs[r + 1].get<int>(); ++k) numbers.push_back(runs[r].get<int>() + k);
  }
  return numbers;
}

// The JSON a data script beside the page gives its global: the string literal of
// "JSON.parse('...')" with its escapes (doubled backslashes, \n) read back.
json script_data(const std::string& script, const std::string& global) {
  const std::string marker = "window." + global + " = JSON.parse('";
  const size_t start = script.find(marker);
  const size_t end = script.rfind("');");
  if (start == std::string::npos || end == std::string::npos || end < start) return nullptr;
  std::string text;
  for (size_t at = start + marker.size(); at < end; ++at) {
    if (script[at] == '\\' && at + 1 < end) {
      ++at;
      text += script[at] == 'n' ? '\n' : script[at];
    } else {
      text += script[at];
    }
  }
  return json::parse(text);
}

BatStats batting(int at_bats, int hits, int home_runs, int rbi, int steals) {
  BatStats bat{};
  bat.at_bats = static_cast<int16_t>(at_bats);
  bat.hits = static_cast<int16_t>(hits);
  bat.home_runs = static_cast<int16_t>(home_runs);
  bat.rbi = static_cast<int16_t>(rbi);
  bat.stolen_bases = static_cast<int16_t>(steals);
  return bat;
}

PitchStats pitching(int outs, int earned_runs, int walks, int hits, int wins, int saves) {
  PitchStats pitch{};
  pitch.outs = static_cast<int16_t>(outs);
  pitch.earned_runs = static_cast<int16_t>(earned_runs);
  pitch.walks = static_cast<int16_t>(walks);
  pitch.hits = static_cast<int16_t>(hits);
  pitch.wins = static_cast<int16_t>(wins);
  pitch.saves = static_cast<int16_t>(saves);
  return pitch;
}

// Three teams, each 3 points in some category and 1 in another:
//         Avg   HR RBI SB   W Sv  ERA   Ratio
//   A    .300   10  40  5   3  2  3.00  1.00     (points 3 2 2 2  2 2 3 3)
//   B    .250   12  30  8   2  5  4.50  1.50     (points 2 3 1 3  1 3 2 1.5)
//   C    .200    8  50  2   4  0  6.00  1.50     (points 1 1 3 1  3 1 1 1.5)
FreeAgentValue three_teams() {
  return FreeAgentValue(
      {batting(100, 30, 10, 40, 5), batting(100, 25, 12, 30, 8), batting(100, 20, 8, 50, 2)},
      {pitching(90, 10, 10, 20, 3, 2), pitching(90, 15, 15, 30, 2, 5),
       pitching(90, 20, 20, 25, 4, 0)});
}

TEST(FreeAgentValue, IsThePointsATeamWouldGainWithHisSeasonAdded) {
  const FreeAgentValue value = three_teams();
  const struct {
    const char* what;
    bool pitcher;
    BatStats bat;
    PitchStats pitch;
    double a, b, c;
  } cases[] = {
      // No at-bats leaves every Avg as it is; two home runs tie A with B for the most (2.5
      // points, not 2) and C with A (1.5, not 1), and do nothing for B, the best already.
      {"no at-bats, two home runs", false, batting(0, 0, 2, 0, 0), {}, 0.5, 0, 0.5},
      // Avg from the summed hits and at-bats: B .375 and C .350 pass A's .300, A stays first.
      {"an average of .500 over 100 at-bats", false, batting(100, 50, 0, 0, 0), {}, 0, 1, 2},
      // 9 earned runs in 3 innings: A's ERA 5.18 falls behind B's (-1), its fourth win ties C
      // (+0.5); B's ERA 6.55 falls behind C's (-1), its third win ties A (+0.5), its Ratio 1.55
      // loses the tie with C (-0.5); C gains nothing, its Ratio loses the tie with B (-0.5).
      {"a pitcher whose ERA hurts", true, {}, pitching(9, 9, 3, 3, 1, 0), -0.5, -1, -0.5},
      // Nothing added, nothing gained.
      {"no figures", true, {}, {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const double expected[] = {c.a, c.b, c.c};
    for (std::size_t team = 0; team < 3; ++team) {
      const double got = c.pitcher ? value.pitcher(team, c.pitch) : value.batter(team, c.bat);
      EXPECT_EQ(got, expected[team]) << c.what << ", team "
                                     << "ABC"[team];
    }
  }
}

TEST(FreeAgentValue, PointsCountTheTeamsAheadAndHalfOfThoseLevel) {
  const FreeAgentValue value = three_teams();
  // C's Ratio of 1.5 is level with B's, behind A's: 3 - 1 - 0.5.
  EXPECT_EQ(value.points(2, kRatio, 1.5f), 1.5);
  EXPECT_EQ(value.points(2, kRatio, 0.9f), 3);
  EXPECT_EQ(value.points(0, kHR, 12.0f), 2.5);
  EXPECT_EQ(value.points(0, kHR, 7.0f), 1);
}

TEST(FreeAgentValue, ATeamAloneGainsNothing) {
  const FreeAgentValue value({batting(50, 10, 1, 4, 0)}, {pitching(30, 5, 4, 9, 1, 0)});
  EXPECT_EQ(value.batter(0, batting(400, 150, 30, 90, 20)), 0);
  EXPECT_EQ(value.pitcher(0, pitching(300, 10, 20, 60, 15, 30)), 0);
}

SiteFreeAgent free_agent(const std::string& name, const std::string& club,
                         std::vector<std::string> positions) {
  SiteFreeAgent player;
  player.name = name;
  player.mlb_team = club;
  player.positions = std::move(positions);
  player.pitcher = player.positions == std::vector<std::string>{"P"};
  return player;
}

// Three weeks played; batters and pitchers mixed, as the model may list them.
SiteModel league_with_free_agents() {
  SiteModel model = league_with({{"A", "Ay"}}, {{8}, {8}, {8}});
  SiteFreeAgent doe = free_agent("Doe J", "BAL", {"SS", "2B"});
  doe.bat = {200, 61, 12, 40, 7, 0.305};
  SiteFreeAgent roe = free_agent("Roe T", "TOR", {"P"});
  roe.pitch = {137, 4, 2, 16, 14, 40, 3.153, 1.182};
  SiteFreeAgent idle = free_agent("Idle I", "TOR", {"P"});
  idle.pitch = {0, 0, 0, 3, 0, 0, 999, 0};
  SiteFreeAgent moe = free_agent("Moe M", "BAL", {"SS", "2B"});
  moe.bat = {5, 2, 0, 1, 0, 0.4};
  model.free_agents = {doe, roe, idle, moe};
  return model;
}

TEST(FreeAgentPage, DataHoldsEveryPlayersFiguresAsShownAndHisNumber) {
  const WrittenSite site(league_with_free_agents());
  ASSERT_TRUE(site.written()) << site.error();
  const json data = page_data(site.read("free-agents.html"));
  ASSERT_TRUE(data.is_object());
  EXPECT_EQ(data.at("weeks"), 3);

  const json& batters = data.at("batters");
  EXPECT_EQ(batters.at("Player"), json({"Doe J", "Moe M"}));
  EXPECT_EQ(numbers_of(batters), std::vector<int>({0, 3}));
  const json& positions = data.at("positions");
  const json& clubs = data.at("clubs");
  EXPECT_EQ(positions.at(batters.at("Pos")[0].get<size_t>()), "SS 2B");
  EXPECT_EQ(clubs.at(batters.at("Team")[1].get<size_t>()), "BAL");
  const struct {
    const char* column;
    int doe, moe;
  } batting[] = {{"AB", 200, 5}, {"H", 61, 2}, {"HR", 12, 0},
                 {"RBI", 40, 1}, {"SB", 7, 0}, {"Avg", 305, 400}};  // Avg in thousandths
  for (const auto& c : batting) {
    EXPECT_EQ(batters.at(c.column), json({c.doe, c.moe})) << c.column;
  }

  const json& pitchers = data.at("pitchers");
  EXPECT_EQ(pitchers.at("Player"), json({"Roe T", "Idle I"}));
  EXPECT_EQ(numbers_of(pitchers), std::vector<int>({1, 2}));
  EXPECT_EQ(clubs.at(pitchers.at("Team")[0].get<size_t>()), "TOR");
  const struct {
    const char* column;
    int roe, idle;
  } pitching[] = {{"IP", 137, 0},     {"W", 4, 0},   {"Sv", 2, 0},  {"ERA", 3153, 999000},
                  {"Ratio", 1182, 0}, {"ER", 16, 3}, {"BB", 14, 0}, {"H", 40, 0}};  // IP in outs
  for (const auto& c : pitching) {
    EXPECT_EQ(pitchers.at(c.column), json({c.roe, c.idle})) << c.column;
  }
}

TEST(FreeAgentPage, ValuesRecentFiguresAndPageKeysLieBesideThePageInItsRowOrder) {
  SiteModel model = league_with_free_agents();
  model.teams = {model.teams[0], model.teams[0]};
  // A keyword of the characters a string literal, a script and a page must each escape.
  const std::string code = "B&\"<'\\\xE2\x80\xA8";
  model.teams[1].code = code;
  for (SiteWeekStandings& week : model.standings) {
    week.year.push_back(week.year[0]);
    week.week.push_back(week.week[0]);
  }
  model.valued_teams = {1, 0};  // the standings' order, not the teams'
  // Doe and Moe bat, Roe and Idle pitch: by table, in the model's order.
  const std::vector<std::vector<double>> values = {{1.5, -2}, {-0.5, 3}, {0, 0}, {0, 0.5}};
  for (size_t i = 0; i < values.size(); ++i) {
    model.free_agents[i].values = values[i];
    model.free_agents[i].page_key = "key-" + std::to_string(i);
  }
  model.free_agents[0].bat_recent = {SiteBatting{20, 7, 1, 3, 0, 0.35},
                                     SiteBatting{9, 2, 0, 1, 0, 2.0 / 9},
                                     SiteBatting{4, 0, 0, 0, 0, 0}};
  model.free_agents[1].pitch_recent[2] = {7, 1, 0, 2, 1, 3, 18.0 / 7, 12.0 / 7};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();

  const json worth = script_data(site.read("free-agent-values.js"), "diamaxFreeAgentValues");
  ASSERT_TRUE(worth.is_object());
  // In half points, a list per team of the standings, each with a row per player of the table.
  EXPECT_EQ(worth.at("teams"), json({code, "A"}));
  const std::string values_script = site.read("free-agent-values.js");
  EXPECT_EQ(count_of(values_script, "'"), 2u) << "only the quotes of the literal";
  EXPECT_EQ(values_script.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_EQ(worth.at("batters"), json({{3, 0}, {-4, 1}}));
  EXPECT_EQ(worth.at("pitchers"), json({{-1, 0}, {6, 0}}));
  // The picker offers the same teams, the mean first.
  const std::string page = site.read("free-agents.html");
  EXPECT_NE(page.find("<select id=\"fa-for\"><option value=\"\">every team: the mean</option>"
                      "<option value=\"B&amp;&quot;&lt;&#39;\\\xE2\x80\xA8\">Ay</option><option "
                      "value=\"A\">Ay</option>"
                      "</select>"),
            std::string::npos);

  const json recent = script_data(site.read("free-agent-recent.js"), "diamaxFreeAgentRecent");
  ASSERT_TRUE(recent.is_object());
  // Three weeks read: the last 4 are the season.
  EXPECT_EQ(recent.at("spans"), json::parse(R"([{"weeks":4,"first":1,"last":3},
      {"weeks":2,"first":2,"last":3},{"weeks":1,"first":3,"last":3}])"));
  const json& batters = recent.at("batters");
  ASSERT_EQ(batters.size(), 3u);
  EXPECT_EQ(batters[0].at("AB"), json({20, 0}));
  EXPECT_EQ(batters[0].at("Avg"), json({350, 0}));
  EXPECT_EQ(batters[1].at("Avg"), json({222, 0}));
  EXPECT_EQ(batters[2].at("H"), json({0, 0}));
  const json& pitchers = recent.at("pitchers");
  EXPECT_EQ(pitchers[2].at("IP"), json({7, 0}));
  EXPECT_EQ(pitchers[2].at("ERA"), json({2571, 0}));
  EXPECT_EQ(pitchers[2].at("Ratio"), json({1714, 0}));
  EXPECT_EQ(pitchers[0].at("W"), json({0, 0}));

  const json keys = script_data(site.read("free-agent-links.js"), "diamaxFreeAgentLinks");
  ASSERT_TRUE(keys.is_object());
  EXPECT_EQ(keys.at("batters"), json({"key-0", "key-3"}));
  EXPECT_EQ(keys.at("pitchers"), json({"key-1", "key-2"}));
}

TEST(FreeAgentPage, PlayersAreOrderedByLastNameThenFirstCaseAside) {
  SiteModel model = league_with({{"A", "Ay"}}, {{8}});
  const std::pair<const char*, const char*> names[] = {
      {"mccrocuze", "TP"}, {"Mc", "Z"}, {"Abe", "B"}, {"ABE", "A"}, {"Able", ""}};
  for (const auto& [last, first] : names) {
    SiteFreeAgent player = free_agent(std::string(first) + " " + last, "BAL", {"C"});
    player.last_name = last;
    player.first_name = first;
    model.free_agents.push_back(player);
  }
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const json data = page_data(site.read("free-agents.html"));
  // Each row's place: ABE A, Abe B, Able, Mc Z, mccrocuze TP.
  EXPECT_EQ(data.at("batters").at("names"), json({4, 3, 1, 0, 2}));
}

TEST(FreeAgentPage, WithoutValuesThereIsNoValueColumnNorTeamChoice) {
  SiteModel model = league_with_free_agents();
  SiteModel valued = model;
  valued.valued_teams = {0};
  for (SiteFreeAgent& player : valued.free_agents) player.values = {0};
  const WrittenSite with(valued), without(model);
  ASSERT_TRUE(with.written() && without.written());
  const std::string shown = with.read("free-agents.html");
  const std::string plain = without.read("free-agents.html");
  // A Value heading in each table, the team picker and the rule, or none of them.
  const struct {
    const char* part;
    size_t shown;
  } parts[] = {{"data-col=\"Value\"", 2}, {"id=\"fa-for\"", 1}, {"id=\"value-rule\"", 1}};
  for (const auto& [part, count] : parts) {
    EXPECT_EQ(count_of(shown, part), count) << part;
    EXPECT_EQ(count_of(plain, part), 0u) << part;
  }
  // The spans of weeks are there either way.
  EXPECT_EQ(count_of(plain,
                     "<button type=\"button\" value=\"4\" aria-pressed=\"false\">"
                     "Last 4 weeks</button>"),
            1u);
}

TEST(FreeAgentPage, RateColumnsQualifyByWeeksPlayedAndFewerIsBetterForPitchersAllowed) {
  const WrittenSite site(league_with_free_agents());
  ASSERT_TRUE(site.written()) << site.error();
  const std::string page = site.read("free-agents.html");
  // Two at-bats a week for Avg, three outs a week for ERA and Ratio; three weeks played.
  std::map<std::string, std::string> qualify, first;
  const std::regex heading("<th scope=\"col\"[^>]*data-col=\"([A-Za-z]+)\"([^>]*)>");
  const std::regex attribute("data-(qualify|first)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), heading);
       it != std::sregex_iterator(); ++it) {
    const std::string rest = (*it)[2];
    for (auto a = std::sregex_iterator(rest.begin(), rest.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      ((*a)[1] == "qualify" ? qualify : first)[(*it)[1]] += (*a)[2].str() + " ";
    }
  }
  EXPECT_EQ(qualify, (std::map<std::string, std::string>{
                         {"Avg", "AB:6 "}, {"ERA", "IP:9 "}, {"Ratio", "IP:9 "}}));
  // H is in both tables; only the pitchers' sorts lowest first.
  EXPECT_EQ(
      first,
      (std::map<std::string, std::string>{
          {"ERA", "low "}, {"Ratio", "low "}, {"ER", "low "}, {"BB", "low "}, {"H", "low "}}));
  EXPECT_EQ(count_of(page, "data-col=\"H\""), 2u);
  EXPECT_NE(page.find("at least 2 at-bats per week played: 6 at-bats after week 3"),
            std::string::npos);
  EXPECT_NE(page.find("at least one inning (3 outs) per week played: 3 innings after week 3"),
            std::string::npos);
}

TEST(FreeAgentPage, WithoutScriptEveryPlayerIsListedWithHisFigures) {
  const WrittenSite site(league_with_free_agents());
  ASSERT_TRUE(site.written()) << site.error();
  const std::string page = site.read("free-agents.html");
  const std::regex line_end("\n");
  const struct {
    const char* name;
    std::vector<std::string> shown;
  } cases[] = {
      {"Doe J", {"SS 2B", "BAL", "200", "61", "12", "40", "7", "0.305"}},
      {"Moe M", {"SS 2B", "BAL", "5", "2", "0", "1", "0", "0.400"}},
      {"Roe T", {"P", "TOR", "45.2", "4", "2", "3.153", "1.182", "16", "14", "40"}},
      // No outs: no ERA nor Ratio to show, whatever the earned runs.
      {"Idle I", {"P", "TOR", "0.0", "0", "0", "\xE2\x80\x93", "\xE2\x80\x93", "3", "0", "0"}},
  };
  for (const auto& c : cases) {
    const size_t at = page.find(std::string("\n") + c.name + " ");
    ASSERT_NE(at, std::string::npos) << c.name;
    const std::string line = page.substr(at + 1, page.find('\n', at + 1) - at - 1);
    std::istringstream words(line.substr(std::string(c.name).size()));
    std::vector<std::string> got;
    for (std::string word; words >> word;) got.push_back(word);
    // Positions are one word each in the line; join them back.
    std::vector<std::string> expected;
    for (const std::string& text : c.shown) {
      std::istringstream parts(text);
      for (std::string word; parts >> word;) expected.push_back(word);
    }
    EXPECT_EQ(got, expected) << line;
    // The line is inside the page's noscript part.
    EXPECT_LT(page.rfind("<noscript>", at), at);
    EXPECT_GT(page.find("</noscript>", at), at);
    EXPECT_LT(page.rfind("</noscript>", at) + 1, page.rfind("<noscript>", at) + 1);
  }
}

TEST(FreeAgentPage, HostileNamesStayTextInTheData) {
  SiteModel model = league_with({{"A", "Ay"}}, {{8}});
  const std::string hostile = "</script><b>\"&'\\ x\x01y\tz Caf\xE9 \xE2\x80\xA8 \xC2\x85";
  model.free_agents = {free_agent(hostile, hostile, {hostile})};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string page = site.read("free-agents.html");
  EXPECT_EQ(page.find("</script><b>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  const json data = page_data(page);
  ASSERT_TRUE(data.is_object());
  // As every page reads a name: a control (of ASCII or C1) is U+FFFD, a tab a blank, a stray
  // byte its letter.
  const std::string read =
      "</script><b>\"&'\\ x\xEF\xBF\xBDy z Caf\xC3\xA9 \xE2\x80\xA8 \xEF\xBF\xBD";
  EXPECT_EQ(data.at("batters").at("Player")[0], read);
  EXPECT_EQ(data.at("clubs")[0], read);
  EXPECT_EQ(data.at("positions")[0], read);
}

}  // namespace
