// The address the server is known by: what invites name, and what Origin, Referer and Host of a
// request are checked against.
#pragma once

#include <string>

namespace serve {

struct ServerUrl {
  std::string url;        // "http://host:port" as given, without a trailing slash
  std::string origin;     // scheme://host[:port], lower case
  std::string authority;  // host[:port] as a Host header names it, lower case
};

/// Reads "http://HOST[:PORT]" or "https://..." (a path after it is refused: the server's pages
/// live at the top); false with the reason in *error.
bool parse_server_url(const std::string& text, ServerUrl* url, std::string* error);

}  // namespace serve
