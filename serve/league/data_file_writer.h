// Appends approved lines to the league's last data file, one writer at a time, the file always
// whole.
#pragma once

#include <functional>
#include <string>

namespace serve {

struct AppendResult {
  bool ok = false;
  bool changed_since = false;  // the file is not the one the line was checked against
  std::string error;
  std::string sha_before;
  std::string sha_after;
};

struct AppendHooks {
  /// For tests: called after the line is synced and before the path is checked, so that a test
  /// can replace or write to the file there.
  std::function<void()> after_sync;
};

/// Takes the file's lock (flock, exclusive), checks that its SHA-256 is `expected_sha`, and
/// appends `line` and a line feed (after a line feed of its own when the file does not end in
/// one) with one write, then fsync, then checks that `path` still names the file written and
/// reads it back by the path. On a failure of the write, the sync or the read the file is cut
/// back to its old length and synced: the old content, never a part of the line. When the path
/// names another file by then, or the file holds more than what was written, the result has
/// changed_since: the file at the path is someone else's and is left as it is (the file written,
/// when replaced, is cut back). Mode and owner stay.
AppendResult append_line(const std::string& path, const std::string& expected_sha,
                         const std::string& line, const AppendHooks& hooks = {});

/// Why `path` cannot be the file approved lines are appended to, seen before any approval: a
/// symbolic link (append_line() follows none). "" when no such fault is seen; a file that cannot
/// be read is left to the reader to report.
std::string append_target_problem(const std::string& path);

/// What the file holds once `line` is appended to `old_bytes`, as append_line() writes it.
std::string with_line(const std::string& old_bytes, const std::string& line);

/// True when `bytes` begins with a file whose SHA-256 is `sha_before`, followed by `line` as
/// append_line() appends it (after a line feed of its own when that file lacked one), whatever
/// follows.
bool holds_appended(const std::string& bytes, const std::string& sha_before,
                    const std::string& line);

/// After a crash: the SHA-256 `path` has now, so that a move whose approval began can be told
/// done (the file is `after`) or not (`before`); "" when it is no regular file that can be read.
std::string current_sha(const std::string& path);

}  // namespace serve
