// Output files keep the file they replace whole until the new one is complete: with names as
// long as the file system allows, past the file size limit, and when an ending signal arrives
// while the new file is being written.

#include "base/output_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/ending_signals.h"
#include "base/file_identity.h"
#include "base/file_system.h"
#include "base/temporary_files.h"

namespace {

constexpr const char* kOld = "last week's list\n";

// A folder of its own for each test, removed with everything in it afterwards.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/diamax-output-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  void put(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in the folder: a temporary file left behind shows here.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::string folder_;
};

// Writes `text` to `name` the way diamax writes its worksheet; the messages go to `messages`.
bool write_worksheet(FileRegistry& files, TemporaryFiles& temporaries, const std::string& name,
                     const std::string& text, std::string* messages) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&buffer, &size);
  bool ok = write_output_file(
      files, temporaries, err, name.c_str(), "worksheet", "worksheet: can not open file \"%s\"\n",
      "worksheet: can not write file \"%s\"\n",
      [&](std::FILE* out) { std::fwrite(text.data(), 1, text.size(), out); });
  std::fclose(err);
  *messages = std::string(buffer, size);
  std::free(buffer);
  return ok;
}

// Names up to the longest one a folder entry may have replace the old file like any other: the
// temporary name does not grow with the name it replaces.
TEST_F(OutputFileTest, LongNamesReplaceTheOldFile) {
  for (std::size_t length : {1, 200, 250, 255}) {
    SCOPED_TRACE(length);
    std::string name(length, 'w');
    put(name, kOld);
    FileRegistry files;
    TemporaryFiles temporaries;
    std::string messages;
    EXPECT_TRUE(write_worksheet(files, temporaries, path(name), "new pages\n", &messages));
    EXPECT_EQ(messages, "");
    EXPECT_EQ(read(name), "new pages\n");
    EXPECT_EQ(entries(), std::set<std::string>{name});
    std::filesystem::remove(path(name));
  }
}

// A worksheet that passes the file size limit is a failed write: reported, the old file whole and
// no temporary file left. The limit applies to the whole process, so the write runs in a child.
TEST_F(OutputFileTest, FileSizeLimitIsAFailedWrite) {
  put("WORK.TXT", kOld);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    ignore_file_size_signal();
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    FileRegistry files;
    TemporaryFiles temporaries;
    std::string messages;
    bool ok =
        write_worksheet(files, temporaries, path("WORK.TXT"), std::string(65536, 'x'), &messages);
    (void)!::write(report[1], messages.data(), messages.size());
    _exit(ok ? 0 : 1);
  }
  close(report[1]);
  std::string messages;
  char chunk[256];
  for (ssize_t got; (got = ::read(report[0], chunk, sizeof chunk)) > 0;) {
    messages.append(chunk, static_cast<std::size_t>(got));
  }
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(messages, "worksheet: can not write file \"" + path("WORK.TXT") + "\"\n");
  EXPECT_EQ(read("WORK.TXT"), kOld);
  EXPECT_EQ(entries(), std::set<std::string>{"WORK.TXT"});
}

// The table of the child below, which its signal handler reaches.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
TemporaryFiles* child_temporaries = nullptr;

void remove_and_end(int signal) {
  child_temporaries->remove_all();
  end_by_signal(signal);
}

// Starts a child that writes part of a worksheet over WORK.TXT and then waits, its temporary file
// open; `before` runs first in the child. Returns once the child is waiting.
pid_t start_writer(const std::string& target, void (*before)()) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    before();
    static TemporaryFiles temporaries;
    child_temporaries = &temporaries;
    catch_ending_signals(remove_and_end);
    OutputFile file(temporaries);
    if (file.open(target.c_str()) != OutputFile::Opening::kOpened) _exit(3);
    std::fputs("the first half of the new pages\n", file.stream());
    std::fflush(file.stream());
    (void)!write(ready[1], "r", 1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte;
  if (read(ready[0], &byte, 1) != 1) child = -1;
  close(ready[0]);
  return child;
}

// Each ending signal removes the temporary file before the program ends by that signal.
TEST_F(OutputFileTest, EndingSignalsRemoveTheTemporaryFile) {
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    put("WORK.TXT", kOld);
    pid_t child = start_writer(path("WORK.TXT"), [] {});
    ASSERT_GT(child, 0);
    EXPECT_EQ(entries().size(), 2u) << "no temporary file while the worksheet is written";
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(read("WORK.TXT"), kOld);
    EXPECT_EQ(entries(), std::set<std::string>{"WORK.TXT"});
  }
}

// A signal ignored when the program starts (SIGHUP under nohup) stays ignored.
TEST_F(OutputFileTest, IgnoredSignalsStayIgnored) {
  put("WORK.TXT", kOld);
  pid_t child = start_writer(path("WORK.TXT"), [] { signal(SIGHUP, SIG_IGN); });
  ASSERT_GT(child, 0);
  kill(child, SIGHUP);
  usleep(100 * 1000);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "SIGHUP ended the program";
  EXPECT_EQ(entries().size(), 2u);
  kill(child, SIGTERM);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(entries(), std::set<std::string>{"WORK.TXT"});
}

// Removing the table's files removes only those still held: not a finished output, not a file
// of the same kind of name that another program made.
TEST_F(OutputFileTest, RemovingTheTableSparesOtherFiles) {
  put(".dmxAAAAAA", "another run's temporary file\n");
  TemporaryFiles temporaries;
  {
    OutputFile done(temporaries);
    ASSERT_EQ(done.open(path("FREE.TXT").c_str()), OutputFile::Opening::kOpened);
    std::fputs("complete\n", done.stream());
    ASSERT_TRUE(done.commit());
  }
  OutputFile open(temporaries);
  ASSERT_EQ(open.open(path("WORK.TXT").c_str()), OutputFile::Opening::kOpened);
  EXPECT_EQ(entries().size(), 3u);
  temporaries.remove_all();
  EXPECT_EQ(entries(), (std::set<std::string>{".dmxAAAAAA", "FREE.TXT"}));
  EXPECT_EQ(read("FREE.TXT"), "complete\n");
}

}  // namespace

// A file system whose every sync fails, as a disk that cannot keep what it was given.
class UnsyncedDisk : public FileSystem {
 public:
  int sync(int /*fd*/) override {
    ++syncs;
    errno = EIO;
    return -1;
  }
  int syncs = 0;
};

// A finished output is synced before it replaces the old file: when the sync fails, the write has
// failed, the old file is whole and no temporary file is left.
TEST_F(OutputFileTest, FailedSyncKeepsTheOldFile) {
  put("WORK.TXT", kOld);
  TemporaryFiles temporaries;
  UnsyncedDisk disk;
  OutputFile file(temporaries, disk);
  ASSERT_EQ(file.open(path("WORK.TXT").c_str()), OutputFile::Opening::kOpened);
  std::fputs("the new pages\n", file.stream());
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(disk.syncs, 1);
  EXPECT_EQ(read("WORK.TXT"), kOld);
  EXPECT_EQ(entries(), std::set<std::string>{"WORK.TXT"});
}
