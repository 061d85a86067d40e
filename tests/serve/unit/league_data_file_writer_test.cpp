// Appending approved lines to the data file: the bytes written, the file left whole on every
// failure, and the files it refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "league_fixture.h"
#include "serve/league/data_file_writer.h"

namespace {

using league_fixture::read_file;
using league_fixture::ScratchFolder;
using league_fixture::write_file;

const char kLine[] = "claim COM Fisk Jo OF J.O. Fisk";

TEST(AppendLine, AppendsTheLineAndALineFeed) {
  const struct {
    const char* old_bytes;
    const char* after;
  } cases[] = {
      {"team COM Comets\n", "team COM Comets\nclaim COM Fisk Jo OF J.O. Fisk\n"},
      {"team COM Comets", "team COM Comets\nclaim COM Fisk Jo OF J.O. Fisk\n"},
      {"team COM Comets\r\n", "team COM Comets\r\nclaim COM Fisk Jo OF J.O. Fisk\n"},
      {"", "claim COM Fisk Jo OF J.O. Fisk\n"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const std::string path = folder.file("league.dat");
    write_file(path, c.old_bytes);
    EXPECT_EQ(serve::with_line(c.old_bytes, kLine), c.after);
    const serve::AppendResult result =
        serve::append_line(path, serve::sha256_hex(c.old_bytes), kLine);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(result.changed_since);
    EXPECT_EQ(read_file(path), c.after);
    EXPECT_EQ(result.sha_before, serve::sha256_hex(c.old_bytes));
    EXPECT_EQ(result.sha_after, serve::sha256_hex(c.after));
    EXPECT_EQ(serve::current_sha(path), result.sha_after);
  }
}

TEST(AppendLine, KeepsTheFileItselfAndItsMode) {
  ScratchFolder folder;
  const std::string path = folder.file("league.dat");
  write_file(path, "team COM Comets\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(serve::append_line(path, serve::sha256_hex("team COM Comets\n"), kLine).ok);
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
}

TEST(AppendLine, LeavesAFileThatChangedSinceTheCheck) {
  ScratchFolder folder;
  const std::string path = folder.file("league.dat");
  write_file(path, "team COM Comets\nrelease COM AZIT A\n");
  const serve::AppendResult result =
      serve::append_line(path, serve::sha256_hex("team COM Comets\n"), kLine);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.changed_since);
  EXPECT_EQ(read_file(path), "team COM Comets\nrelease COM AZIT A\n");
}

// Another program at work on the file between the sync and the read-back: an editor saving by
// a rename over the path, or a writer that takes no lock. The file at the path is left as it
// left it; the file written, when no longer at the path, is cut back.
TEST(AppendLine, LeavesTheFileToAnotherWriterBetweenTheSyncAndTheReadBack) {
  const std::string old_bytes = "team COM Comets\n";
  const std::string theirs = "team COM Comets\nrelease COM AZIT A\n";
  const struct {
    const char* what;
    std::function<void(const std::string& path)> act;
    std::string at_path;
    std::string in_file_written;
  } cases[] = {
      {"the file replaced by a rename",
       [&](const std::string& path) {
         write_file(path + ".tmp", theirs);
         ASSERT_EQ(rename((path + ".tmp").c_str(), path.c_str()), 0);
       },
       theirs, old_bytes},
      {"the file appended to",
       [](const std::string& path) {
         const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(write(fd, "release COM AZIT A\n", 19), 19);
         close(fd);
       },
       serve::with_line(old_bytes, kLine) + "release COM AZIT A\n",
       serve::with_line(old_bytes, kLine) + "release COM AZIT A\n"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const std::string path = folder.file("league.dat");
    write_file(path, old_bytes);
    // A second name for the file written, to see it once the path names another.
    const std::string written = folder.file("written.dat");
    ASSERT_EQ(link(path.c_str(), written.c_str()), 0);
    serve::AppendHooks hooks;
    hooks.after_sync = [&] { c.act(path); };
    const serve::AppendResult result =
        serve::append_line(path, serve::sha256_hex(old_bytes), kLine, hooks);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_TRUE(result.changed_since) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
    EXPECT_EQ(read_file(path), c.at_path) << c.what;
    EXPECT_EQ(read_file(written), c.in_file_written) << c.what;
  }
}

TEST(AppendLine, RefusesWhatIsNotARegularFileOrALineOfItsOwn) {
  ScratchFolder folder;
  const std::string target = folder.file("target.dat");
  const std::string old_bytes = "team COM Comets\n";
  write_file(target, old_bytes);
  const std::string link = folder.file("link.dat");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const std::string fifo = folder.file("fifo.dat");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sha = serve::sha256_hex(old_bytes);
  const struct {
    std::string path;
    std::string line;
  } cases[] = {
      {link, kLine},
      {fifo, kLine},
      {folder.path(), kLine},
      {folder.file("missing.dat"), kLine},
      {target, "claim COM Fisk Jo OF\nrelease COM AZIT A"},
      {target, "claim COM Fisk Jo OF\r"},
  };
  for (const auto& c : cases) {
    const serve::AppendResult result = serve::append_line(c.path, sha, c.line);
    EXPECT_FALSE(result.ok) << c.path;
    EXPECT_FALSE(result.error.empty()) << c.path;
  }
  EXPECT_EQ(read_file(target), old_bytes);
  EXPECT_FALSE(std::filesystem::exists(folder.file("missing.dat")));
}

// Neither the approval's append nor the recovery's digest waits on a FIFO at the path, and each
// looks at what it opened before doing anything with it.
TEST(AppendLine, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string old_bytes = "team COM Comets\n";
  for (const league_fixture::NotAFile& c : league_fixture::not_a_file_cases()) {
    ScratchFolder folder;
    const std::string path = folder.file("league.dat");
    write_file(path, old_bytes);
    c.put(path);
    const auto appended = league_fixture::within_5_seconds(
        [&] { return serve::append_line(path, serve::sha256_hex(old_bytes), kLine); }, path);
    ASSERT_TRUE(appended.has_value()) << c.what;
    EXPECT_FALSE(appended->ok) << c.what;
    EXPECT_FALSE(appended->changed_since) << c.what;
    EXPECT_EQ(appended->error.rfind(path, 0), 0u) << c.what << ": " << appended->error;
    if (std::string(c.what) == "a FIFO") {
      EXPECT_EQ(appended->error, path + " is not a regular file");
    }
    const auto sha =
        league_fixture::within_5_seconds([&] { return serve::current_sha(path); }, path);
    EXPECT_EQ(sha, std::optional<std::string>("")) << c.what;
  }
}

// In a child under a file size limit: the write fails whole (the limit at the file's size) or
// stops short (a few bytes past it), and the file must come back as it was. Without SIGXFSZ
// ignored, the signal must not end the child either.
TEST(AppendLine, AFailedWriteLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    rlim_t room;  // bytes the limit allows past the file's size
    bool ignore_signal;
  } cases[] = {
      {"no room, signal ignored", 0, true},
      {"three bytes of room, signal ignored", 3, true},
      {"no room, signal at its default", 0, false},
      {"three bytes of room, signal at its default", 3, false},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const std::string path = folder.file("league.dat");
    const std::string old_bytes = "team COM Comets\nslot OF OF";  // no final line feed
    write_file(path, old_bytes);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.ignore_signal) std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{old_bytes.size() + c.room, old_bytes.size() + c.room};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
      const serve::AppendResult result =
          serve::append_line(path, serve::sha256_hex(old_bytes), kLine);
      _exit(!result.ok && !result.changed_since && !result.error.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    EXPECT_EQ(read_file(path), old_bytes) << c.what;
  }
}

// After a crash between the append and the move's state, the commissioner may have edited the
// file further: the line is still told in it from the old file's digest.
TEST(HoldsAppended, FindsTheLineRightAfterTheOldFile) {
  const std::string line = kLine;
  const std::string old_file = "team COM Comets\nslot OF OF\n";
  const std::string no_final_feed = "team COM Comets\nslot OF OF";
  const struct {
    const char* what;
    std::string old_bytes;
    std::string bytes;
    bool holds;
  } cases[] = {
      {"the old file and the line", old_file, old_file + line + "\n", true},
      {"more lines after the line", old_file, old_file + line + "\nrelease COM AZIT A\n# x\n",
       true},
      {"an old file without its final line feed", no_final_feed, no_final_feed + "\n" + line + "\n",
       true},
      {"an empty old file", "", line + "\nrelease COM AZIT A\n", true},
      {"the old file alone", old_file, old_file, false},
      {"another line after the old file", old_file, old_file + "release COM AZIT A\n", false},
      {"the line after other bytes than the old file", old_file,
       old_file + "release COM AZIT A\n" + line + "\n", false},
      {"the line after an edited old file", old_file, "team COM Kites\nslot OF OF\n" + line + "\n",
       false},
      {"the line without its line feed", old_file, old_file + line, false},
      {"the line run on into more words", old_file, old_file + line + " Jr\n", false},
      {"the line before the old file", old_file, line + "\n" + old_file, false},
      {"an empty old file, the line after another", "", "# x\n" + line + "\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(serve::holds_appended(c.bytes, serve::sha256_hex(c.old_bytes), line), c.holds)
        << c.what;
  }
  // What append_line writes is what is found.
  EXPECT_TRUE(serve::holds_appended(serve::with_line(no_final_feed, line) + "# x\n",
                                    serve::sha256_hex(no_final_feed), line));
  EXPECT_FALSE(serve::holds_appended(old_file + line + "\n", "", line));
  EXPECT_FALSE(serve::holds_appended(old_file + line + "\n", "not hex", line));
}

// A symbolic link as the last file is read, and then every approval fails on it: the server
// names the fault at its start instead.
TEST(AppendTarget, ASymbolicLinkIsRefusedBeforeAnyApproval) {
  ScratchFolder folder;
  const std::string target = folder.file("league.dat");
  write_file(target, "team COM Comets\n");
  const std::string link = folder.file("link.dat");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const std::string dangling = folder.file("dangling.dat");
  ASSERT_EQ(symlink(folder.file("gone.dat").c_str(), dangling.c_str()), 0);
  for (const std::string& path : {link, dangling}) {
    EXPECT_EQ(serve::append_target_problem(path),
              path + " is a symbolic link: name the file it leads to, which moves are appended to");
  }
  EXPECT_EQ(serve::append_target_problem(target), "");
  // A file that is missing is the reader's to report.
  EXPECT_EQ(serve::append_target_problem(folder.file("missing.dat")), "");
  EXPECT_TRUE(serve::append_line(target, serve::sha256_hex("team COM Comets\n"), kLine).ok);
}

TEST(CurrentSha, IsEmptyForAFileThatCannotBeRead) {
  ScratchFolder folder;
  EXPECT_EQ(serve::current_sha(folder.file("missing.dat")), "");
  write_file(folder.file("a.dat"), "abc");
  EXPECT_EQ(serve::current_sha(folder.file("a.dat")), serve::sha256_hex("abc"));
}

}  // namespace
