/*
 * Picks one cookie out of a request's Cookie header and builds the Set-Cookie values that start
 * and end a session, both with the same attributes.
 */
#include "serve/web/cookies.h"

#include <string_view>

namespace serve {

const char* const kSessionCookie = "diamax_session";

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Setting and clearing share these because a browser replaces a cookie only when its name, domain
// and path match.
std::string attributes(bool secure) {
  return secure ? "; HttpOnly; SameSite=Strict; Path=/; Secure" : "; HttpOnly; SameSite=Strict; Path=/";
}

}  // namespace

std::string cookie_value(const std::string& header, const std::string& name) {
  std::string_view rest = header;
  while (!rest.empty()) {
    std::size_t end = rest.find(';');
    std::string_view pair = trimmed(rest.substr(0, end));
    // The last pair has no ';' after it. Without the npos case, end + 1 would wrap to 0 and the
    // loop would never end.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    if (trimmed(pair.substr(0, equals)) == name) {
      std::string_view value = trimmed(pair.substr(equals + 1));
      // The length test leaves a lone quote as it is. The first cookie of the name wins.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return std::string(value);
    }
  }
  return "";
}

std::string session_cookie(const std::string& token, bool secure) {
  return std::string(kSessionCookie) + "=" + token + attributes(secure);
}

std::string cleared_session_cookie(bool secure) {
  return std::string(kSessionCookie) + "=" + attributes(secure) +
         "; Max-Age=0; Expires=Thu, 01 Jan 1970 00:00:00 GMT";
}

}  // namespace serve
