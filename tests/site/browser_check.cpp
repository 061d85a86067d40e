// Opens a written site in headless Chromium from file:// and checks the pages as they stand after
// their scripts ran (--dump-dom): the race chart; and keeps a screenshot of index.html for a
// person to look at. (The free-agent page's checks are node scripts in browser/.)
//
//   site_browser_check chart SITES_DIR
//   site_browser_check screenshot SITES_DIR PNG
//
// Exits 0 when the check holds, 1 when it fails, 77 when no Chromium is installed (1 under CI,
// CI=true, where no check may be skipped).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generated_model.h"
#include "site/html.h"
#include "site/site_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSkipped = 77;
constexpr int kTeams = 6;
constexpr int kWeeks = 10;
constexpr int kLastJoins = 4;  // the last team joins in week 4, so its line is shorter

int failures = 0;

void check(bool holds, const std::string& what) {
  if (!holds) {
    std::cerr << "FAILED: " << what << "\n";
    ++failures;
  }
}

std::string find_browser() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::vector<std::string> list;
  for (std::string folder; std::getline(folders, folder, ':');) list.push_back(folder);
  for (const char* name : {"chromium", "chromium-headless-shell"}) {
    for (const std::string& folder : list) {
      const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "";
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// A fresh profile for every run, so no earlier state or first-run work interferes.
class Profile {
 public:
  Profile() {
    std::string pattern = (fs::temp_directory_path() / "diamax-chromium-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Profile() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs the browser on `url` with `extra` arguments; returns what it wrote on standard output.
std::string run_browser(const std::string& browser, const std::string& url,
                        const std::vector<std::string>& extra) {
  Profile profile;
  std::string command = "timeout 90 " + quoted(browser);
  for (const char* flag : {"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                           "--disable-background-networking", "--disable-component-update",
                           "--disable-sync", "--virtual-time-budget=2000"}) {
    command += std::string(" ") + flag;
  }
  command += " " + quoted("--user-data-dir=" + profile.path());
  if (geteuid() == 0) command += " --no-sandbox";  // Chromium's sandbox refuses to run as root
  for (const std::string& argument : extra) command += " " + quoted(argument);
  command += " " + quoted(url) + " 2>/dev/null";
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, got);
    }
    const int status = pclose(pipe);
    if (status != 0) std::cerr << "the browser ended with status " << status << "\n";
  }
  return output;
}

// One opening tag of a serialized DOM: its attributes, and where its content starts.
struct Tag {
  std::map<std::string, std::string> attributes;
  size_t content = 0;
  bool has(const std::string& name) const { return attributes.count(name) > 0; }
  std::string get(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? "" : it->second;
  }
};

// The opening tags named `name` in html[from, to).
std::vector<Tag> tags(const std::string& html, const std::string& name, size_t from = 0,
                      size_t to = std::string::npos) {
  std::vector<Tag> found;
  const std::string open = "<" + name;
  to = std::min(to, html.size());
  for (size_t at = html.find(open, from); at != std::string::npos && at < to;
       at = html.find(open, at + 1)) {
    size_t i = at + open.size();
    if (i >= html.size() || (html[i] != ' ' && html[i] != '>' && html[i] != '/')) continue;
    Tag tag;
    while (i < html.size() && html[i] != '>') {
      while (i < html.size() && html[i] == ' ') ++i;
      const size_t start = i;
      while (i < html.size() && html[i] != '=' && html[i] != ' ' && html[i] != '>') ++i;
      std::string attribute = html.substr(start, i - start);
      std::string value;
      if (i < html.size() && html[i] == '=' && i + 1 < html.size() && html[i + 1] == '"') {
        const size_t end = html.find('"', i + 2);
        value = html.substr(i + 2, end - i - 2);
        i = end + 1;
      }
      if (!attribute.empty() && attribute != "/") tag.attributes[attribute] = value;
    }
    tag.content = i + 1;
    found.push_back(tag);
  }
  return found;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> list;
  std::stringstream in(text);
  for (std::string word; in >> word;) list.push_back(word);
  return list;
}

void check_chart(const std::string& browser, const SiteModel& model, const fs::path& site) {
  const std::string html =
      run_browser(browser, "file://" + (site / "index.html").string(), {"--dump-dom"});
  check(!html.empty(), "the browser dumped index.html");
  // One point per week the team takes part in.
  std::map<std::string, size_t> weeks_in;
  for (const SiteTeam& team : model.teams) {
    weeks_in[site::escaped(team.code)] = static_cast<size_t>(kWeeks - team.first_week + 1);
  }
  std::set<std::string> teams;
  for (const Tag& line : tags(html, "polyline")) {
    if (!line.has("data-team")) continue;
    const std::string team = line.get("data-team");
    teams.insert(team);
    const size_t points = words(line.get("points")).size();
    check(weeks_in.count(team) > 0 && points == weeks_in[team],
          "the line of " + team + " has " + std::to_string(points) + " points");
  }
  std::set<std::string> expected;
  for (const auto& [team, count] : weeks_in) expected.insert(team);
  check(teams == expected, "one line per team, " + std::to_string(teams.size()) + " found");
}

void check_screenshot(const std::string& browser, const fs::path& site, const fs::path& png) {
  std::error_code ignored;
  fs::remove(png, ignored);
  // Tall enough for the whole page: headless Chromium leaves tiles cut by the window's lower
  // edge half painted.
  run_browser(browser, "file://" + (site / "index.html").string(),
              {"--screenshot=" + png.string(), "--window-size=1200,2000", "--hide-scrollbars"});
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  check(std::string(magic, 8) == "\x89PNG\r\n\x1A\n", "a PNG screenshot in " + png.string());
  std::cout << "screenshot of index.html: " << png.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (argc < 3 || (what == "screenshot" && argc < 4)) {
    std::cerr << "usage: site_browser_check chart SITES_DIR\n"
                 "       site_browser_check screenshot SITES_DIR PNG\n";
    return 2;
  }
  const std::string browser = find_browser();
  if (browser.empty()) {
    // Under CI a check the README promises may not be skipped.
    const char* ci = std::getenv("CI");
    const bool under_ci = ci != nullptr && std::string(ci) == "true";
    std::cout << "no chromium or chromium-headless-shell on PATH (Debian package chromium; "
                 "tools/install-deps installs it)"
              << (under_ci ? ": FAILED, under CI a browser check may not be skipped\n"
                           : ": skipped\n");
    return under_ci ? 1 : kSkipped;
  }

  const SiteModel model = generated_model(kTeams, kWeeks, 2024, kLastJoins);
  const fs::path site = fs::absolute(argv[2]) / ("site-browser-" + what);
  std::error_code ignored;
  fs::remove_all(site, ignored);
  fs::create_directories(site);
  std::string error;
  if (!write_site(model, site.string(), &error)) {
    std::cerr << "cannot write the site: " << error << "\n";
    return 1;
  }

  if (what == "chart") {
    check_chart(browser, model, site);
  } else if (what == "screenshot") {
    check_screenshot(browser, site, fs::absolute(argv[3]));
  } else {
    std::cerr << "no such check: " << what << "\n";
    return 2;
  }
  std::cout << what << ": " << (failures == 0 ? "passed" : "failed") << "\n";
  return failures == 0 ? 0 : 1;
}
