// Putting a site in place on a file system that fails: an exchange the file system cannot make, a
// write or a sync that fails, a folder swapped in while the site is written, and a run killed at
// any moment between its renames. Each leaves the old site or the new one at the target, nothing
// else beside it, and the next run finishes or undoes what a killed run left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "site/publish/site_target.h"
#include "site_test_support.h"

namespace {

namespace fs = std::filesystem;

// The calls a run makes, as the test sees them: which call, and the names it takes.
struct Call {
  std::string what;  // "open", "write", "sync", "mode", "mkdir", "rename", "remove"
  std::string from;
  std::string to;
  unsigned flags = 0;
};

// A file system that lets a test fail any call, or do something first: `fault` sees each call
// before it is made and returns the errno to fail it with, or 0 to let it through.
class FaultyDisk : public FileSystem {
 public:
  std::function<int(const Call&)> fault = [](const Call&) { return 0; };
  std::vector<Call> calls;

  int open_at(int folder, const char* name, int flags, mode_t mode) override {
    return pass({"open", name, "", 0}) ? FileSystem::open_at(folder, name, flags, mode) : -1;
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return pass({"write", "", "", 0}) ? FileSystem::write(fd, data, size) : -1;
  }
  int sync(int fd) override { return pass({"sync", "", "", 0}) ? FileSystem::sync(fd) : -1; }
  int change_mode(int fd, mode_t mode) override {
    return pass({"mode", "", "", 0}) ? FileSystem::change_mode(fd, mode) : -1;
  }
  int make_folder_at(int folder, const char* name, mode_t mode) override {
    return pass({"mkdir", name, "", 0}) ? FileSystem::make_folder_at(folder, name, mode) : -1;
  }
  int rename_at(int from_folder, const char* from, int to_folder, const char* to,
                unsigned flags) override {
    return pass({"rename", from, to, flags})
               ? FileSystem::rename_at(from_folder, from, to_folder, to, flags)
               : -1;
  }
  int remove_at(int folder, const char* name, int flags) override {
    return pass({"remove", name, "", static_cast<unsigned>(flags)})
               ? FileSystem::remove_at(folder, name, flags)
               : -1;
  }

 private:
  bool pass(const Call& call) {
    calls.push_back(call);
    const int reason = fault(call);
    if (reason == 0) return true;
    errno = reason;
    return false;
  }
};

bool is_exchange(const Call& call) {
  return call.what == "rename" && call.flags == RENAME_EXCHANGE;
}

// A site of one page whose content is `page`, written through `disk`.
site::SiteWrite one_page(const std::string& page, FileSystem& disk) {
  return [page, &disk](int folder, const std::string& shown, std::string* error,
                       const std::function<bool()>&) {
    const int fd =
        disk.open_at(folder, "index.html", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || !disk.write_all(fd, page.data(), page.size())) {
      *error = "cannot write " + shown + "/index.html: " + std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return false;
    }
    ::close(fd);
    return true;
  };
}

site::SiteWrite failing_write() {
  return [](int, const std::string&, std::string* error, const std::function<bool()>&) {
    *error = "no room";
    return false;
  };
}

class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site_ = folder_.path() / "site";
    ASSERT_EQ(place("old", real_).placement, site::Placement::kPlaced);
  }

  site::PlacementResult place(const std::string& page, FileSystem& disk) {
    return place_at(site_, page, disk);
  }
  site::PlacementResult place_at(const fs::path& target, const std::string& page,
                                 FileSystem& disk) {
    return site::place_site(target.string(), {}, one_page(page, disk), stderr, disk);
  }
  site::PlacementResult place_with(const site::SiteWrite& write, FileSystem& disk) {
    return site::place_site(site_.string(), {}, write, stderr, disk);
  }

  // The page at the target, or "" when there is none.
  std::string page() const { return read_file(site_ / "index.html"); }
  // Every name beside the site, the site's own included.
  std::set<std::string> beside() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  std::set<std::string> only_the_site() const { return {"site"}; }

  // Runs `body` in a child process that ends at the first call `kill_at` accepts, as a run
  // killed at that moment would.
  void killed_at(const std::function<bool(const Call&)>& kill_at, bool can_exchange) {
    killed_at(site_, kill_at, can_exchange);
  }
  void killed_at(const fs::path& target, const std::function<bool(const Call&)>& kill_at,
                 bool can_exchange) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FaultyDisk disk;
      disk.fault = [&](const Call& call) {
        if (kill_at(call)) _exit(9);
        return !can_exchange && is_exchange(call) ? EINVAL : 0;
      };
      place_at(target, "new", disk);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "the run was not killed where the test meant";
  }

  TempFolder folder_;
  fs::path site_;
  FileSystem real_;
};

// A file system that cannot exchange two folders still gets the new site, with nothing left.
TEST_F(PublishTest, WithoutExchangeTheNewSiteStillReplacesTheOld) {
  FaultyDisk disk;
  disk.fault = [](const Call& call) { return is_exchange(call) ? EINVAL : 0; };
  const site::PlacementResult result = place("new", disk);
  EXPECT_EQ(result.placement, site::Placement::kPlaced) << result.message;
  EXPECT_EQ(page(), "new");
  EXPECT_EQ(beside(), only_the_site());
}

// A failure anywhere before the site is in place leaves the old site whole and nothing beside it.
TEST_F(PublishTest, AFailureBeforeTheSiteIsInPlaceKeepsTheOldSite) {
  struct Case {
    const char* name;
    std::function<int(const Call&)> fault;
    const char* message;  // the end of the reason given
  };
  int writes = 0;
  const std::vector<Case> cases = {
      {"a full disk mid-write",
       [&](const Call& call) { return call.what == "write" && ++writes == 2 ? ENOSPC : 0; },
       "No space left on device"},
      {"a failed sync", [](const Call& call) { return call.what == "sync" ? EIO : 0; },
       "Input/output error"},
      {"a failed exchange", [](const Call& call) { return is_exchange(call) ? EIO : 0; },
       "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writes = 0;
    FaultyDisk disk;
    disk.fault = c.fault;
    // Two pages' worth, so that the second write falls mid-file.
    const site::PlacementResult result = place_with(
        [&](int folder, const std::string& shown, std::string* error,
            const std::function<bool()>& interrupted) {
          return one_page("new", disk)(folder, shown, error, interrupted) && [&] {
            const int fd =
                disk.open_at(folder, "week-1.html", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            const bool ok = fd >= 0 && disk.write_all(fd, "w", 1);
            if (!ok) *error = std::string("cannot write: ") + std::strerror(errno);
            if (fd >= 0) ::close(fd);
            return ok;
          }();
        },
        disk);
    EXPECT_EQ(result.placement, site::Placement::kUnchanged);
    EXPECT_TRUE(result.message.ends_with(c.message)) << result.message;
    EXPECT_EQ(page(), "old");
    EXPECT_EQ(beside(), only_the_site());
  }
}

// Without an exchange, a new site that cannot move in sends the old one back where it was.
TEST_F(PublishTest, WithoutExchangeTheOldSiteComesBackWhenTheNewOneCannotMoveIn) {
  FaultyDisk disk;
  bool aside = false;
  disk.fault = [&](const Call& call) {
    if (is_exchange(call)) return EINVAL;
    if (call.what != "rename") return 0;
    if (call.from == "site") {
      aside = true;
      return 0;
    }
    // The first move into the target after the old site stepped aside fails.
    if (aside && call.to == "site") {
      aside = false;
      return EXDEV;
    }
    return 0;
  };
  const site::PlacementResult result = place("new", disk);
  EXPECT_EQ(result.placement, site::Placement::kUnchanged);
  EXPECT_EQ(result.message, std::strerror(EXDEV));
  EXPECT_EQ(page(), "old");
  EXPECT_EQ(beside(), only_the_site());
}

// A folder put in place of the old site while the new one is written is refused before anything
// at the target moves, and is left as it was.
TEST_F(PublishTest, AFolderSwappedInWhileWritingIsNeverMoved) {
  FaultyDisk disk;
  size_t swapped_at = 0;
  const site::PlacementResult result = place_with(
      [&](int folder, const std::string& shown, std::string* error,
          const std::function<bool()>& interrupted) {
        fs::rename(site_, folder_.path() / "moved");
        fs::create_directory(site_);
        std::ofstream(site_ / "mine.txt") << "mine\n";
        swapped_at = disk.calls.size();
        return one_page("new", disk)(folder, shown, error, interrupted);
      },
      disk);
  EXPECT_EQ(result.placement, site::Placement::kUnchanged);
  EXPECT_EQ(result.message, "it was replaced while the new site was written");
  EXPECT_EQ(read_file(site_ / "mine.txt"), "mine\n");
  EXPECT_EQ(read_file(folder_.path() / "moved" / "index.html"), "old");
  for (size_t i = swapped_at; i < disk.calls.size(); ++i) {
    const Call& call = disk.calls[i];
    EXPECT_FALSE(call.what == "rename" && (call.from == "site" || call.to == "site"))
        << "the folder at the target was moved: " << call.from << " -> " << call.to;
  }
  EXPECT_EQ(beside(), (std::set<std::string>{"moved", "site"}));
}

// A run killed at any moment of the replacement leaves a state the next run finishes or undoes
// before anything else, even when that run then fails: the old site or the new one at the
// target, never neither, and nothing left beside it.
TEST_F(PublishTest, TheRunAfterAKilledOneFinishesOrUndoesItsReplacement) {
  struct Case {
    const char* name;
    bool can_exchange;
    std::function<bool(const Call&)> kill_at;
    const char* after;  // the page at the target once the next run is done
  };
  const auto moves_in = [](const Call& call) {
    return call.what == "rename" && call.flags != RENAME_EXCHANGE && call.to == "site" &&
           call.from.starts_with(".site.");
  };
  const auto work_removed = [](const Call& call) {
    return call.what == "remove" && call.from == ".diamax-site-work";
  };
  // The old site's page: the old site goes before the new one loses its work file.
  const auto removes_old_page = [](const Call& call) {
    return call.what == "remove" && call.from == "index.html";
  };
  const std::vector<Case> cases = {
      {"while making its work file", true, [](const Call& call) { return call.what == "write"; },
       "old"},
      {"while writing", true,
       [](const Call& call) { return call.what == "open" && call.from == "index.html"; }, "old"},
      {"before the exchange", true, is_exchange, "old"},
      {"after the exchange", true, removes_old_page, "new"},
      {"before its work file goes", true, work_removed, "new"},
      {"with the old site aside", false, moves_in, "old"},
      {"with the new site moved in", false, removes_old_page, "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(place("old", real_).placement, site::Placement::kPlaced);
    killed_at(c.kill_at, c.can_exchange);
    EXPECT_TRUE(beside().size() > 1 || fs::exists(site_ / ".diamax-site-work"))
        << "the killed run left nothing to finish";
    const site::PlacementResult result = place_with(failing_write(), real_);
    EXPECT_EQ(result.placement, site::Placement::kUnchanged);
    EXPECT_EQ(result.message, "no room");
    EXPECT_EQ(page(), c.after);
    EXPECT_EQ(beside(), only_the_site());
    EXPECT_FALSE(fs::exists(site_ / ".diamax-site-work"));
    struct stat info;
    ASSERT_EQ(::stat(site_.c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 07777, 0777 & ~mask) << "the site was not given its final mode";
  }
}

// Only a killed run's own temporary folder is removed: copies of it, and sites of that shape put
// there by hand, stay whatever they hold.
TEST_F(PublishTest, CopiesAndSitesOfTheTemporaryShapeStay) {
  killed_at([](const Call& call) { return call.what == "open" && call.from == "index.html"; },
            true);
  std::set<std::string> left = beside();
  left.erase("site");
  ASSERT_EQ(left.size(), 1u);
  const fs::path killed = folder_.path() / *left.begin();
  fs::copy(killed, folder_.path() / ".site.Copy01", fs::copy_options::recursive);
  fs::copy(site_, folder_.path() / ".site.backup", fs::copy_options::recursive);
  fs::copy(site_, folder_.path() / ".site.before", fs::copy_options::recursive);
  const site::PlacementResult result = place("new", real_);
  EXPECT_EQ(result.placement, site::Placement::kPlaced) << result.message;
  EXPECT_EQ(page(), "new");
  EXPECT_EQ(beside(),
            (std::set<std::string>{".site.Copy01", ".site.backup", ".site.before", "site"}));
  EXPECT_EQ(read_file(folder_.path() / ".site.backup" / "index.html"), "old");
}

// The site's folder is open to its owner alone until it is complete, and gets the usual mode
// once in place.
TEST_F(PublishTest, TheFolderIsPrivateUntilComplete) {
  mode_t while_written = 0;
  const mode_t mask = ::umask(0);
  const site::PlacementResult result = place_with(
      [&](int folder, const std::string& shown, std::string* error,
          const std::function<bool()>& interrupted) {
        struct stat info;
        if (::fstat(folder, &info) == 0) while_written = info.st_mode & 07777;
        return one_page("new", real_)(folder, shown, error, interrupted);
      },
      real_);
  ::umask(mask);
  EXPECT_EQ(result.placement, site::Placement::kPlaced) << result.message;
  EXPECT_EQ(while_written, 0700u);
  struct stat info;
  ASSERT_EQ(::stat(site_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0777u);
}

bool removes_work_file(const Call& call) {
  return call.what == "remove" && call.from == ".diamax-site-work";
}

// A site written under a name of the temporary shape (-o .site.keep01) and killed once in place
// holds a work file that names itself; the next run into the site beside it leaves it alone.
TEST_F(PublishTest, ASiteNamedLikeATemporaryFolderStaysAfterItsRunWasKilled) {
  const fs::path keep = folder_.path() / ".site.keep01";
  ASSERT_EQ(place_at(keep, "kept old", real_).placement, site::Placement::kPlaced);
  killed_at(keep, removes_work_file, true);
  ASSERT_EQ(read_file(keep / "index.html"), "new");
  const site::PlacementResult result = place("newer", real_);
  EXPECT_EQ(result.placement, site::Placement::kPlaced) << result.message;
  EXPECT_EQ(read_file(keep / "index.html"), "new");
}

// A site a killed run had put in place, moved aside by hand before the next run, stays.
TEST_F(PublishTest, ASiteMovedAsideAfterAKilledRunStays) {
  killed_at(removes_work_file, true);
  fs::rename(site_, folder_.path() / ".site.before");
  const site::PlacementResult result = place_with(failing_write(), real_);
  EXPECT_EQ(read_file(folder_.path() / ".site.before" / "index.html"), "new");
}

// An empty folder of one's own named like a temporary folder, open to others as a folder made by
// hand is, is no killed run's work.
TEST_F(PublishTest, AnEmptyFolderNamedLikeATemporaryFolderStays) {
  fs::create_directory(folder_.path() / ".site.backup");
  fs::permissions(folder_.path() / ".site.backup", fs::perms(0755));
  const site::PlacementResult result = place("new", real_);
  EXPECT_EQ(result.placement, site::Placement::kPlaced) << result.message;
  EXPECT_TRUE(fs::is_directory(folder_.path() / ".site.backup"));
}

// A run killed while it removes the old site, once the new one is finished, leaves the rest of
// the old one beside the site; the next run removes it.
TEST_F(PublishTest, ARunKilledWhileRemovingTheOldSiteLeavesNothingAfterTheNextRun) {
  killed_at([](const Call& call) { return call.what == "remove" && call.from == "index.html"; },
            true);
  ASSERT_EQ(page(), "new");
  EXPECT_EQ(place_with(failing_write(), real_).message, "no room");
  EXPECT_EQ(beside(), only_the_site());
}

// Two sites whose names share their first 200 bytes share the temporary prefix: a run into one
// must never take the other's killed work for its own.
TEST_F(PublishTest, SitesSharingTheTemporaryPrefixKeepEachOthersOldSite) {
  const std::string common(200, 'x');
  const fs::path first = folder_.path() / (common + "A");
  const fs::path second = folder_.path() / (common + "B");
  ASSERT_EQ(place_at(first, "first old", real_).placement, site::Placement::kPlaced);
  // Without an exchange, killed with the first site's old folder stepped aside.
  killed_at(
      first,
      [](const Call& call) {
        return call.what == "rename" && call.flags != RENAME_EXCHANGE &&
               std::string_view(call.to).ends_with("A") && call.from.starts_with(".");
      },
      false);
  ASSERT_FALSE(fs::exists(first));
  EXPECT_EQ(place_at(second, "second", real_).placement, site::Placement::kPlaced);
  EXPECT_EQ(read_file(second / "index.html"), "second");
  // The first site's next run puts its old site back.
  EXPECT_EQ(site::place_site(first.string(), {}, failing_write(), stderr, real_).message,
            "no room");
  EXPECT_EQ(read_file(first / "index.html"), "first old");
}

// A new site that cannot be finished (its final mode, its work file) is not reported as placed
// cleanly.
TEST_F(PublishTest, ANewSiteThatCannotBeFinishedIsNotReportedAsPlaced) {
  const fs::path fresh = folder_.path() / "fresh";
  FaultyDisk disk;
  disk.fault = [](const Call& call) { return call.what == "mode" ? EPERM : 0; };
  const site::PlacementResult result = place_at(fresh, "new", disk);
  struct stat info;
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_FALSE(result.placement == site::Placement::kPlaced && (info.st_mode & 077) == 0)
      << "status 0, yet the site is open to its owner alone";
}

// A run that fails changes nothing: not even the folders above a new site.
TEST_F(PublishTest, AFailedRunLeavesNoFolderAboveANewSite) {
  const fs::path deep = folder_.path() / "made" / "by" / "run" / "site";
  const site::PlacementResult result =
      site::place_site(deep.string(), {}, failing_write(), stderr, real_);
  EXPECT_EQ(result.placement, site::Placement::kUnchanged);
  EXPECT_FALSE(fs::exists(folder_.path() / "made"));
}

// Without an exchange, a folder someone puts at the target just before the old site steps aside
// is left as it is, and the run changes nothing.
TEST_F(PublishTest, WithoutExchangeAFolderSwappedInBeforeTheStepAsideIsNotMoved) {
  FaultyDisk disk;
  bool swapped = false;
  disk.fault = [&](const Call& call) {
    if (is_exchange(call)) return EINVAL;
    if (!swapped && call.what == "rename" && call.from == "site") {
      swapped = true;
      fs::rename(site_, folder_.path() / "moved");
      fs::create_directory(site_);
      std::ofstream(site_ / "mine.txt") << "mine\n";
    }
    return 0;
  };
  const site::PlacementResult result = place("new", disk);
  EXPECT_EQ(result.placement, site::Placement::kUnchanged) << result.message;
  EXPECT_EQ(read_file(site_ / "mine.txt"), "mine\n");
}

// A run killed at any single call, whichever it is, leaves the next run (which then fails) the
// old site or the new one whole at the target and nothing beside it: not even the temporary
// folder of a run killed between making that folder and its work file.
TEST_F(PublishTest, AKillAtAnyCallLeavesNothingBesideAfterTheNextRun) {
  for (const bool can_exchange : {true, false}) {
    for (size_t kill_at = 1;; ++kill_at) {
      SCOPED_TRACE((can_exchange ? "with the exchange, call " : "without it, call ") +
                   std::to_string(kill_at));
      for (const std::string& name : beside()) fs::remove_all(folder_.path() / name);
      ASSERT_EQ(place("old", real_).placement, site::Placement::kPlaced);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FaultyDisk disk;
        size_t calls = 0;
        disk.fault = [&](const Call& call) {
          if (++calls == kill_at) _exit(9);
          return !can_exchange && is_exchange(call) ? EINVAL : 0;
        };
        _exit(place("new", disk).placement == site::Placement::kPlaced ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) != 9) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the run that was not killed failed";
        break;
      }
      const site::PlacementResult result = place_with(failing_write(), real_);
      EXPECT_EQ(result.message, "no room");
      EXPECT_TRUE(page() == "old" || page() == "new") << "the page: " << page();
      EXPECT_EQ(beside(), only_the_site());
      EXPECT_FALSE(fs::exists(site_ / ".diamax-site-work"));
    }
  }
}

// A folder put at the temporary name between its making and its opening, even one of the run's
// own user (the old site, moved there by whoever may write the folder above), is not the run's
// work: the run that fails then removes none of its files.
TEST_F(PublishTest, AFolderSwappedInForTheTemporaryFolderKeepsItsFiles) {
  FaultyDisk disk;
  std::string taken;
  disk.fault = [&](const Call& call) {
    if (taken.empty() && call.what == "open" && call.from.starts_with(".site.")) {
      taken = call.from;
      fs::rename(folder_.path() / taken, folder_.path() / "made by the run");
      fs::rename(site_, folder_.path() / taken);
    }
    return 0;
  };
  const site::PlacementResult result = place("new", disk);
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(result.placement, site::Placement::kUnchanged) << result.message;
  EXPECT_EQ(read_file(folder_.path() / taken / "index.html"), "old");
  EXPECT_TRUE(fs::exists(folder_.path() / taken / ".diamax-site"));
}

// When the folder above cannot be synced once the new site is in place, the message gives the
// reason.
TEST_F(PublishTest, AFailedSyncOfTheFolderAboveIsReportedWithItsReason) {
  for (const bool old_site : {true, false}) {
    SCOPED_TRACE(old_site ? "over an old site" : "a new site");
    FaultyDisk disk;
    int syncs_after_work = -1;
    disk.fault = [&](const Call& call) {
      if (call.what == "remove" && call.from == ".diamax-site-work") syncs_after_work = 0;
      // The first sync after the work file goes is its folder's, the second the folder above's.
      return call.what == "sync" && syncs_after_work >= 0 && ++syncs_after_work == 2 ? EIO : 0;
    };
    const site::PlacementResult result =
        place_at(old_site ? site_ : folder_.path() / "fresh", "new", disk);
    EXPECT_EQ(result.placement, site::Placement::kOldLeft);
    EXPECT_TRUE(result.message.ends_with(std::strerror(EIO))) << result.message;
  }
}

// A run killed as it removes a killed run's temporary folder, between that folder's work file and
// its marker, leaves the folder still known: the run after it removes it.
TEST_F(PublishTest, ARunKilledWhileRemovingAKilledRunsFolderLeavesItKnown) {
  for (const bool can_exchange : {true, false}) {
    SCOPED_TRACE(can_exchange ? "with the exchange" : "without it");
    for (const std::string& name : beside()) fs::remove_all(folder_.path() / name);
    ASSERT_EQ(place("old", real_).placement, site::Placement::kPlaced);
    killed_at(
        [](const Call& call) {
          return call.what == "rename" && (is_exchange(call) || call.from == "site");
        },
        can_exchange);
    killed_at([](const Call& call) { return call.what == "remove" && call.from == ".diamax-site"; },
              can_exchange);
    EXPECT_EQ(place_with(failing_write(), real_).message, "no room");
    EXPECT_EQ(page(), "old");
    EXPECT_EQ(beside(), only_the_site());
  }
}

}  // namespace
