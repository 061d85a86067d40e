// The league as the server reads it: the files' bytes and what tells a change, the season read
// from those bytes, its players as forms name them, and the interpreter reading text from memory.
#include "serve/league/league_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "league_fixture.h"
#include "serve/league/loaded_league.h"
#include "serve/league/site_build.h"
#include "site/model/player_names.h"

namespace {

using league_fixture::read_file;
using league_fixture::ScratchFolder;
using league_fixture::write_file;

// Two files, the second without a final line feed, so that bytes are shown to come back exactly as
// stored and in the order of `paths`.
TEST(DataFiles, ReadWholeWithTheirDigest) {
  ScratchFolder folder;
  write_file(folder.file("a.dat"), "team COM Comets\n");
  write_file(folder.file("b.dat"), "slot OF OF");
  serve::LeagueFiles files;
  files.paths = {folder.file("a.dat"), folder.file("b.dat")};
  std::vector<serve::DataFile> read;
  std::string error;
  ASSERT_TRUE(serve::read_data_files(files, &read, &error)) << error;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].path, folder.file("b.dat"));
  EXPECT_EQ(read[1].bytes, "slot OF OF");
  // "slot OF OF" is 4 + 1 + 2 + 1 + 2 = 10 bytes; a line feed added on reading would make it 11.
  EXPECT_EQ(read[1].size, 10);
  EXPECT_EQ(read[1].sha256, serve::sha256_hex("slot OF OF"));
  EXPECT_FALSE(serve::data_file_changed(read[0]));

  // One unreadable path fails the whole read, even though the two files before it are fine, and
  // the error has to name the path at fault.
  files.paths.push_back(folder.file("missing.dat"));
  EXPECT_FALSE(serve::read_data_files(files, &read, &error));
  EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;
}

// Each step compares the file on disk with the DataFile recorded by the last read, so the file is
// written and read afresh before the case that needs a new baseline.
TEST(DataFiles, AChangeOfSizeTimeOrBytesIsSeen) {
  ScratchFolder folder;
  const std::string path = folder.file("a.dat");
  serve::LeagueFiles files;
  files.paths = {path};
  std::vector<serve::DataFile> read;
  std::string error;

  write_file(path, "team COM Comets\n");
  ASSERT_TRUE(serve::read_data_files(files, &read, &error));
  // The record holds 16 bytes and the file now has 27, so the size alone tells the change.
  write_file(path, "team COM Comets\nslot OF OF\n");
  EXPECT_TRUE(serve::data_file_changed(read[0]));  // size

  write_file(path, "team COM Comets\n");
  ASSERT_TRUE(serve::read_data_files(files, &read, &error));
  write_file(path, "team OWL Comets\n");  // same size, same time given back below
  // The first entry leaves the access time alone; the second splits the recorded nanoseconds into
  // seconds and remainder, so 1500000002 becomes 1 s and 500000002 ns. With size and modification
  // time both as recorded, a check of those two alone would miss the edit.
  const timespec times[2] = {{0, UTIME_OMIT},
                             {read[0].mtime_ns / 1000000000, read[0].mtime_ns % 1000000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_TRUE(serve::data_file_changed(read[0]));  // bytes

  // A file that is gone counts as changed, not as unchanged or as an error of its own.
  std::remove(path.c_str());
  EXPECT_TRUE(serve::data_file_changed(read[0]));
}

// A FIFO at the path once held every reader until a writer came: the watcher, then the approval
// waiting on it, then every request.
TEST(DataFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
  // Every case first reads a regular file, so `known` describes a good file before `put` replaces
  // it.
  for (const league_fixture::NotAFile& c : league_fixture::not_a_file_cases()) {
    ScratchFolder folder;
    const std::string path = folder.file("league.dat");
    write_file(path, "team COM Comets\n");
    serve::LeagueFiles files;
    files.paths = {path};
    std::vector<serve::DataFile> known;
    std::string error;
    ASSERT_TRUE(serve::read_data_files(files, &known, &error)) << error;
    c.put(path);

    // Starts as a copy of the good read, so that a failed read which cleared or overwrote its
    // output would show below.
    std::vector<serve::DataFile> read = known;
    const auto read_ok = league_fixture::within_5_seconds(
        [&] { return serve::read_data_files(files, &read, &error); }, path);
    ASSERT_TRUE(read_ok.has_value()) << c.what;
    EXPECT_FALSE(*read_ok) << c.what;
    EXPECT_EQ(error,
              c.found ? path + " is not a regular file" : path + ": " + std::strerror(ENOENT))
        << c.what;
    EXPECT_EQ(read[0].bytes, "team COM Comets\n") << c.what;  // what was read stays

    const auto changed =
        league_fixture::within_5_seconds([&] { return serve::data_file_changed(known[0]); }, path);
    // The optional is compared whole: a call that timed out gives nullopt, which fails here just
    // as a false answer does.
    EXPECT_EQ(changed, std::optional<bool>(true)) << c.what;
  }
}

TEST(LoadLeague, ReadsTheSeasonFromTheBytesRead) {
  ScratchFolder folder;
  // A line the engine reports, so that the messages are those of this reading.
  const serve::LeagueFiles files = league_fixture::write_league(folder, "frobnicate\n");
  std::string error;
  auto league = serve::load_league(files, &error);
  ASSERT_NE(league, nullptr) << error;

  ASSERT_EQ(league->files.size(), 1u);
  EXPECT_EQ(league->files[0].bytes, read_file(files.paths[0]));
  // The version is a digest over the files' hex digests, not over their bytes; with a single file
  // that is the digest of one hex string.
  EXPECT_EQ(league->version, serve::sha256_hex(serve::sha256_hex(league->files[0].bytes)));
  // league_text() has 15 lines; "frobnicate" is the 16th.
  EXPECT_EQ(league->last_file_lines(), 16);
  EXPECT_EQ(league->messages,
            "File " + files.paths[0] + ", Line 16: Unknown command - frobnicate.\n");
  // league_text() has two "=" lines, 04/12 and 04/19, so the second interval is the current one.
  EXPECT_EQ(league->season.calendar.current_interval, 2);

  // Fisk is on no roster: his names and club come from the weekly statistics, and "J.O. Fisk" is
  // made from "Jo" because no line gives him a full name. The key's last argument is false for a
  // batter and true for a pitcher.
  const serve::PlayerRef* fisk = league->player(player_page_key("Fisk", "Jo", false));
  ASSERT_NE(fisk, nullptr);
  EXPECT_EQ(fisk->last, "Fisk");
  EXPECT_EQ(fisk->first, "Jo");
  EXPECT_TRUE(fisk->batter);
  EXPECT_EQ(fisk->full_name, "J.O. Fisk");
  EXPECT_EQ(fisk->club, "BAL");
  ASSERT_NE(fisk->node, nullptr);
  EXPECT_STREQ(fisk->node->last_name, "Fisk");

  const serve::PlayerRef* mauch = league->player(player_page_key("Mauch", "Ed", true));
  ASSERT_NE(mauch, nullptr);
  EXPECT_FALSE(mauch->batter);
  EXPECT_EQ(mauch->club, "BOS");
  EXPECT_EQ(mauch->positions, "P");

  // As many keys as players: nobody is hidden behind another player with the same key.
  EXPECT_EQ(league->players.size(), league->by_key.size());
  EXPECT_EQ(league->player("b-nobody-x"), nullptr);
}

TEST(LoadLeague, FailsWhenTheEngineStops) {
  ScratchFolder folder;
  serve::LeagueFiles files = league_fixture::write_league(folder);
  std::string error;
  // league.dat can still be read; the load fails only when the engine reaches the "= 04/19" line
  // and cannot open the file it names.
  std::remove(folder.file("week02.sta").c_str());
  EXPECT_EQ(serve::load_league(files, &error), nullptr);
  EXPECT_NE(error.find("Interval - Unable to open file: "), std::string::npos) << error;

  files.paths.push_back(folder.file("missing.dat"));
  EXPECT_EQ(serve::load_league(files, &error), nullptr);
}

// The interpreter reading text from memory reads it as it reads the file, and a line run after
// it is the file's next line.
TEST(InterpreterText, ReadsAsTheFileIsRead) {
  const std::string long_word(120, 'x');
  const std::string text = "team COM Comets\r\n\n  ,:\nfrob\na\n" + long_word + "\nslot OF OF";
  ScratchFolder folder;
  const std::string path = folder.file("t.dat");
  write_file(path, text);

  std::string from_file, from_text;
  int16_t lines_file = 0, lines_text = 0;
  for (bool in_memory : {false, true}) {
    std::string& out = in_memory ? from_text : from_file;
    // Season, diagnostics and interpreter live inside the callback, so they are gone before the
    // stream they write to is closed.
    out = league_fixture::captured([&](std::FILE* stream) {
      Season season(30);
      Diagnostics diag(stream);
      FileRegistry registry;
      Interpreter interpreter(season, diag, registry);
      ASSERT_EQ(in_memory ? interpreter.parse_text(path.c_str(), text.data(), text.size())
                          : interpreter.parse_data(path.c_str()),
                1);
      (in_memory ? lines_text : lines_file) = diag.line;
      EXPECT_EQ(season.league.teams.size(), 1u);
      EXPECT_EQ(season.league.slots.count(), 1);
      // Only parse_data opens a file, so only it leaves a name in the registry; for parse_text the
      // path merely labels the messages.
      EXPECT_TRUE(registry.input_names().size() == (in_memory ? 0u : 1u));
      ASSERT_EQ(interpreter.run_line(("frob " + long_word).c_str()), 1);
      ASSERT_EQ(interpreter.run_line("team OWL Owls"), 1);
      EXPECT_EQ(season.league.teams.size(), 2u);
    });
  }
  EXPECT_EQ(lines_file, 7);
  EXPECT_EQ(lines_text, 7);
  EXPECT_EQ(from_text, from_file);
  const std::string where = "File " + path + ", Line ";
  EXPECT_EQ(from_text, where + "4: Unknown command - frob.\n" + where +
                           "5: Ambiguous command - a.\n" + where + "6: Unknown command - " +
                           std::string(98, 'x') + ".\n" + where + "8: Unknown command - frob.\n");
}

// Empty input succeeds and leaves the line count at 0, rather than counting one empty line.
TEST(InterpreterText, AnEmptyTextHasNoLines) {
  Season season(30);
  Diagnostics diag(stderr);
  FileRegistry registry;
  Interpreter interpreter(season, diag, registry);
  ASSERT_EQ(interpreter.parse_text("empty.dat", "", 0), 1);
  EXPECT_EQ(diag.line, 0);
}

TEST(BuildSite, WritesTheSiteAndNeverOverTheLeaguesFolder) {
  ScratchFolder folder;
  std::string error;
  auto league = serve::load_league(league_fixture::write_league(folder), &error);
  ASSERT_NE(league, nullptr) << error;
  const std::string site = folder.file("site");
  ASSERT_TRUE(serve::build_site(*league, site, &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(site + "/index.html"));
  // Again over the site it wrote: replaced whole.
  ASSERT_TRUE(serve::build_site(*league, site, &error)) << error;

  // The site's folder could be replaced although it existed; this one is refused because it holds
  // the league's own files, and league.dat must still be there afterwards.
  EXPECT_FALSE(serve::build_site(*league, folder.path(), &error));
  EXPECT_TRUE(std::filesystem::exists(folder.file("league.dat")));
}

}  // namespace
