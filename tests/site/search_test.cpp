// The player search: its field on every page and the players.js its script reads, checked on
// models made by hand.
#include <nlohmann/json.hpp>

#include "site_test_support.h"

namespace {

using nlohmann::json;

// The object players.js gives the search: the text between "= " and the closing ";".
json players_data(const std::string& script) {
  const std::string marker = "window.diamaxPlayers = ";
  const size_t start = script.find(marker);
  const size_t end = script.rfind(';');
  if (start == std::string::npos || end == std::string::npos) return nullptr;
  return json::parse(script.substr(start + marker.size(), end - start - marker.size()));
}

SitePlayer player(const std::string& name, const std::string& key, const std::string& club,
                  const std::string& positions) {
  SitePlayer player;
  player.name = name;
  player.page_key = key;
  player.mlb_team = club;
  player.positions = positions;
  return player;
}

SiteStint stint(int team, SiteStintState state) {
  SiteStint stint;
  stint.team = team;
  stint.state = state;
  return stint;
}

// The texts a field of numbers names in its list, player by player.
std::vector<std::string> named(const json& players, const char* numbers, const char* texts) {
  std::vector<std::string> out;
  for (const json& n : players.at(numbers)) out.push_back(players.at(texts).at(n.get<size_t>()));
  return out;
}

TEST(PlayerSearch, PlayersScriptHoldsEveryPlayerInTheModelsOrderWithHisPageAndStanding) {
  SiteModel model = league_with({{"A", "Ay"}, {"a%", "Second"}}, {{8, 9}});
  SitePlayer abel = player("R. Abel", "b-abel-r", "BAL", "2B SS");
  SitePlayer baker = player("T. Baker", "p-baker-t", "NYY", "P");
  baker.pitcher = true;
  baker.availability = SiteAvailability::kRostered;
  baker.stints = {stint(1, SiteStintState::kActive)};
  // Released by one team and reserved by the other, who holds him.
  SitePlayer cole = player("C. Cole", "b-cole-c", "KC", "OF");
  cole.availability = SiteAvailability::kRostered;
  cole.status = "DL on 05/01";
  cole.stints = {stint(0, SiteStintState::kReleased), stint(1, SiteStintState::kReserved)};
  SitePlayer dunn = player("D. Dunn", "b-dunn-d", "KC", "");
  dunn.availability = SiteAvailability::kHidden;
  dunn.stints = {stint(0, SiteStintState::kReleased)};
  model.players = {abel, baker, cole, dunn};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const json players = players_data(site.read("players.js"));
  ASSERT_TRUE(players.is_object());

  EXPECT_EQ(players.at("name"), json({"R. Abel", "T. Baker", "C. Cole", "D. Dunn"}));
  EXPECT_EQ(players.at("key"), json({"b-abel-r", "p-baker-t", "b-cole-c", "b-dunn-d"}));
  EXPECT_EQ(named(players, "club", "clubs"), std::vector<std::string>({"BAL", "NYY", "KC", "KC"}));
  EXPECT_EQ(named(players, "pos", "positions"), std::vector<std::string>({"2B SS", "P", "OF", ""}));
  EXPECT_EQ(players.at("team"), json({-1, 1, 1, -1}));
  EXPECT_EQ(named(players, "status", "statuses"),
            std::vector<std::string>({"Free agent", "Active", "Reserve, DL on 05/01", "Hidden"}));
  // Each team's name, code and page, the page named as the site names it.
  EXPECT_EQ(players.at("teams"),
            json({{"Ay", "A", "teams/A.html"}, {"Second", "a%", "teams/a%2525.html"}}));
  EXPECT_TRUE(std::filesystem::is_regular_file(site.folder() / "teams" / "a%25.html"));
}

TEST(PlayerSearch, HostileNamesStayTextInThePlayersScript) {
  SiteModel model = league_with({{"A", "Ay"}}, {{8}});
  const std::string hostile = "</script><b>\"&'\\ x\x01y\tz Caf\xE9 \xE2\x80\xA8 \xC2\x85";
  model.players = {player(hostile, "b-x-y", hostile, hostile)};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  // players.js is read by a <script src> as code.
  const std::string script = site.read("players.js");
  EXPECT_EQ(script.find("</script"), std::string::npos);
  EXPECT_EQ(script.find("\xE2\x80\xA8"), std::string::npos);
  const json players = players_data(script);
  ASSERT_TRUE(players.is_object());
  // As every page reads a name: a control (of ASCII or C1) is U+FFFD, a tab a blank, a stray
  // byte its letter.
  const std::string read =
      "</script><b>\"&'\\ x\xEF\xBF\xBDy z Caf\xC3\xA9 \xE2\x80\xA8 \xEF\xBF\xBD";
  EXPECT_EQ(players.at("name")[0], read);
  EXPECT_EQ(players.at("clubs")[0], read);
  EXPECT_EQ(players.at("positions")[0], read);
}

TEST(PlayerSearch, EveryPageHasTheFieldAndLoadsItsScriptFromTheSiteFolder) {
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{8, 9}});
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  size_t pages = 0;
  for (const std::string& name : files_under(site.folder())) {
    if (!name.ends_with(".html")) continue;
    ++pages;
    const std::string page = site.read(name);
    const std::string root = name.starts_with("teams/") ? "../" : "";
    EXPECT_EQ(count_of(page, "id=\"player-search\""), 1u) << name;
    EXPECT_EQ(count_of(page, "<label for=\"player-search-q\""), 1u) << name;
    EXPECT_EQ(count_of(page, "<script src=\"" + root + "search.js\" defer>"), 1u) << name;
    // Hidden until the script shows it, inside the page's header.
    EXPECT_LT(page.find("id=\"player-search\""), page.find("</header>")) << name;
    EXPECT_NE(page.find("id=\"player-search\" class=\"search\" role=\"search\" hidden>"),
              std::string::npos)
        << name;
  }
  EXPECT_EQ(pages, 7u);  // index, a week, free agents, moves, the player page and the two teams
}

}  // namespace
