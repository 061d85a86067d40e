// The address the server is known by: what invites name, and what Origin, Referer and Host of a
// request are checked against.
#pragma once

#include <cstdint>
#include <string>

#include "serve/state/store.h"

namespace serve {

struct ServerUrl {
  std::string url;        // "http://host:port" as given, without a trailing slash
  std::string origin;     // scheme://host[:port], lower case
  std::string authority;  // host[:port] as a Host header names it, lower case
};

/// Reads "http://HOST[:PORT]" or "https://..." (a path after it is refused: the server's pages
/// live at the top); false with the reason in *error.
bool parse_server_url(const std::string& text, ServerUrl* url, std::string* error);

/// http://ADDRESS:PORT (an IPv6 address in brackets): the URL of a server started without --url.
ServerUrl listening_url(const std::string& address, uint16_t port);

/// Records `url` in `store` as the one the running server serves at, so that `--invite` run
/// beside it names the same; false when the store could not be written.
bool record_served_url(Store& store, const ServerUrl& url);
/// The URL the server recorded at its last start; `fallback` when none is recorded or it does
/// not read as a URL.
ServerUrl recorded_url(Store& store, const ServerUrl& fallback);

}  // namespace serve
