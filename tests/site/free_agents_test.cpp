// The free-agent page's data and plain list: what the page's script reads, checked on models
// made by hand.
#include <nlohmann/json.hpp>
#include <regex>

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
      {"Idle I", {"P", "TOR", "0.0", "0", "0", "999.000", "0.000", "3", "0", "0"}},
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
