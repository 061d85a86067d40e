// Writes a site from a generated season and opens its index.html in headless Chromium from file://,
// keeping a screenshot for a person to look at. (The checks of the pages themselves are node
// scripts in browser/.)
//
//   site_browser_check screenshot SITES_DIR PNG
//
// Exits 0 when the check holds, 1 when it fails, 77 when no Chromium is installed (1 under CI,
// CI=true, where no check may be skipped).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/descriptor.h"
#include "generated_model.h"
#include "site/publish/site_writer.h"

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
  if (argc != 4 || what != "screenshot") {
    std::cerr << "usage: site_browser_check screenshot SITES_DIR PNG\n";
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
  FileSystem fs;
  const Descriptor folder(::open(site.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid() || !write_site(model, folder.get(), site.string(), fs, &error)) {
    std::cerr << "cannot write the site: " << error << "\n";
    return 1;
  }

  check_screenshot(browser, site, fs::absolute(argv[3]));
  std::cout << what << ": " << (failures == 0 ? "passed" : "failed") << "\n";
  return failures == 0 ? 0 : 1;
}
