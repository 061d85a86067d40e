/*
 * Sends each request either to the table of addresses under /app/ or to the site. For an /app/
 * address the table gives the handler and who may reach it; route_app runs the checks in order,
 * gathers the request, its fields, its session and the time in a Visit, and calls the handler
 * last. The outer function then makes sure that the answer carries a Cache-Control header.
 */
#include "serve/web/router.h"

#include <string_view>

#include "serve/http/static_files.h"
#include "serve/web/account_pages.h"
#include "serve/web/app.h"
#include "serve/web/commissioner_pages.h"
#include "serve/web/move_pages.h"
#include "serve/web/page.h"
#include "serve/web/request_guard.h"
#include "serve/web/server_assets.h"

namespace serve {

namespace {

// Who may reach an address: anyone, any account, an owner of a team, the commissioner.
enum class Access { kAnyone, kSignedIn, kOwner, kCommissioner };

using PageHandler = Response (*)(App&, const Visit&);

struct Route {
  std::string_view method;  // "GET" (HEAD too) or "POST"
  std::string_view path;    // exact, or a prefix when it ends in '/' and `prefix` is set
  bool prefix;
  Access access;
  PageHandler handler;
};

Response style_sheet(App&, const Visit& visit) {
  return held_file(visit.request, kServeStyleSheet, "text/css; charset=utf-8");
}

Response overlay_style(App&, const Visit& visit) {
  return held_file(visit.request, kOverlayStyleSheet, "text/css; charset=utf-8");
}

Response overlay_script(App&, const Visit& visit) {
  return held_file(visit.request, kOverlayScript, "text/javascript; charset=utf-8");
}

// The first row that fits both path and method is taken, and an address that takes GET and POST
// has a row for each. A POST row open to anyone skips the csrf check, as there may be no session
// yet, but still has to come from the server's own pages. A new row's Access is what guards its
// handler.
constexpr Route kRoutes[] = {
    {"GET", "/app/signin", false, Access::kAnyone, show_sign_in},
    {"POST", "/app/signin", false, Access::kAnyone, sign_in},
    {"POST", "/app/signout", false, Access::kSignedIn, sign_out},
    {"GET", "/app/signup", false, Access::kAnyone, show_sign_up},
    {"POST", "/app/signup", false, Access::kAnyone, sign_up},
    {"GET", "/app/", false, Access::kSignedIn, show_home},
    {"GET", "/app/move", false, Access::kOwner, show_move},
    {"POST", "/app/move", false, Access::kOwner, submit_move},
    {"GET", "/app/moves", false, Access::kSignedIn, show_moves},
    {"GET", "/app/moves/", true, Access::kSignedIn, show_receipt},
    {"GET", "/app/passphrase", false, Access::kSignedIn, show_passphrase},
    {"POST", "/app/passphrase", false, Access::kSignedIn, change_passphrase},
    {"GET", "/app/queue", false, Access::kCommissioner, show_queue},
    {"POST", "/app/approve", false, Access::kCommissioner, approve_move},
    {"POST", "/app/refuse", false, Access::kCommissioner, refuse_move},
    {"GET", "/app/accounts", false, Access::kCommissioner, show_accounts},
    {"POST", "/app/revoke", false, Access::kCommissioner, revoke_account},
    {"POST", "/app/invite", false, Access::kCommissioner, invite},
    {"GET", "/app/settings", false, Access::kCommissioner, show_settings},
    {"POST", "/app/settings", false, Access::kCommissioner, save_settings},
    {"GET", "/app/audit", false, Access::kSignedIn, show_audit},
    {"GET", "/app/me", false, Access::kAnyone, me_json},
    {"GET", "/app/me.js", false, Access::kAnyone, me_script},
    {"GET", "/app/static/serve.css", false, Access::kAnyone, style_sheet},
    {"GET", "/app/static/overlay.js", false, Access::kAnyone, overlay_script},
    {"GET", "/app/static/overlay.css", false, Access::kAnyone, overlay_style},
};

bool path_matches(const Route& route, const std::string& path) {
  if (!route.prefix) return path == route.path;
  // A prefix needs something after it: "/app/moves/12" fits "/app/moves/", while "/app/moves/"
  // alone fits no row and gets a 404.
  return path.size() > route.path.size() && path.compare(0, route.path.size(), route.path) == 0;
}

Response plain(int status, std::string_view text) {
  Response response;
  response.status = status;
  response.content_type = "text/plain; charset=utf-8";
  response.body = std::string(text) + "\n";
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

// Compares the media type alone: "Application/X-WWW-Form-Urlencoded; charset=utf-8" passes once
// its parameter is cut off and its letters are lowered.
bool form_encoded(const Request& request) {
  std::string type = request.header("content-type");
  std::size_t end = type.find(';');
  if (end != std::string::npos) type.resize(end);
  while (!type.empty() && type.back() == ' ') type.pop_back();
  for (char& c : type) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return type == "application/x-www-form-urlencoded";
}

// The order matters: the host comes before anything else, the fields are parsed before the csrf
// check that reads them, and the role is asked only of a known session. The handler runs when all
// of it has passed.
Response route_app(App& app, const Request& request) {
  if (!host_matches(request, app.settings().url)) return plain(400, "Unknown host.");
  // HEAD is looked up and handled as GET; the handler's response is marked at the end so that only
  // its head is sent.
  bool head = request.method == "HEAD";
  std::string_view method = head ? std::string_view("GET") : std::string_view(request.method);
  const Route* found = nullptr;
  // Tells a path that is in the table under another method (405) from one that is not there at all
  // (404).
  bool path_known = false;
  for (const Route& route : kRoutes) {
    if (!path_matches(route, request.path)) continue;
    path_known = true;
    if (route.method == method) {
      found = &route;
      break;
    }
  }
  if (!found) {
    if (!path_known) return message_page(404, "Not found", "There is no such page.", nullptr);
    Response response = plain(405, "Method not allowed.");
    std::string allow;
    // A 405 has to name the methods the path does take: for "/app/signin" this gives "GET, HEAD,
    // POST".
    for (const Route& route : kRoutes) {
      if (!path_matches(route, request.path)) continue;
      if (!allow.empty()) allow += ", ";
      allow += route.method == "GET" ? "GET, HEAD" : std::string(route.method);
    }
    response.headers.emplace_back("Allow", allow);
    return response;
  }

  Clock now = app.now();
  Visit visit{request, nullptr, {}, now};
  std::string error;
  // A POST's fields come from its body and a GET's from its query; the query of a POST is not read
  // here.
  if (method == "POST") {
    if (!from_own_pages(request, app.settings().url)) return plain(403, "Forbidden.");
    if (!form_encoded(request))
      return plain(415, "A form is sent as application/x-www-form-urlencoded.");
    if (!visit.fields.parse(request.body, &error)) return plain(400, "Bad form: " + error + ".");
  } else if (!visit.fields.parse(request.query, &error)) {
    return plain(400, "Bad query: " + error + ".");
  }

  std::optional<Session> session = request_session(app.store(), request, now);
  // The visit points into this function's local session, so a handler must not keep the pointer
  // after it returns. It is set on pages open to anyone as well, which lets them show who is
  // signed in.
  if (session) visit.session = &*session;
  if (found->access != Access::kAnyone) {
    if (!session) {
      // A redirect would turn the POST into a GET and lose the form, so only a GET is sent to sign
      // in.
      return method == "POST" ? plain(403, "Forbidden: sign in first.") : see_other("/app/signin");
    }
    if (method == "POST" && !csrf_matches(visit.fields, *session)) {
      return plain(403, "Forbidden: the form is stale or not this server's.");
    }
    const Account& account = session->account;
    if (found->access == Access::kCommissioner && !account.commissioner) {
      return message_page(403, "Forbidden", "This page is the commissioner's.", visit.session);
    }
    // Only the team is asked about, so a commissioner who has one may make moves as well.
    if (found->access == Access::kOwner && account.team.empty()) {
      return message_page(403, "Forbidden", "Only a team's owner makes moves.", visit.session);
    }
  }
  Response response = found->handler(app, visit);
  response.head_only = head;
  return response;
}

}  // namespace

Response route(App& app, const Request& request) {
  // The slash keeps a path such as "/apple" with the site.
  if (request.path == "/app" || request.path.rfind("/app/", 0) == 0) {
    if (request.path == "/app") return see_other("/app/");
    Response response = route_app(app, request);
    bool cache_set = false;
    for (const auto& header : response.headers) {
      // A handler's own choice of caching stands; no-store is added only where none was made.
      if (header.first == "Cache-Control") cache_set = true;
    }
    if (!cache_set) response.headers.emplace_back("Cache-Control", "no-store");
    return response;
  }
  // Neither the site nor the server has an icon; browsers ask for one on every page, and an
  // empty answer keeps them from logging a 404 each time.
  if (request.path == "/favicon.ico" && (request.method == "GET" || request.method == "HEAD")) {
    Response response;
    response.status = 204;
    response.headers.emplace_back("Cache-Control", "max-age=86400");
    return response;
  }
  return app.site().serve(request);
}

}  // namespace serve
