// The owner's page: each active player with his moves (a release, a release to waivers, a reserve,
// a move to each other slot), the reserved ones apart with an activation and a release, and every
// link leading to a confirmation page that shows the line and sends nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/serve/unit/web_fixture.h"

namespace {

using serve::Response;
using web_fixture::Visitor;

class WebRoster : public web_fixture::WebTest {
 protected:
  // The page key and slot name of `team`'s first entry in `state` with a player of the database.
  bool entry_of(const std::string& team, int16_t state, std::string* key, std::string* slot) {
    std::shared_ptr<const serve::LoadedLeague> now = league();
    const RotoTeam* found = find_team(now->season.league, team.c_str());
    for (const RosterEntry& entry : found->roster) {
      if (entry.state != state) continue;
      for (const serve::PlayerRef& player : now->players) {
        if (same(player.last.substr(0, 15), entry.key.last) &&
            same(player.first.substr(0, 3), entry.key.first)) {
          *key = player.page_key;
          const SlotDef* def = now->season.league.slots.def(entry.slot);
          *slot = def ? def->name : "";
          return true;
        }
      }
    }
    return false;
  }

  // The text from the table of `caption` to its end; "" when the page has no such table.
  static std::string table_of(const std::string& page, const std::string& caption) {
    std::size_t at = page.find("<caption>" + caption + "</caption>");
    if (at == std::string::npos) return "";
    return page.substr(at, page.find("</table>", at) - at);
  }

  // The row of the player of `key` in `table`; "" when there is none.
  static std::string row_of(const std::string& table, const std::string& key) {
    std::size_t at = table.find("#p=" + serve::url_encoded(key) + "\"");
    if (at == std::string::npos) return "";
    std::size_t start = table.rfind("<tr>", at);
    return table.substr(start, table.find("</tr>", at) - start);
  }

  // The move addresses a row links to, unescaped.
  static std::vector<std::string> move_links(const std::string& row) {
    std::vector<std::string> out;
    for (std::size_t at = row.find("href=\"/app/move?"); at != std::string::npos;
         at = row.find("href=\"/app/move?", at + 1)) {
      std::size_t start = at + 6;
      std::string address = row.substr(start, row.find('"', start) - start);
      for (std::size_t amp = address.find("&amp;"); amp != std::string::npos;
           amp = address.find("&amp;", amp + 1)) {
        address.replace(amp, 5, "&");
      }
      out.push_back(address);
    }
    return out;
  }

  // The first team of the league with (or, `with` false, without) a reserved player.
  std::string team_reserving(bool with) {
    for (const RotoTeam& team : league()->season.league.teams) {
      std::string key;
      std::string slot;
      if (entry_of(team.keyword, kReserved, &key, &slot) == with) return team.keyword;
    }
    return "";
  }

  std::string move_address(const std::string& kind, const std::string& key,
                           const std::string& slot = "") {
    std::string out = "/app/move?kind=" + kind + "&player=" + serve::url_encoded(key);
    if (!slot.empty()) out += "&slot=" + serve::url_encoded(slot);
    return out;
  }
};

TEST_F(WebRoster, AnActivePlayerHasHisThreeMovesAndAMoveToEachOtherSlotOfHisKind) {
  Visitor owner = account("COM", "comets");
  std::string key;
  std::string own_slot;
  ASSERT_TRUE(entry_of("COM", kActive, &key, &own_slot));
  Response home = handle(get("/app/", owner.token));
  ASSERT_EQ(home.status, 200);
  std::string row = row_of(table_of(home.body, "Active"), key);
  ASSERT_FALSE(row.empty()) << home.body;
  EXPECT_TRUE(row_of(table_of(home.body, "Reserved"), key).empty());

  std::vector<std::string> links = move_links(row);
  std::set<std::string> expected = {move_address("release", key), move_address("waivers", key),
                                    move_address("reserve", key)};
  // The other slots of his kind: a pitcher's slot is one whose name begins with a capital P.
  const serve::PlayerRef* player = league()->player(key);
  ASSERT_NE(player, nullptr);
  const SlotTable& slots = league()->season.league.slots;
  for (int16_t s = 0; s < slots.count(); ++s) {
    const std::string& name = slots.def(s)->name;
    if (name != own_slot && (name[0] == 'P') != player->batter) {
      expected.insert(move_address("move", key, name));
    }
  }
  EXPECT_EQ(std::set<std::string>(links.begin(), links.end()), expected) << row;
  EXPECT_EQ(links.size(), expected.size()) << row;
  // The short labels, and the slot links on a line of their own.
  for (const char* label : {">Release</a>", ">To waivers</a>", ">Reserve</a>", "Move to:"}) {
    EXPECT_NE(row.find(label), std::string::npos) << label << "\n" << row;
  }
  EXPECT_EQ(row.find("Move to " + own_slot + "<"), std::string::npos) << row;
  EXPECT_EQ(row.find(">Release to waivers<"), std::string::npos) << row;
  // His positions and club beside his name.
  EXPECT_NE(row.find(player->club), std::string::npos) << row;
  EXPECT_NE(row.find(player->positions), std::string::npos) << row;
}

TEST_F(WebRoster, AReservedPlayerIsInATableOfHisOwnWithActivateAndRelease) {
  std::string team = team_reserving(true);
  ASSERT_FALSE(team.empty()) << "the sample league has a team with a reserved player";
  Visitor owner = account(team, "reserver");
  std::string key;
  std::string slot;
  ASSERT_TRUE(entry_of(team, kReserved, &key, &slot));
  Response home = handle(get("/app/", owner.token));
  ASSERT_EQ(home.status, 200);
  EXPECT_TRUE(row_of(table_of(home.body, "Active"), key).empty());
  std::string row = row_of(table_of(home.body, "Reserved"), key);
  ASSERT_FALSE(row.empty()) << home.body;
  EXPECT_NE(row.find("reserved"), std::string::npos) << row;
  EXPECT_EQ(move_links(row),
            (std::vector<std::string>{move_address("activate", key), move_address("release", key)}))
      << row;

  // A team with nobody reserved has no such table.
  std::string other = team_reserving(false);
  ASSERT_FALSE(other.empty());
  Visitor other_owner = account(other, "nobody-reserved");
  EXPECT_TRUE(table_of(handle(get("/app/", other_owner.token)).body, "Reserved").empty());
  EXPECT_FALSE(table_of(handle(get("/app/", other_owner.token)).body, "Active").empty());
}

TEST_F(WebRoster, EveryLinkShowsTheLineItMakesAndSendsNothing) {
  std::string team = team_reserving(true);
  ASSERT_FALSE(team.empty());
  Visitor owner = account(team, "reserver");
  std::string active;
  std::string reserved;
  std::string slot;
  ASSERT_TRUE(entry_of(team, kActive, &active, &slot));
  ASSERT_TRUE(entry_of(team, kReserved, &reserved, &slot));
  Response home = handle(get("/app/", owner.token));
  std::vector<std::string> links = move_links(row_of(table_of(home.body, "Active"), active));
  std::vector<std::string> more = move_links(row_of(table_of(home.body, "Reserved"), reserved));
  links.insert(links.end(), more.begin(), more.end());
  ASSERT_GE(links.size(), 5u);
  std::string before = data_file();
  for (const std::string& address : links) {
    Response shown = handle(get(address, owner.token));
    EXPECT_EQ(shown.status, 200) << address << "\n" << shown.body;
    EXPECT_NE(shown.body.find("<pre class=\"line\"><code>"), std::string::npos) << address;
    EXPECT_NE(shown.body.find("<form method=\"post\" action=\"/app/move\""), std::string::npos)
        << address;
    EXPECT_NE(shown.body.find(">Confirm</button>"), std::string::npos) << address;
  }
  EXPECT_TRUE(store_->moves_of_team(team).empty());
  EXPECT_EQ(data_file(), before);
}

}  // namespace
