/*
 * Compares what a request says of itself with the server's own URL and with the session store. The
 * router asks for the host first, then a POST's origin, then the session, whose token the form
 * must repeat.
 */
#include "serve/web/request_guard.h"

#include <cctype>

#include "serve/state/secrets.h"
#include "serve/web/cookies.h"

namespace serve {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool host_matches(const Request& request, const ServerUrl& url) {
  std::string host = lower(request.header("host"));
  if (host == url.authority) return true;
  // The scheme's own port may be named or left out.
  std::string own_port = url.origin.rfind("https://", 0) == 0 ? ":443" : ":80";
  // The URL's authority has lost its scheme's own port, so for https the Host "name:443" equals
  // the authority "name".
  return url.authority.find(':') == std::string::npos && host == url.authority + own_port;
}

bool from_own_pages(const Request& request, const ServerUrl& url) {
  const std::string& origin = request.header("origin");
  // An Origin that is present decides alone: "null", for one, fails without a look at the Referer.
  if (!origin.empty()) return lower(origin) == url.origin;
  const std::string& referer = request.header("referer");
  if (referer.empty()) return false;
  // The slash ends the authority; without it a longer host name that merely starts with this one
  // would match.
  std::string prefix = url.origin + "/";
  return referer.size() >= prefix.size() && lower(referer.substr(0, prefix.size())) == prefix;
}

std::optional<Session> request_session(Store& store, const Request& request, Clock now) {
  std::string token = cookie_value(request.header("cookie"), kSessionCookie);
  if (token.empty()) return std::nullopt;
  std::optional<Session> session = store.session(token, now);
  if (session && session->account.revoked) return std::nullopt;
  return session;
}

bool csrf_matches(const FormFields& fields, const Session& session) {
  const std::string& csrf = fields.get("csrf");
  // Two empty tokens do not count as a match.
  return !csrf.empty() && !session.csrf.empty() && same_secret(csrf, session.csrf);
}

}  // namespace serve
