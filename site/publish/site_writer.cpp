#include "site/publish/site_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "base/descriptor.h"
#include "base/task_group.h"

namespace {

// Creates `name` in the folder open on `folder` and writes `content` into it, left open in *file
// for its sync. O_EXCL and O_NOFOLLOW: a name someone else took first, or a link planted there,
// makes it fail.
bool write_file(int folder, const std::string& name, const std::string& shown,
                std::string_view content, FileSystem& fs, Descriptor* file, std::string* error) {
  *file = Descriptor(fs.open_at(
      folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
  if (!file->valid()) {
    *error = "cannot create " + shown + ": " + std::strerror(errno);
    return false;
  }
  if (!fs.write_all(file->get(), content.data(), content.size())) {
    *error = "cannot write " + shown + ": " + std::strerror(errno);
    return false;
  }
  // Starts writing it out now, so that its sync has less to wait for.
  ::sync_file_range(file->get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

// Makes the contents of a list of files on a few threads while the caller writes them in order:
// take(i) hands over file i's content once it is made, making contents itself while it waits.
// A content that failed to be made throws from take(), as it would have where it is written.
// Whatever is still unmade when the maker goes is left unmade.
class ContentMaker {
 public:
  ContentMaker(const std::vector<SiteFile>& files, const std::vector<size_t>& first)
      : files_(files),
        order_(order_of(files.size(), first)),
        made_(files.size()),
        failures_(files.size()),
        ready_(files.size(), 0),
        makers_(order_.size(), helpers_for(files.size(), kMostHelpers),
                [this](size_t at) { make(order_[at]); }) {}

  std::string take(size_t file) {
    while (!is_ready(file)) {
      if (makers_.run_one()) continue;
      std::unique_lock lock(mutex_);
      made_one_.wait(lock, [&] { return ready_[file] != 0; });
    }
    if (failures_[file]) std::rethrow_exception(failures_[file]);
    return std::move(made_[file]);
  }

 private:
  static constexpr size_t kMostHelpers = 3;

  // The files in the order their contents are made: those of `first`, then the rest.
  static std::vector<size_t> order_of(size_t count, const std::vector<size_t>& first) {
    std::vector<size_t> order = first;
    for (size_t i = 0; i < count; ++i) {
      if (std::find(first.begin(), first.end(), i) == first.end()) order.push_back(i);
    }
    return order;
  }

  bool is_ready(size_t file) {
    const std::lock_guard lock(mutex_);
    return ready_[file] != 0;
  }

  void make(size_t file) {
    std::string content;
    std::exception_ptr failure;
    try {
      content = files_[file].make();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      made_[file] = std::move(content);
      failures_[file] = failure;
      ready_[file] = 1;
    }
    made_one_.notify_all();
  }

  const std::vector<SiteFile>& files_;
  std::vector<size_t> order_;
  std::vector<std::string> made_;
  std::vector<std::exception_ptr> failures_;
  std::vector<char> ready_;
  std::mutex mutex_;
  std::condition_variable made_one_;
  // Last, so that its threads start once the rest is in place and are gone before it goes.
  TaskGroup makers_;
};

}  // namespace

bool write_site(const SiteModel& model, int folder, const std::string& shown, FileSystem& fs,
                std::string* error, const std::function<bool()>& interrupted) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  *error = validate_model(model);
  if (!error->empty()) return false;
  const auto stopped = [&] {
    if (!interrupted || !interrupted()) return false;
    *error = "interrupted";
    return true;
  };

  const std::string teams_name(kTeamFolder);
  const std::string teams_shown = shown + "/" + teams_name;
  if (fs.make_folder_at(folder, teams_name.c_str(), 0700) != 0) {
    *error = "cannot create " + teams_shown + ": " + std::strerror(errno);
    return false;
  }
  Descriptor teams(
      fs.open_at(folder, teams_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
  if (teams.get() < 0) {
    *error = "cannot open " + teams_shown + ": " + std::strerror(errno);
    return false;
  }

  const std::vector<SiteFile> files = site_files(model);
  const std::string prefix = teams_name + "/";
  ContentMaker maker(files, largest_site_files(model));
  // The files are synced a batch at a time, once the batch is written: the system writes them
  // out together, where a sync after each write waits for each in turn (a quarter of a large
  // league's run). A batch keeps few descriptors open, whatever the number of weeks.
  constexpr size_t kBatch = 16;
  std::vector<std::pair<Descriptor, size_t>> unsynced;
  const auto sync_all = [&] {
    for (const auto& [file, i] : unsynced) {
      if (fs.sync(file.get()) != 0) {
        *error = "cannot write " + shown + "/" + files[i].path + ": " + std::strerror(errno);
        return false;
      }
    }
    unsynced.clear();
    return true;
  };
  for (size_t i = 0; i < files.size(); ++i) {
    if (stopped()) return false;
    const std::string& path = files[i].path;
    const bool team_page = path.starts_with(prefix);
    const std::string name = team_page ? path.substr(prefix.size()) : path;
    Descriptor file;
    if (!write_file(team_page ? teams.get() : folder, name, shown + "/" + path, maker.take(i), fs,
                    &file, error)) {
      return false;
    }
    unsynced.emplace_back(std::move(file), i);
    if (unsynced.size() == kBatch && !sync_all()) return false;
  }
  if (!sync_all()) return false;
  if (fs.sync(teams.get()) != 0) {
    *error = "cannot write " + teams_shown + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
