// Texts from data files reach the pages as text, never as markup.
#include "site/pages/html.h"
#include "site_test_support.h"

namespace {

TEST(Escaping, MarkupCharactersControlsAndStrayBytes) {
  const struct {
    std::string text, html;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"&'", "&quot;&amp;&#39;"},
      {"O'Neil & Sons", "O&#39;Neil &amp; Sons"},
      {"a\x01z", "a\xEF\xBF\xBDz"},                        // a control character
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},                      // UTF-8 stays
      {"Caf\xE9", "Caf\xC3\xA9"},                          // a Latin-1 byte becomes its letter
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                    // an overlong form is two single bytes
      {"\xED\xA0\x80!", "\xC3\xAD\xC2\xA0\xE2\x82\xAC!"},  // a surrogate: 0x80 is the euro
      {"end\xE2\x82", "end\xC3\xA2\xE2\x80\x9A"},          // a sequence cut short
      {"\x93Q\x94", "\xE2\x80\x9CQ\xE2\x80\x9D"},          // Windows-1252 quotes, no controls
      {"a\tb\x7F", "a b\xEF\xBF\xBD"},                     // a tab is a blank, DEL a control
      {"a\xC2\x85z\xC2\x9F\xC2\xA0",
       "a\xEF\xBF\xBDz\xEF\xBF\xBD\xC2\xA0"},  // C1 controls too; not NBSP
      {"\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},  // past U+10FFFF
      {"<\xE9\xF0\x9F\x98\x80&\xC3\xA9\xFF>",
       "&lt;\xC3\xA9\xF0\x9F\x98\x80&amp;\xC3\xA9\xC3\xBF&gt;"},
  };
  for (const auto& c : cases) EXPECT_EQ(site::escaped(c.text), c.html) << c.text;
}

// A league where every text from a data file is hostile.
SiteModel hostile_model(const std::string& text) {
  SiteModel model = league_with({{text, text}, {"PLAIN", "Plain " + text}}, {{20, 10}, {12, 18}});
  model.league_name = text;
  model.made_by = text;
  model.weeks[1].date = text;
  for (SiteTeam& team : model.teams) {
    team.owner = text;
    SiteRosterLine line;
    line.player = text;
    line.mlb_team = text;
    line.slot = text;
    line.position = text;
    line.salary = text;
    line.contract = text;
    line.status = text;
    team.roster = {line};
    line.pitcher = true;
    team.roster.push_back(line);
    team.reserve = {line};
    team.departed = {line};
  }
  SiteFreeAgent batter;
  batter.name = text;
  batter.mlb_team = text;
  batter.positions = {text, "SS"};
  SiteFreeAgent pitcher = batter;
  pitcher.pitcher = true;
  model.free_agents = {batter, pitcher};
  model.moves = {{0, 0, SiteMoveKind::kAdd, text, text, "", ""},
                 {1, 1, SiteMoveKind::kMove, text, text, text, ""}};
  return model;
}

TEST(Escaping, HostileTextsShowAsTextOnEveryPage) {
  for (const std::string text : {"<script>alert(1)</script>", "\"&'"}) {
    const WrittenSite site(hostile_model(text));
    ASSERT_TRUE(site.written()) << site.error();
    const std::string shown = site::escaped(text);
    for (const std::string& name : files_under(site.folder())) {
      if (!name.ends_with(".html")) continue;
      const std::string page = site.read(name);
      EXPECT_EQ(page.find(text), std::string::npos) << name << " holds " << text;
      EXPECT_NE(page.find(shown), std::string::npos) << name << " does not show " << text;
      // Every page loads the search's script and the frame's; the free-agent page also its own,
      // its data and the three data files beside it, the player page its own and its data, the
      // front page the race chart's and the moves page its filter's.
      const bool free_agents = name == "free-agents.html";
      const bool scripted = name == "index.html" || name == "moves.html";
      const std::size_t scripts = free_agents             ? 7u
                                  : name == "player.html" ? 4u
                                  : scripted              ? 3u
                                                          : 2u;
      EXPECT_EQ(count_of(page, "<script"), scripts) << name;
      EXPECT_EQ(count_of(page, "search.js\" defer></script>"), 1u) << name;
      EXPECT_EQ(count_of(page, "page.js\" defer></script>"), 1u) << name;
      if (free_agents) {
        for (const char* script : {"free-agents.js", "free-agent-values.js", "free-agent-recent.js",
                                   "free-agent-links.js"}) {
          EXPECT_EQ(count_of(page, std::string("<script src=\"") + script + "\"></script>"), 1u)
              << script;
        }
        EXPECT_EQ(count_of(page, "<script type=\"application/json\" id=\"free-agent-data\">"), 1u);
      }
    }
  }
}

TEST(Escaping, HostileTeamKeywordsStayInsideTheirAttributes) {
  const WrittenSite site(hostile_model("\"><svg onload=alert(1)>"));
  ASSERT_TRUE(site.written()) << site.error();
  const std::string index = site.read("index.html");
  EXPECT_NE(index.find("data-team=\"&quot;&gt;&lt;svg onload=alert(1)&gt;\""), std::string::npos);
  for (const std::string& name : files_under(site.folder())) {
    if (name.ends_with(".html")) {
      EXPECT_EQ(site.read(name).find("<svg onload"), std::string::npos) << name;
    }
  }
}

}  // namespace
