// A small league written into a scratch folder for the tests of serve/league: two RotoTeams, five
// slots, a few players on the rosters and a few free agents, and two weeks of statistics.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "serve/league/league_files.h"
#include "serve/state/secrets.h"

namespace league_fixture {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

/// What `body` writes to a stream in memory.
inline std::string captured(const std::function<void(std::FILE*)>& body) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  body(stream);
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

/// A scratch folder removed with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/serve_league_XXXXXX";
    path_ = mkdtemp(name) != nullptr ? name : "";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// What may stand at a data file's path in place of the file, and what reading it says.
struct NotAFile {
  const char* what;
  std::function<void(const std::string& path)> put;  // replaces the file at `path`
  bool found;  // something stands at the path (not a regular file), or nothing does
};

inline std::vector<NotAFile> not_a_file_cases() {
  return {
      {"a FIFO",
       [](const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       },
       true},
      {"a folder",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       true},
      {"a dangling symbolic link",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink(path + ".gone", path);
       },
       false},
      {"a removed file", [](const std::string& path) { std::filesystem::remove(path); }, false},
  };
}

/// What `call` gives, run on a thread of its own; nullopt, and the test failed, when it has not
/// returned within 5 s. A call blocked in opening a FIFO at `path` is then let go (a writer
/// opens and closes it), so that a hang fails the test instead of holding it.
template <typename Call>
std::optional<std::invoke_result_t<Call>> within_5_seconds(Call call, const std::string& path) {
  auto done = std::async(std::launch::async, std::move(call));
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return done.get();
  ADD_FAILURE() << "still waiting after 5 s on " << path;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  done.wait();
  return std::nullopt;
}

// One team's block of a weekly statistics file: batters' lines with `at_bats` at-bats, then
// pitchers' lines.
inline std::string team_block(const char* date, const char* team, const char* batters,
                              const char* pitchers, int at_bats) {
  std::string text = std::string(
                         "From the Elias Sports Bureau -- American League season to date "
                         "through ") +
                     date + "\n" + team +
                     "\nBATTERS                G   AB    H  2B  3B  HR  BB RBI  SB  CS   AVG\n";
  for (const char* line = batters; *line != '\0'; line += std::strlen(line) + 1) {
    text += std::string(line) + "      5   " + std::to_string(at_bats) +
            "    7   2   0   1   2   3   0   0  .291\n";
  }
  text += "\nPITCHERS               G    INN  ER  BB   H   W   L  SV   ERA\n";
  for (const char* line = pitchers; *line != '\0'; line += std::strlen(line) + 1) {
    text += std::string(line) + "      4    5.1   1   1   7   0   0   0  1.68\n";
  }
  return text + "\n";
}

/// A week's statistics: BAL with the rostered players and two free agents, BOS with one each.
inline std::string stats_file(const char* date, int at_bats) {
  return team_block(date, "Baltimore Orioles",
                    "Azit            A\0Dazer           Ch\0Domand          RR\0"
                    "Fisk            Jo\0",
                    "Adre            C\0Bontwezell      K\0", at_bats) +
         team_block(date, "Boston Red Sox", "Gant            Ro\0", "Mauch           Ed\0",
                    at_bats);
}

/// The league's data file, before `extra` (more lines, each ending in a line feed) at its end.
inline std::string league_text(const ScratchFolder& folder, const std::string& extra = "") {
  return "league Test League\n"
         "team COM Comets\n"
         "team OWL Owls\n"
         "slot C C\n"
         "slot 1B 1B\n"
         "slot OF OF\n"
         "slot UT C 1B OF DH\n"
         "slot P P\n"
         "add COM AZIT A OF 10 a Al Azit\n"
         "add COM DAZER CH C 10 a Chet Dazer\n"
         "add COM ADRE C P 10 a Cy Adre\n"
         "add OWL DOMAND RR 1B 10 a Ron Domand\n"
         "= 04/12 " +
         folder.file("week01.sta") +
         "\n"
         "reserve COM DAZER CH\n"
         "= 04/19 " +
         folder.file("week02.sta") + "\n" + extra;
}

/// Writes the statistics files and league.dat (with `extra` at its end) into `folder` and
/// returns the files the server is given.
inline serve::LeagueFiles write_league(const ScratchFolder& folder, const std::string& extra = "") {
  write_file(folder.file("week01.sta"), stats_file("04/12", 20));
  write_file(folder.file("week02.sta"), stats_file("04/19", 40));
  write_file(folder.file("league.dat"), league_text(folder, extra));
  serve::LeagueFiles files;
  files.paths = {folder.file("league.dat")};
  files.weeks = 30;
  return files;
}

}  // namespace league_fixture
