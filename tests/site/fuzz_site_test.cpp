// The site fuzz target's inputs replayed (its seeds and the inputs it once failed on, from
// fuzz/corpus/fuzz_site/ and fuzz/regressions/fuzz_site/), and its checks shown to catch what
// they look for: under the sanitizer build a finding that came back fails here as in the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/site_checks.h"
#include "site_test_support.h"
#include "tests/unit/test_support.h"

namespace {

namespace fs = std::filesystem;

// Both input folders hang off DIAMAX_SOURCE_DIR, so the replayed files are those of the source
// tree, not copies beside the test binary.
const fs::path kFuzzDir = fs::path(DIAMAX_SOURCE_DIR) / "fuzz";

// The names are used as they come: replay() joins no folder to them, so files_in() must return
// paths that open as they stand, not bare file names.
std::vector<fs::path> inputs_in(const fs::path& folder) {
  const std::vector<std::string> names = testing_support::files_in(folder.string());
  return {names.begin(), names.end()};
}

// Runs one stored input through run_site() as raw bytes and hands back its result, leaving each
// test to judge it. A file that cannot be opened gives no bytes and is run as an empty input.
diamax_fuzz::SiteRun replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The stream buffer iterators skip no whitespace, and the stream is opened in binary mode, so
  // every byte of the input arrives unchanged.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  // The run's output is of no interest here. If the null device cannot be opened, stderr stands
  // in, so run_site() gets a usable stream either way.
  std::FILE* sink = std::fopen("/dev/null", "w");
  diamax_fuzz::SiteRun run =
      diamax_fuzz::run_site(bytes.data(), bytes.size(), sink != nullptr ? sink : stderr);
  // Close only what was opened above; stderr belongs to the process and must stay open.
  if (sink != nullptr) std::fclose(sink);
  return run;
}

TEST(FuzzSite, SeedsAndRegressionsMakeSoundSites) {
  const std::vector<fs::path> seeds = inputs_in(kFuzzDir / "corpus" / "fuzz_site");
  // Without this a missing or moved corpus folder would leave the loop with nothing to do, and the
  // test would pass without checking one input.
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& file : seeds) {
    SCOPED_TRACE(file.string());
    const diamax_fuzz::SiteRun run = replay(file);
    // Every seed reads through and is small enough, so its hostile texts reach the checks.
    EXPECT_EQ(run.read, 1);
    EXPECT_TRUE(run.checked);
    EXPECT_EQ(run.fault, "");
  }
  // Only the fault counts for these: an input that once failed need not read through or be small
  // enough to be checked, and the folder may be empty.
  for (const fs::path& file : inputs_in(kFuzzDir / "regressions" / "fuzz_site")) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(replay(file).fault, "");
  }
}

// What no data file can hold but a model can: every text of the model hostile, team codes past
// the length of a file name among them.
TEST(FuzzSite, HostileModelsMakeSoundSites) {
  // Texts that close a tag, an attribute value or a script, a device name, a parent folder, an
  // empty text, control bytes, broken UTF-8, and two long codes. The last is 201 bytes with its
  // slash near the end, so it also tests what happens to a character late in a long name.
  const std::string texts[] = {
      "<script>alert(1)</script>",
      "\"><svg onload=alert(1)>",
      "&amp;&#39;' x=\"y\"",
      "</script><!--",
      "\xE2\x80\xA8\xE2\x80\xA9",
      "\x85\xC2\x85\x01\x7F\tz",
      "\xC0\xAF\xED\xA0\x80\xFF\xE2\x82",
      "CON",
      "..",
      "",
      std::string(250, '%'),
      std::string(199, 'a') + "/x",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // The third code is the first with "~2" added, the ending that a sound file name carries in
    // FileNamesPlainAndDistinct below. A suffix meant to keep names apart could therefore run into
    // a real code.
    SiteModel model = league_with({{text, text}, {"PLAIN", "Plain " + text}, {text + "~2", text}},
                                  {{20, 10, 5}, {12, 18, 30}});
    model.league_name = text;
    model.made_by = text;
    model.weeks[1].date = text;
    SiteRosterLine line;
    line.player = line.mlb_team = line.slot = line.position = line.salary = line.contract =
        line.status = text;
    SiteFreeAgent agent;
    agent.name = agent.mlb_team = text;
    agent.positions = {text, "SS"};
    for (SiteTeam& team : model.teams) {
      team.owner = text;
      team.roster = {line};
      team.reserve = {line};
      team.departed = {line};
      // Flipped after the copies are taken, so the first and third teams get one kind of line and
      // the second the other. Each text thus passes through both batting and pitching rows.
      line.pitcher = !line.pitcher;
    }
    // Figures within reach, which name the teams ahead and behind in sentences and titles.
    SiteReach reach;
    reach.value = 10;
    reach.ahead = 12;
    // Indexes 0 and 2 are the teams whose codes are built on the hostile text, and two entries
    // make the page join names in a list.
    reach.ahead_teams = {0, 2};
    reach.need = 3;
    reach.gain_points = 1;
    reach.behind = 8;
    reach.behind_teams = {2};
    reach.cushion = 1;
    reach.points_at_risk = 1;
    for (SiteWeekStandings& week : model.standings) {
      // One entry for each team, each then filled in every category, so no team or category is
      // left without the figures.
      week.reach.assign(model.teams.size(), {});
      for (auto& team : week.reach) team.fill(reach);
    }
    model.free_agents = {agent};
    // Changed after the first copy went into the list, so the same hostile fields appear once as a
    // batter and once as a pitcher.
    agent.pitcher = true;
    model.free_agents.push_back(agent);
    // The first number is the week and the second the team: a draft move of team 0, then a move
    // after week 1 of team 2.
    model.moves = {{0, 0, SiteMoveKind::kAdd, text, text, "", ""},
                   {1, 2, SiteMoveKind::kMove, text, text, text, ""}};
    EXPECT_EQ(diamax_fuzz::site_fault(model), "");
  }
}

// Pages with input text turned into markup, each beside a page the writers could make. Every
// fault must be found, and nothing in the sound page.
TEST(FuzzSite, PageCheckFindsMarkupFromInput) {
  const std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<body>\n";
  const std::string tail = "</body>\n</html>\n";
  const std::string sound =
      "<p class=\"note\" title=\"A &amp; B &quot;C&quot;\">A &lt;b&gt; &#39;x&#39;</p>\n"
      "<a href=\"index.html#pos=SS\">Home</a> <a href=\"teams/A%2541.html\">A</a>\n"
      "<svg viewBox=\"0 0 8 8\"><line x1=\"0\" y1=\"0\"/><path d=\"M0 0\"><title>t</title>"
      "</path></svg>\n<input id=\"q\" hidden>\n"
      "<script type=\"application/json\" id=\"data\">{\"name\":\"\\u003c/script\\u003e\"}"
      "</script>\n<script src=\"race.js\" defer></script>\n";
  // The percent sign is part of this file name, so a link must write it as %25: A%2541.html
  // decodes to A%41.html, which exists. The faulty link below uses A%41.html, which decodes to
  // AA.html, a file not in the set.
  const std::set<std::string> files = {"index.html", "race.js", "teams/A%41.html"};
  const std::set<std::string> team_files = {"index.html", "teams/B.html"};
  EXPECT_EQ(diamax_fuzz::PageCheck(head + sound + tail, "index.html", files).fault(), "");
  // Links are resolved from the page's own folder. From teams/B.html, "../index.html" reaches
  // index.html and "B.html" reaches teams/B.html, while the same "../index.html" on the top page
  // is one of the faults below.
  EXPECT_EQ(diamax_fuzz::PageCheck(head +
                                       "<a href=\"../index.html\">Home</a> <a "
                                       "href=\"B.html\">B</a>\n" +
                                       tail,
                                   "teams/B.html", team_files)
                .fault(),
            "");

  const struct {
    const char* what;
    std::string body;
  } faults[] = {
      {"an element from the input", "<p>A <b>bold</b></p>"},
      {"an attribute from the input", "<p class=\"x\" onclick=\"go()\">A</p>"},
      {"a quote ending a value early", "<p title=\"a\"b\">A</p>"},
      {"an unquoted value", "<p class=x>A</p>"},
      {"a '<' in a value", "<p title=\"a<b\">A</p>"},
      {"a raw '&'", "<p>A & B</p>"},
      {"a reference the escaper never writes", "<p>&#60;</p>"},
      {"a raw '>'", "<p>A > B</p>"},
      {"an end tag from the input", "<p>A</p></td>"},
      {"a comment", "<p>A<!-- B --></p>"},
      {"an element left open", "<div><p>A</p>"},
      {"elements crossed", "<p><span>A</p></span>"},
      {"an id twice", "<p id=\"x\">A</p><p id=\"x\">B</p>"},
      {"a link out of the site", "<a href=\"javascript:alert(1)\">A</a>"},
      {"a link to no file", "<a href=\"teams/A%41.html\">A</a>"},
      {"a link above the site", "<a href=\"../index.html\">A</a>"},
      {"a script that is not data", "<script>alert(1)</script>"},
      {"a script ended by the input", "<script type=\"application/json\">[\"</script>\"]</script>"},
      {"a comment opened in a script", "<script type=\"application/json\">[\"<!--\"]</script>"},
      {"a line separator in script data",
       "<script type=\"application/json\">[\"\xE2\x80\xA8\"]</script>"},
      {"script data that is not JSON", "<script type=\"application/json\">[1,]</script>"},
      {"a body in a script with src", "<script src=\"race.js\">x</script>"},
      {"a byte that is not UTF-8", "<p>Caf\xE9</p>"},
      {"a control byte", "<p>A\tB</p>"},
  };
  // This asks only that some fault is reported, not which one. A new body should therefore hold no
  // second fault, or it could pass without its named one being found.
  for (const auto& c : faults) {
    EXPECT_NE(diamax_fuzz::PageCheck(head + c.body + tail, "index.html", files).fault(), "")
        << c.what;
  }
}

TEST(FuzzSite, CsvRecordsAsRfc4180) {
  std::vector<std::vector<std::string>> records;
  // The second record opens with one quoted field holding a comma, doubled quotes and a line end,
  // which reads as x,"y", the line end and z. The comma after it starts a last, empty field.
  ASSERT_TRUE(diamax_fuzz::csv_records("a,b\r\n\"x,\"\"y\"\"\r\nz\",\r\n", records));
  EXPECT_EQ(records, (std::vector<std::vector<std::string>>{{"a", "b"}, {"x,\"y\"\r\nz", ""}}));
  // In order: no line end at all, a bare LF, a quote inside an unquoted field, text after a
  // closing quote, a quote never closed, and a bare CR.
  for (const char* text : {"a,b", "a,b\n", "a\"b,c\r\n", "\"a\"b,c\r\n", "\"a,b\r\n", "a\rb\r\n"}) {
    EXPECT_FALSE(diamax_fuzz::csv_records(text, records)) << text;
  }
  // The code B,C holds a comma. Quoted it is one field and a known code; unquoted it splits the
  // row into three fields under a header of two.
  const std::set<std::string> codes = {"A", "B,C"};
  EXPECT_EQ(diamax_fuzz::csv_fault("n,team\r\n1,A\r\n2,\"B,C\"\r\n", 1, codes), "");
  EXPECT_NE(diamax_fuzz::csv_fault("n,team\r\n1,A\r\n2,B,C\r\n", 1, codes), "");
  EXPECT_NE(diamax_fuzz::csv_fault("n,team\r\n1,D\r\n", 1, codes), "");
}

TEST(FuzzSite, FileNamesPlainAndDistinct) {
  SiteModel model;
  model.teams.resize(2);
  model.teams[0].code = "AB";
  model.teams[1].code = "..";
  // Takes the paths by value so that they can be moved into the file list. The contents stay
  // empty, as only names are under test.
  const auto fault = [&](std::vector<std::string> paths) {
    std::vector<SiteFile> files;
    for (std::string& path : paths) files.push_back({std::move(path), {}});
    return diamax_fuzz::file_names_fault(files, model);
  };
  EXPECT_EQ(fault({"teams/AB.html", "teams/%2E%2E~2.html", "index.html", "week-3.html"}), "");
  // Among these are names that differ only in case, which are one file on some file systems, a
  // path that climbs out of its folder, an absolute path, a file of an unexpected kind, and a set
  // that lacks the second team's page.
  for (const std::vector<std::string>& paths : std::vector<std::vector<std::string>>{
           {"teams/AB.html", "teams/ab.html"},
           {"teams/AB.html", "teams/a.b.html"},
           {"teams/AB.html", "teams/../x.html"},
           {"teams/AB.html", "teams/a b.html"},
           {"teams/AB.html", "/teams/C.html"},
           {"teams/AB.html", "teams/C.html", "notes.txt"},
           {"teams/AB.html"},
           {"teams/AB.html", "teams/%2E%2E%2E.html"},
           {"teams/AB.html", "teams/..~2.html"},
           {"teams/CON.html", "teams/%2E%2E.html"},
       }) {
    EXPECT_NE(fault(paths), "") << paths.back();
  }
}

}  // namespace
