// A request as the server hands it to the application, and the response it gives back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serve {

struct Request {
  std::string method;  // "GET", "POST", ... as sent
  std::string target;  // the request target as sent, query included
  std::string path;    // the target's path, percent-decoded once; "" when it cannot be decoded
  std::string query;   // what follows '?', not decoded
  // Header fields in the order sent, names in lower case.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remote;  // the client's address: the peer's, or the front's forwarded one

  /// The first value of a header (name in lower case); "" when absent.
  const std::string& header(const std::string& name) const;
};

struct Response {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  // More header fields (Set-Cookie, Location, ETag, Cache-Control, ...).
  std::vector<std::pair<std::string, std::string>> headers;
  bool head_only = false;  // a HEAD request: the headers of the body, no body
  // When set, the body served in place of `body`: bytes shared with a cache, not copied.
  std::shared_ptr<const std::string> shared_body;

  /// The bytes of the body: *shared_body when set, else body.
  const std::string& payload() const { return shared_body ? *shared_body : body; }
};

/// Whether a %-escape may stand for the NUL byte.
enum class NulEscape { kAllowed, kRefused };

/// Decodes `text` into *out: each %XX escape (two hexadecimal digits, either case) to its byte,
/// every other byte as it is. False when an escape is malformed, or stands for NUL where `nul`
/// refuses that; *out then holds what was decoded before it.
bool percent_decode(std::string_view text, NulEscape nul, std::string* out);

/// Whether `a` and `b` are the same text but for the case of ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

/// Splits a request target into its path, percent-decoded once ("" when an escape is malformed
/// or decodes to NUL), its query (what follows the first '?', not decoded) and its authority.
/// An origin-form target ("/p?q") has no authority; an absolute-form one with scheme http or
/// https, in any case, gives the host and port after "//", and "/" as its path when it names
/// none. False, all three empty, for any other target: "*", "host:port", another scheme, an
/// authority without a host or with user information.
bool split_target(const std::string& target, std::string* path, std::string* query,
                  std::string* authority = nullptr);

}  // namespace serve
