// Opens a written site in headless Chromium from file:// and checks the pages as they stand after
// their scripts ran (--dump-dom): the free-agent filter and sort, no script error; and keeps a
// screenshot of index.html for a person to look at.
//
//   site_browser_check filter|sort SITES_DIR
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
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generated_model.h"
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

// A free agent's row as the browser left it.
struct Row {
  std::vector<std::string> positions;
  bool hidden;
  std::map<std::string, std::string> cells;  // by data-col
};

std::vector<Row> rows_of(const std::string& html) {
  std::vector<Row> rows;
  for (const Tag& tr : tags(html, "tr")) {
    if (!tr.has("data-pos")) continue;
    Row row{words(tr.get("data-pos")), tr.has("hidden"), {}};
    const size_t end = html.find("</tr>", tr.content);
    for (const Tag& td : tags(html, "td", tr.content, end)) {
      row.cells[td.get("data-col")] =
          html.substr(td.content, html.find("</td>", td.content) - td.content);
    }
    rows.push_back(row);
  }
  return rows;
}

// The page's script ran to its end and caught no error.
void check_script_ran(const std::string& html) {
  const std::vector<Tag> root = tags(html, "html");
  check(!root.empty() && root[0].get("data-script") == "ready", "the page's script ran to its end");
  const size_t box = html.find("<pre id=\"script-errors\"");
  check(box != std::string::npos, "the page has its script-error box");
  if (box == std::string::npos) return;
  const size_t start = html.find('>', box) + 1;
  const std::string caught = html.substr(start, html.find("</pre>", start) - start);
  check(caught.empty(), "no script error, but the page caught: " + caught);
}

bool holds_ss(const Row& row) {
  return std::find(row.positions.begin(), row.positions.end(), "SS") != row.positions.end();
}

// The visible batters' home runs, top to bottom.
std::vector<int> visible_home_runs(const std::vector<Row>& rows) {
  std::vector<int> runs;
  for (const Row& row : rows) {
    if (!row.hidden && row.cells.count("HR")) runs.push_back(std::stoi(row.cells.at("HR")));
  }
  return runs;
}

bool falling(const std::vector<int>& values) {
  return std::is_sorted(values.begin(), values.end(), std::greater<int>());
}

void check_filter(const std::string& browser, const SiteModel& model, const fs::path& site) {
  const std::string page = "file://" + (site / "free-agents.html").string();
  const std::string html = run_browser(browser, page + "#pos=SS", {"--dump-dom"});
  check_script_ran(html);
  const std::vector<Row> rows = rows_of(html);
  check(rows.size() == model.free_agents.size(), "every free agent has his row");
  size_t shown = 0, eligible = 0;
  for (const Row& row : rows) {
    shown += !row.hidden;
    check(row.hidden != holds_ss(row), "a row is shown exactly when its player plays SS");
  }
  for (const SiteFreeAgent& player : model.free_agents) {
    eligible += std::count(player.positions.begin(), player.positions.end(), "SS");
  }
  check(shown == eligible && shown > 0, "#pos=SS shows " + std::to_string(shown) + " of the " +
                                            std::to_string(eligible) + " players at SS");
}

void check_sort(const std::string& browser, const fs::path& site) {
  const std::string page = "file://" + (site / "free-agents.html").string();
  const std::string written = [&] {
    std::ifstream in(site / "free-agents.html");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  check(!falling(visible_home_runs(rows_of(written))), "the page is written in another order");

  const std::string html = run_browser(browser, page + "#sort=HR", {"--dump-dom"});
  check_script_ran(html);
  const std::vector<Row> rows = rows_of(html);
  const std::vector<int> runs = visible_home_runs(rows);
  check(runs.size() == static_cast<size_t>(
                           std::count_if(rows.begin(), rows.end(),
                                         [](const Row& r) { return r.cells.count("HR") > 0; })) &&
            !runs.empty(),
        "#sort=HR hides no batter");
  check(falling(runs), "#sort=HR puts the batters in falling HR order");

  const std::string both = run_browser(browser, page + "#pos=SS&sort=HR", {"--dump-dom"});
  check_script_ran(both);
  const std::vector<Row> filtered = rows_of(both);
  for (const Row& row : filtered) check(row.hidden != holds_ss(row), "#pos=SS&sort=HR filters");
  check(falling(visible_home_runs(filtered)), "#pos=SS&sort=HR sorts the shown rows");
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
    std::cerr << "usage: site_browser_check filter|sort SITES_DIR\n"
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

  if (what == "filter") {
    check_filter(browser, model, site);
  } else if (what == "sort") {
    check_sort(browser, site);
  } else if (what == "screenshot") {
    check_screenshot(browser, site, fs::absolute(argv[3]));
  } else {
    std::cerr << "no such check: " << what << "\n";
    return 2;
  }
  std::cout << what << ": " << (failures == 0 ? "passed" : "failed") << "\n";
  return failures == 0 ? 0 : 1;
}
