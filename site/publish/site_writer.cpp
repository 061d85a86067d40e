#include "site/publish/site_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// Creates `name` in the folder open on `folder` and writes `pieces` into it one after the other,
// left open in *file for its sync. O_EXCL and O_NOFOLLOW: a name someone else took first, or a
// link planted there, makes it fail.
bool write_file(int folder, const std::string& name, const std::string& shown,
                const std::vector<std::string>& pieces, FileSystem& fs, Descriptor* file,
                std::string* error) {
  *file = Descriptor(fs.open_at(
      folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
  if (!file->valid()) {
    *error = "cannot create " + shown + ": " + std::strerror(errno);
    return false;
  }
  for (const std::string& piece : pieces) {
    if (!fs.write_all(file->get(), piece.data(), piece.size())) {
      *error = "cannot write " + shown + ": " + std::strerror(errno);
      return false;
    }
  }
  // Starts writing it out now, so that its sync has less to wait for.
  ::sync_file_range(file->get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

// Makes the contents of a list of files on a few threads while the caller writes them in order:
// take(i) hands over file i's content, in its parts, once it is made: it makes those of its parts
// no thread has started, then other contents while it waits. Each part of a file in parts is a
// task of its own. A content that failed to be made throws from take(), as it would have where it
// is written. Whatever is still unmade when the maker goes is left unmade.
class ContentMaker {
 public:
  ContentMaker(const std::vector<SiteFile>& files, const std::vector<size_t>& first)
      : files_(files),
        order_(order_of(files, first)),
        made_(empty_parts(files)),
        failures_(files.size()),
        unmade_(part_counts(files)),
        first_piece_(first_pieces(files.size(), order_)),
        started_(order_.size()),
        makers_(order_.size(), helpers_for(files.size(), kMostHelpers),
                [this](size_t at) { make_piece(at); }) {}

  std::vector<std::string> take(size_t file) {
    // The caller would otherwise make the next contents in line, the largest, while the one it
    // needs waits behind them.
    for (size_t part = 0; part < pieces_of(files_[file]); ++part)
      make_piece(first_piece_[file] + part);
    while (!is_ready(file)) {
      if (makers_.run_one()) continue;
      std::unique_lock lock(mutex_);
      made_one_.wait(lock, [&] { return unmade_[file] == 0; });
    }
    if (failures_[file]) std::rethrow_exception(failures_[file]);
    return std::move(made_[file]);
  }

 private:
  static constexpr size_t kMostHelpers = 3;

  static size_t pieces_of(const SiteFile& file) {
    return file.parts.empty() ? 1 : file.parts.size();
  }

  // Room for the pieces of every file, and how many of each are still to be made.
  static std::vector<std::vector<std::string>> empty_parts(const std::vector<SiteFile>& files) {
    std::vector<std::vector<std::string>> parts;
    for (const SiteFile& file : files) parts.emplace_back(pieces_of(file));
    return parts;
  }
  static std::vector<size_t> part_counts(const std::vector<SiteFile>& files) {
    std::vector<size_t> counts;
    for (const SiteFile& file : files) counts.push_back(pieces_of(file));
    return counts;
  }

  // The pieces (file, part) in the order they are made: those of the files of `first`, then the
  // rest.
  static std::vector<std::pair<size_t, size_t>> order_of(const std::vector<SiteFile>& files,
                                                         const std::vector<size_t>& first) {
    std::vector<size_t> order = first;
    for (size_t i = 0; i < files.size(); ++i) {
      if (std::find(first.begin(), first.end(), i) == first.end()) order.push_back(i);
    }
    std::vector<std::pair<size_t, size_t>> pieces;
    for (const size_t file : order) {
      for (size_t part = 0; part < pieces_of(files[file]); ++part) pieces.emplace_back(file, part);
    }
    return pieces;
  }

  // Where each file's first piece stands in `order`; its others follow it.
  static std::vector<size_t> first_pieces(size_t files,
                                          const std::vector<std::pair<size_t, size_t>>& order) {
    std::vector<size_t> first(files);
    for (size_t at = order.size(); at-- > 0;) first[order[at].first] = at;
    return first;
  }

  // Makes the piece at `at` in the order unless a thread has started it.
  void make_piece(size_t at) {
    if (started_[at].exchange(true)) return;
    make(order_[at].first, order_[at].second);
  }

  bool is_ready(size_t file) {
    const std::lock_guard lock(mutex_);
    return unmade_[file] == 0;
  }

  void make(size_t file, size_t part) {
    std::string content;
    std::exception_ptr failure;
    const SiteFile& site_file = files_[file];
    try {
      content = site_file.parts.empty() ? site_file.make() : site_file.parts[part]();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      made_[file][part] = std::move(content);
      if (failure && !failures_[file]) failures_[file] = failure;
      --unmade_[file];
    }
    made_one_.notify_all();
  }

  const std::vector<SiteFile>& files_;
  std::vector<std::pair<size_t, size_t>> order_;
  std::vector<std::vector<std::string>> made_;  // each file's parts
  std::vector<std::exception_ptr> failures_;
  std::vector<size_t> unmade_;  // each file's parts still to be made
  std::vector<size_t> first_piece_;
  std::vector<std::atomic<bool>> started_;  // for each piece in the order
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
