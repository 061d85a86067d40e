// The player page: the links to it from the pages that name players, its data files (which
// file holds a player, and how his weeks and stints are written there) and what the page itself
// holds for its script; checked on models made by hand.
#include <nlohmann/json.hpp>

#include "site/pages/player_data.h"
#include "site_test_support.h"

namespace {

using nlohmann::json;

// The object a data file sets: the text from its "= " to the closing ";".
json data_file(const std::string& script) {
  const size_t start = script.find("] = {");
  const size_t end = script.rfind(';');
  if (start == std::string::npos || end == std::string::npos) return nullptr;
  return json::parse(script.substr(start + 4, end - start - 4));
}

// The JSON of player.html's data element.
json page_data(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"player-site\">";
  const size_t start = page.find(open);
  if (start == std::string::npos) return nullptr;
  const size_t from = start + open.size();
  return json::parse(page.substr(from, page.find("</script>", from) - from));
}

SiteRosterLine line(const std::string& name, const std::string& key) {
  SiteRosterLine line;
  line.player = name;
  line.page_key = key;
  line.slot = "OF";
  return line;
}

TEST(PlayerLinks, EveryNamedPlayerLinksToHisPageFromTeamPagesAndTheMovesPage) {
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{8, 9}, {9, 8}});
  model.teams[0].roster = {line("R. Abel", "b-abel-r"), line("No Key", "")};
  model.teams[0].reserve = {line("T. Baker", "p-baker-t")};
  model.teams[0].reserve[0].pitcher = true;
  model.teams[0].departed = {line("C. Cole", "b-cole-c")};
  // A key as a hand-made model may hold it: what an address cannot hold is percent-encoded.
  model.teams[1].roster = {line("Odd O", "b-a \"b\"")};
  model.moves = {{1, 0, SiteMoveKind::kClaim, "R. Abel", "OF", "", "b-abel-r"}};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();

  const std::string team = site.read("teams/A.html");
  const auto cell = [](const std::string& url, const std::string& name) {
    return "<th scope=\"row\" class=\"text name\"><a href=\"" + url + "\">" + name + "</a></th>";
  };
  // Roster, reserve list and the players who left, then the team's own moves.
  EXPECT_NE(between(team, "id=\"roster\"", "</section>")
                .find(cell("../player.html#p=b-abel-r", "R. Abel")),
            std::string::npos);
  EXPECT_NE(between(team, "id=\"reserve\"", "</section>")
                .find(cell("../player.html#p=p-baker-t", "T. Baker")),
            std::string::npos);
  EXPECT_NE(between(team, "id=\"departed\"", "</section>")
                .find(cell("../player.html#p=b-cole-c", "C. Cole")),
            std::string::npos);
  EXPECT_NE(between(team, "id=\"moves\"", "</section>")
                .find(cell("../player.html#p=b-abel-r", "R. Abel")),
            std::string::npos);
  EXPECT_NE(team.find("<th scope=\"row\" class=\"text name\">No Key</th>"), std::string::npos);
  EXPECT_NE(site.read("teams/B.html").find(cell("../player.html#p=b-a%20%22b%22", "Odd O")),
            std::string::npos);
  // From the top of the site.
  EXPECT_NE(site.read("moves.html").find(cell("player.html#p=b-abel-r", "R. Abel")),
            std::string::npos);
}

TEST(PlayerData, APlayerIsInTheFileHisKeysHashNames) {
  // The 32-bit FNV-1a hash, whose published values these are.
  EXPECT_EQ(site::player_file_of("", size_t{1} << 32), 0x811c9dc5u);
  EXPECT_EQ(site::player_file_of("a", size_t{1} << 32), 0xe40c292cu);
  EXPECT_EQ(site::player_file_of("foobar", size_t{1} << 32), 0xbf9cf968u);
  EXPECT_EQ(site::player_file_of("foobar", 7), 0xbf9cf968u % 7);
  EXPECT_EQ(site::player_file_count(0), 1u);
  EXPECT_EQ(site::player_file_count(site::kPlayersPerFile), 1u);
  EXPECT_EQ(site::player_file_count(site::kPlayersPerFile + 1), 2u);
  EXPECT_TRUE(site::is_player_data_name("player-data-0.js"));
  EXPECT_TRUE(site::is_player_data_name("player-data-17.js"));
  EXPECT_FALSE(site::is_player_data_name("player-data-07.js"));
  EXPECT_FALSE(site::is_player_data_name("player-data-.js"));
  EXPECT_FALSE(site::is_player_data_name("player-data-1.json"));

  SiteModel model = league_with({{"A", "Ay"}}, {{8}});
  const size_t players = site::kPlayersPerFile * 2 + 5;
  for (size_t i = 0; i < players; ++i) {
    SitePlayer player;
    player.page_key = "b-player" + std::to_string(i) + "-x";
    player.name = "X. Player" + std::to_string(i);
    model.players.push_back(player);
  }
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  EXPECT_EQ(page_data(site.read("player.html")).at("files"), 3);
  size_t found = 0;
  for (size_t file = 0; file < 3; ++file) {
    const json data = data_file(site.read(site::player_data_file(file)));
    ASSERT_TRUE(data.is_object()) << file;
    const json& list = data.at("players");
    for (size_t i = 0; i < list.size(); i += 2, ++found) {
      EXPECT_EQ(site::player_file_of(list[i].get<std::string>(), 3), file) << list[i];
    }
  }
  EXPECT_EQ(found, players);
  EXPECT_FALSE(std::filesystem::exists(site.folder() / site::player_data_file(3)));
}

TEST(PlayerData, WeeksAreTheChangesOfTheSeasonToDateOneCharacterANumber) {
  SiteModel model = league_with({{"A", "Ay"}, {"B", "Bee"}}, {{8, 9}, {9, 8}, {9, 9}});
  SitePlayer batter;
  batter.page_key = "b-abel-r";
  batter.name = "R. Abel";
  batter.mlb_team = "BAL";
  batter.positions = "OF";
  batter.availability = SiteAvailability::kRostered;
  batter.status = "DL on 05/01";
  // Week 4 has one at-bat fewer than week 3 (a file that lost him); week 6's 71 at-bats do not
  // fit one character.
  batter.season = {{1, {4, 1, 0, 0, 0, 0}},
                   {3, {10, 4, 1, 2, 1, 0}},
                   {4, {9, 4, 1, 2, 1, 0}},
                   {6, {80, 5, 1, 2, 1, 0}}};
  SiteStint claimed;
  claimed.team = 1;
  claimed.slot = "OF";
  claimed.from_week = 3;
  claimed.to_week = 3;
  claimed.salary = "$1.00";
  claimed.contract = "A";
  claimed.bat = {10, 4, 1, 1, 0, 0.4};
  claimed.moves = {{2, 1, SiteMoveKind::kClaim, "R. Abel", "OF", "", "b-abel-r"}};
  batter.stints = {claimed};
  SitePlayer pitcher;
  pitcher.page_key = "p-moore-m";
  pitcher.name = "M. Moore";
  pitcher.mlb_team = "DET";
  pitcher.positions = "P";
  pitcher.pitcher = true;
  pitcher.season = {{1, {18, 1, 0, 2, 1, 5}}, {3, {45, 2, 1, 5, 3, 12}}};
  SiteStint reserved;
  reserved.team = 0;
  reserved.slot = "P";
  reserved.from_week = 1;
  reserved.to_week = 2;
  reserved.state = SiteStintState::kReserved;
  reserved.salary = "$4.00";
  reserved.contract = "B";
  reserved.pitcher = true;
  reserved.pitch = {38, 2, 0, 4, 3, 10, 2.842, 1.026};
  reserved.moves = {{0, 0, SiteMoveKind::kAdd, "M. Moore", "P", "", "p-moore-m"},
                    {1, 0, SiteMoveKind::kMove, "M. Moore", "P", "U", "p-moore-m"}};
  pitcher.stints = {reserved};
  model.players = {batter, pitcher};
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const json data = data_file(site.read("player-data-0.js"));
  ASSERT_TRUE(data.is_object());
  const json& list = data.at("players");
  ASSERT_EQ(list.size(), 4u);

  EXPECT_EQ(list[0], "b-abel-r");
  const json& abel = list[1];
  EXPECT_EQ(abel[0], "R. Abel");
  EXPECT_EQ(data.at("clubs").at(abel[1].get<size_t>()), "BAL");
  EXPECT_EQ(data.at("positions").at(abel[2].get<size_t>()), "OF");
  EXPECT_EQ(abel[3], 1);  // kRostered
  EXPECT_EQ(abel[4], "DL on 05/01");
  // Each changed week: the weeks since the last, then the week's own AB H HR RBI SB.
  EXPECT_EQ(abel[5],
            "141000"
            "263121"
            "1_-1_0000"
            "2_71_1000");
  EXPECT_EQ(abel[6], json::parse(R"([[1,"OF",3,3,0,"$1.00","A",[10,4,1,1,0],[[2,1,"OF",""]]]])"));

  EXPECT_EQ(list[2], "p-moore-m");
  const json& moore = list[3];
  // outs W Sv ER BB H: 18 is 'i', 27 'r'.
  EXPECT_EQ(moore[5],
            "1i10215"
            "2r11327");
  EXPECT_EQ(moore[6], json::parse(R"([[0,"P",1,2,1,"$4.00","B",[38,2,0,4,3,10],
                                       [[0,0,"P",""],[1,6,"P","U"]]]])"));
}

TEST(PlayerPage, HoldsWhatItsScriptNeedsBesideTheDataFiles) {
  SiteModel model = league_with({{"A", "Ay"}, {"a%", "Second"}}, {{8, 9}, {9, 8}});
  const WrittenSite site(model);
  ASSERT_TRUE(site.written()) << site.error();
  const std::string page = site.read("player.html");
  EXPECT_EQ(count_of(page, "<script src=\"player.js\"></script>"), 1u);
  const json data = page_data(page);
  ASSERT_TRUE(data.is_object());
  EXPECT_EQ(data.at("files"), 1);
  EXPECT_EQ(data.at("week"), 2);
  EXPECT_EQ(data.at("dates"), json({"05/01", "05/02"}));
  EXPECT_EQ(data.at("teams"),
            json({{"Ay", "A", "teams/A.html"}, {"Second", "a%", "teams/a%2525.html"}}));
  // The names of what the data files number, in the order of their enums.
  EXPECT_EQ(data.at("moves"),
            json({"Add", "Claim", "Release", "Release on waivers", "Reserve", "Activate", "Move"}));
  EXPECT_EQ(data.at("states"), json({"Active", "Reserve", "Ended"}));
  EXPECT_EQ(data.at("availability").size(), 4u);
}

}  // namespace
