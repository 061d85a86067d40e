/*
 * Reduces the server's address to the three forms the rest of the server uses: the URL as given,
 * and the lower-case origin and authority that request headers are compared with. The URL comes
 * from text, from the listening address or from the store, and each way goes through
 * parse_server_url, so the same rules hold for all.
 */
#include "serve/web/server_url.h"

#include <cctype>

namespace serve {

namespace {

// The store's key of the URL the running server serves at.
const char* const kServedUrlKey = "served_url";

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool parse_server_url(const std::string& text, ServerUrl* url, std::string* error) {
  std::string rest = text;
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  std::string scheme;
  if (lower(rest.substr(0, 7)) == "http://") {
    scheme = "http://";
  } else if (lower(rest.substr(0, 8)) == "https://") {
    scheme = "https://";
  } else {
    *error = "the URL must begin with http:// or https://: " + text;
    return false;
  }
  std::string authority = rest.substr(scheme.size());
  if (authority.empty()) {
    *error = "the URL names no host: " + text;
    return false;
  }
  // A slash, '?' or '@' fails here, which refuses a path, a query or a user name.
  for (char c : authority) {
    auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) {
      *error = "the URL must be scheme://host[:port] alone: " + text;
      return false;
    }
  }
  url->url = scheme + authority;
  // Browsers leave a scheme's own port out of Origin and Host.
  std::string own_port = scheme == "http://" ? ":80" : ":443";
  // The size test keeps an authority that is nothing but ":80" from becoming empty.
  if (authority.size() > own_port.size() &&
      authority.compare(authority.size() - own_port.size(), own_port.size(), own_port) == 0) {
    authority.resize(authority.size() - own_port.size());
  }
  url->authority = lower(authority);
  url->origin = scheme + url->authority;
  return true;
}

ServerUrl listening_url(const std::string& address, uint16_t port) {
  ServerUrl url;
  std::string error;
  // A colon in the address marks IPv6, whose brackets keep its colons apart from the port's.
  std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  parse_server_url("http://" + host + ":" + std::to_string(port), &url, &error);
  return url;
}

bool record_served_url(Store& store, const ServerUrl& url) {
  return store.set_value(kServedUrlKey, url.url);
}

ServerUrl recorded_url(Store& store, const ServerUrl& fallback) {
  ServerUrl url;
  std::string error;
  // Only the url text is stored; parsing it again derives the origin and the authority.
  if (!parse_server_url(store.value(kServedUrlKey), &url, &error)) return fallback;
  return url;
}

}  // namespace serve
