// Team page file names: made from any keyword, always inside the folder, always distinct.
#include "site/pages/file_names.h"

#include <cctype>
#include <set>

#include "site_test_support.h"

namespace {

// Reads left to right and never rescans its output, so "%2541" gives "%41" and not "A". std::stoi
// throws if what follows a percent sign does not start with a hex digit.
std::string percent_decoded(const std::string& name) {
  std::string text;
  for (size_t i = 0; i < name.size(); ++i) {
    // Both digits must exist: for "%2E" the size is 3 and i + 2 is 2, which just passes. A percent
    // sign nearer the end is copied as it is.
    if (name[i] == '%' && i + 2 < name.size()) {
      text += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      text += name[i];
    }
  }
  return text;
}

std::string upper(std::string text) {
  // std::toupper is undefined for negative values, which a plain char above 0x7F may have, hence
  // the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(FileNames, KeepLettersDigitsDashAndUnderscoreAndEncodeTheRestReversibly) {
  // The percent sign is encoded too; otherwise the keyword "%41" would decode to "A".
  const struct {
    std::string code, name;
  } cases[] = {
      {"TIGE", "TIGE"},       {"x_y-9", "x_y-9"}, {"..", "%2E%2E"}, {".", "%2E"},
      {"a/b", "a%2Fb"},       {"a\\b", "a%5Cb"},  {"a b", "a%20b"}, {"%41", "%2541"},
      {"\x01\xFF", "%01%FF"}, {"a~2", "a%7E2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(site::encode_code(c.code), c.name) << c.code;
    EXPECT_EQ(percent_decoded(site::encode_code(c.code)), c.code) << c.code;
  }
  // Kept out of the table because "~" does not decode back to an empty text.
  EXPECT_EQ(site::encode_code(""), "~");
}

// Windows opens a device for these names whatever the letter case, so their first letter is
// encoded; a name that only looks like one stays as it is.
TEST(FileNames, DeviceNamesOfWindowsAreNeverFileNames) {
  // The code of the first letter keeps its case: C is 43 and c is 63 in hex.
  const struct {
    std::string code, name;
  } cases[] = {
      {"CON", "%43ON"},   {"con", "%63on"},   {"PRN", "%50RN"},   {"prn", "%70rn"},
      {"AUX", "%41UX"},   {"Aux", "%41ux"},   {"NUL", "%4EUL"},   {"nul", "%6Eul"},
      {"COM1", "%43OM1"}, {"com9", "%63om9"}, {"COM0", "%43OM0"}, {"LPT1", "%4CPT1"},
      {"LPT9", "%4CPT9"}, {"Lpt9", "%4Cpt9"}, {"NULL", "NULL"},   {"NU", "NU"},
      {"CONS", "CONS"},   {"XCON", "XCON"},   {"AUXX", "AUXX"},   {"PRN1", "PRN1"},
      {"COM", "COM"},     {"LPT", "LPT"},     {"COM10", "COM10"}, {"LPT10", "LPT10"},
      {"COMA", "COMA"},   {"LPTX", "LPTX"},   {"COM_", "COM_"},   {"CO1", "CO1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(site::encode_code(c.code), c.name) << c.code;
  }
}

TEST(FileNames, DistinctEvenWhereLetterCaseIsIgnored) {
  // The two long keywords encode to 285 characters each and share the first 282, so cutting them
  // to length alone would make them equal.
  const std::vector<std::string> codes = {
      "TIGE", "tige", "TIGE", "tige~2", "", "", std::string(95, '.'), std::string(94, '.') + "/"};
  const std::vector<std::string> names = site::team_file_names(codes);
  ASSERT_EQ(names.size(), codes.size());
  std::set<std::string> folded;
  for (const std::string& name : names) {
    EXPECT_TRUE(folded.insert(upper(name)).second) << name;
    // The 5 is for ".html", within a limit of 255 for a file name.
    EXPECT_LE(name.size() + 5, 255u) << name;
    EXPECT_EQ(name.find_first_of("./\\"), std::string::npos) << name;
  }
  EXPECT_EQ(names[0], "TIGE");
}

TEST(FileNames, OddKeywordsWriteTheirPagesInsideTheFolder) {
  const std::vector<std::pair<std::string, std::string>> teams = {
      {"..", "Dots"},    {"a/b", "Slash"},        {"CON", "Device"}, {"\x01\xFF", "Odd bytes"},
      {"../../x", "Up"}, {"/etc/passwd", "Root"}, {"TIGE", "Upper"}, {"tige", "Lower"},
      {"", "Empty"}};
  // One week in which every team has the same total.
  std::vector<double> totals(teams.size(), 10);
  const WrittenSite site(league_with(teams, {totals}));
  ASSERT_TRUE(site.written()) << site.error();

  // Nothing beside the folder, and one page per team in teams/.
  EXPECT_EQ(files_under(site.parent()).size(), files_under(site.folder()).size());
  std::vector<std::string> pages;
  for (const std::string& name : files_under(site.folder())) {
    if (name.starts_with("teams/")) pages.push_back(name);
  }
  EXPECT_EQ(pages.size(), teams.size());

  // Each link of the standings opens the page of the team it names.
  const std::string index = site.read("index.html");
  for (const auto& [code, name] : teams) {
    const std::string link = "<a href=\"teams/";
    // Finds the end of the link by the team's name, then searches back for its start.
    const size_t at = index.find("\">" + name + "</a>");
    ASSERT_NE(at, std::string::npos) << name;
    const size_t start = index.rfind(link, at) + link.size();
    // The href is decoded once to get the name on disk, which can itself hold percent sequences.
    const std::string file = percent_decoded(index.substr(start, at - start));
    const std::filesystem::path page = site.folder() / "teams" / file;
    ASSERT_TRUE(std::filesystem::is_regular_file(page)) << file;
    // A slash brought back by the decoding would give the page another parent folder.
    EXPECT_EQ(page.parent_path(), site.folder() / "teams");
    EXPECT_NE(read_file(page).find("<h1>" + name + "</h1>"), std::string::npos) << file;
  }
}

}  // namespace
