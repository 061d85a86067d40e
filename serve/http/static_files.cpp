/*
 * Answers GET and HEAD requests from files under a root folder, with a memory cache and ETag
 * revalidation. serve() checks the method and path, then looks in the cache; on a miss load()
 * opens, reads, amends and hashes the file, and stores it if it fits. mutex_ guards the root
 * descriptor, the cache, its byte count and the reload counter: lookups and reads share it, while
 * storing and reload() take it alone. held_file() gives the same validation to bytes the caller
 * already has, without the cache.
 */
#include "serve/http/static_files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace serve {

// Never changed once built, so responses on several threads can share one entry, and a body
// outlives its removal from the cache.
struct StaticFiles::Cached {
  std::shared_ptr<const std::string> body;
  // Points at a string literal from content_type_for, so nothing has to free it.
  const char* content_type;
  std::string etag;
};

namespace {

// Files up to this size are kept in memory, up to this much in all; larger ones are read anew
// for each request.
constexpr std::size_t kMaxCachedFile = std::size_t{8} * 1024 * 1024;
constexpr std::size_t kMaxCacheBytes = std::size_t{256} * 1024 * 1024;

constexpr std::pair<std::string_view, const char*> kContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".csv", "text/csv; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
};

// Folds only `text`; `tail` must already be in lower case, as the extensions in kContentTypes are.
bool ends_with_folded(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

Response plain(int status, const char* text) {
  Response response;
  response.status = status;
  response.content_type = "text/plain; charset=utf-8";
  response.body = text;
  return response;
}

// True when the path may name a file under the root: it starts with '/', holds no NUL and no
// backslash, no "." or ".." segment and no empty segment but a trailing one, and its raw form
// hides no slash, backslash or NUL behind a percent escape.
bool acceptable(const Request& request) {
  // The raw target is checked because decoding hides the difference: "/a%2Fb" and "/a/b" both
  // arrive as the path "/a/b".
  std::string_view raw(request.target);
  raw = raw.substr(0, raw.find('?'));
  for (std::size_t at = raw.find('%'); at != std::string_view::npos; at = raw.find('%', at + 1)) {
    const std::string_view code = raw.substr(at + 1, 2);
    if (code == "2f" || code == "2F" || code == "5c" || code == "5C" || code == "00") return false;
  }
  const std::string& path = request.path;
  if (path.empty() || path[0] != '/') return false;
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
  std::size_t begin = 1;
  while (true) {
    const std::size_t end = path.find('/', begin);
    const std::string_view segment =
        std::string_view(path).substr(begin, end == std::string::npos ? end : end - begin);
    if (segment == "." || segment == "..") return false;
    // This test comes before the empty-segment one so that a trailing slash passes: "/a/" ends on
    // an empty last segment and is accepted, while "/a//b" meets an empty one in the middle and is
    // refused.
    if (end == std::string::npos) return true;
    if (segment.empty()) return false;
    begin = end + 1;
  }
}

// Opens `name` under the folder `dir`: no symbolic link, no way above the folder, and no wait
// on a FIFO. Where the kernel lacks openat2, each component is opened without following links.
int open_beneath(int dir, const std::string& name) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  open_how how{};
  how.flags = kFlags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = syscall(SYS_openat2, dir, name.c_str(), &how, sizeof how);
  // Only ENOSYS leads to the walk below; any other failure is the final answer.
  if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);

  // Walks "a/b.css" as "a", which must be a folder, then "b.css" inside it. O_NOFOLLOW does not
  // stop "..", so this relies on acceptable() having refused such segments.
  int at = dir;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = name.find('/', begin);
    const std::string part = name.substr(begin, end == std::string::npos ? end : end - begin);
    const int next =
        openat(at, part.c_str(), end == std::string::npos ? kFlags : kFlags | O_DIRECTORY);
    // Closes the folders opened on the way, but not `dir`, which belongs to the caller.
    if (at != dir) close(at);
    if (next < 0 || end == std::string::npos) return next;
    at = next;
    begin = end + 1;
  }
}

// Reads at most `size` bytes from the start of the file. One that shrank since it was measured
// gives a shorter result, not an error; one that grew is cut at `size`.
bool read_all(int fd, std::size_t size, std::string* bytes) {
  bytes->resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fd, bytes->data() + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes->resize(done);
  return true;
}

// A strong validator: FNV-1a-64 of the bytes served, as 16 hex digits in quotes.
std::string etag_of(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[24];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
  return text;
}

// True when If-None-Match names `etag` (weakly compared, as that header is) or is "*".
bool none_match(std::string_view header, const std::string& etag) {
  // Takes one comma-separated entry per turn, trimmed of blanks. Splitting at commas is enough
  // because the tags from etag_of hold none.
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view entry = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const std::size_t first = entry.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    entry = entry.substr(first, entry.find_last_not_of(" \t") - first + 1);
    if (entry == "*") return true;
    if (entry.substr(0, 2) == "W/") entry.remove_prefix(2);
    if (entry == etag) return true;
  }
  return false;
}

}  // namespace

const char* content_type_for(const std::string& name) {
  for (const auto& [extension, type] : kContentTypes) {
    if (ends_with_folded(name, extension)) return type;
  }
  return "application/octet-stream";
}

StaticFiles::StaticFiles(std::string root, std::string html_insert)
    : root_(std::move(root)), html_insert_(std::move(html_insert)) {
  // A failure leaves the descriptor negative; load() then finds nothing and requests get 404 until
  // a reload() opens the folder.
  root_fd_ = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

StaticFiles::~StaticFiles() {
  if (root_fd_ >= 0) close(root_fd_);
}

void StaticFiles::reload() {
  // Opened anew by name, since the old descriptor would stay on the old folder if another had
  // taken its place.
  const int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Waits for loads still reading through root_fd_, so the descriptor is not closed under them.
  std::unique_lock lock(mutex_);
  if (root_fd_ >= 0) close(root_fd_);
  root_fd_ = fd;
  // Tells a load() that has read its file but not stored it yet that its bytes predate this
  // reload.
  ++reloads_;
  cache_.clear();
  cached_bytes_ = 0;
}

// Expects a path that passed acceptable(), hence the leading '/' dropped below. Returns null when
// the file cannot be opened or read, or is not a regular file.
std::shared_ptr<const StaticFiles::Cached> StaticFiles::load(const std::string& path) {
  std::string name = path.substr(1);
  // "/" becomes "index.html" and "/docs/" becomes "docs/index.html"; "/docs" without the slash is
  // handled below, once the open shows a folder.
  if (name.empty() || name.back() == '/') name += "index.html";

  std::shared_lock lock(mutex_);
  const std::uint64_t reloads = reloads_;
  if (root_fd_ < 0) return nullptr;
  int fd = open_beneath(root_fd_, name);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    close(fd);
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    // Opened relative to the folder's own descriptor, so it comes from the very folder just
    // examined.
    const int index = open_beneath(fd, "index.html");
    close(fd);
    fd = index;
    // Keeps the name in step with the file, since the content type and the insertion below go by
    // its extension.
    name += "/index.html";
    if (fd < 0 || fstat(fd, &info) != 0) {
      if (fd >= 0) close(fd);
      return nullptr;
    }
  }
  auto bytes = std::make_shared<std::string>();
  const bool read =
      S_ISREG(info.st_mode) && read_all(fd, static_cast<std::size_t>(info.st_size), bytes.get());
  close(fd);
  // Must be released before the exclusive lock below, which this thread could otherwise never get;
  // it also keeps the hashing outside the lock.
  lock.unlock();
  if (!read) return nullptr;

  const char* type = content_type_for(name);
  if (!html_insert_.empty() && ends_with_folded(name, ".html")) {
    // The insert goes before the last "</body>", matched in lower case only; a page without one is
    // served unchanged.
    const std::size_t end = bytes->rfind("</body>");
    if (end != std::string::npos) bytes->insert(end, html_insert_);
  }
  // Hashed after the insertion, so the tag matches the bytes sent and changes when the inserted
  // text does.
  auto file = std::make_shared<const Cached>(Cached{bytes, type, etag_of(*bytes)});

  std::unique_lock write(mutex_);
  // Stores the file only if no reload came in between and both size limits hold. Nothing is
  // evicted: when the total is full, further files are read per request until reload(). If two
  // threads loaded the same path, the second emplace fails and its bytes are not counted twice.
  if (reloads_ == reloads && bytes->size() <= kMaxCachedFile &&
      cached_bytes_ + bytes->size() <= kMaxCacheBytes && cache_.emplace(path, file).second) {
    cached_bytes_ += bytes->size();
  }
  return file;
}

// Copies and hashes `bytes` on each call. The method is not checked here beyond telling HEAD
// apart.
Response held_file(const Request& request, std::string_view bytes, const char* content_type) {
  Response response;
  const std::string etag = etag_of(std::string(bytes));
  response.headers.emplace_back("ETag", etag);
  response.headers.emplace_back("Cache-Control", "no-cache");
  if (none_match(request.header("if-none-match"), etag)) {
    response.status = 304;
    return response;
  }
  response.content_type = content_type;
  response.body = std::string(bytes);
  response.head_only = request.method == "HEAD";
  return response;
}

Response StaticFiles::serve(const Request& request) {
  if (request.method != "GET" && request.method != "HEAD") {
    Response refused = plain(405, "Method not allowed.\n");
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  if (!acceptable(request)) return plain(404, "Not found.\n");
  std::shared_ptr<const Cached> file;
  {
    // Held for the lookup alone, because load() locks the same mutex. The copied pointer keeps the
    // entry alive if reload() clears the cache meanwhile.
    std::shared_lock lock(mutex_);
    const auto found = cache_.find(request.path);
    if (found != cache_.end()) file = found->second;
  }
  if (!file) file = load(request.path);
  if (!file) return plain(404, "Not found.\n");

  Response response;
  response.headers.emplace_back("ETag", file->etag);
  response.headers.emplace_back("Cache-Control", "no-cache");
  // A matching tag ends here with 304 and no body; "no-cache" lets clients keep a copy but makes
  // them ask again before using it.
  if (none_match(request.header("if-none-match"), file->etag)) {
    response.status = 304;
    return response;
  }
  response.content_type = file->content_type;
  response.shared_body = file->body;
  response.head_only = request.method == "HEAD";
  return response;
}

}  // namespace serve
