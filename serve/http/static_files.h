// A folder of files served as they are: content types by extension, ETag and If-None-Match,
// no folder listing and no way out of the folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "serve/http/http_types.h"

namespace serve {

class StaticFiles {
 public:
  /// Serves the folder at `root` (opened anew at each reload()); `html_insert` is put before
  /// "</body>" of every HTML file served (the server's script on the site's pages), "" for none.
  explicit StaticFiles(std::string root, std::string html_insert = "");
  ~StaticFiles();
  StaticFiles(const StaticFiles&) = delete;
  StaticFiles& operator=(const StaticFiles&) = delete;

  /// The response for a GET or HEAD of `request.path`: the file under the root (a path ending
  /// in '/' or naming a folder gives its index.html), 404 for anything missing, outside the
  /// root, reached through a symbolic link, not a regular file, or named with "..", a NUL, a
  /// backslash or an encoded slash; 405 for other methods; 304 when If-None-Match matches.
  Response serve(const Request& request);
  /// Forgets what was read: the folder was replaced.
  void reload();

 private:
  struct Cached;
  std::shared_ptr<const Cached> load(const std::string& path);

  std::string root_;
  std::string html_insert_;
  // Shared by requests reading the cache or the folder; reload() takes it alone.
  std::shared_mutex mutex_;
  int root_fd_ = -1;           // the folder, opened with O_DIRECTORY; -1 when it cannot be
  std::uint64_t reloads_ = 0;  // a file read before a reload is not cached after it
  std::size_t cached_bytes_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const Cached>> cache_;
};

/// The content type of a file name by its extension ("text/html; charset=utf-8", ...);
/// "application/octet-stream" for others.
const char* content_type_for(const std::string& name);

}  // namespace serve
