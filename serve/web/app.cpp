/*
 * Joins the store, the league in use, the move desk and the static site, and answers requests
 * through route(). Members are built in the order the class declares them: settings_ must precede
 * league_ and desk_, which copy or use the clock with_clock() has filled in. A response that
 * brings its own Content-Security-Policy is left as it is.
 */
#include "serve/web/app.h"

#include <ctime>

#include "serve/http/http_server.h"
#include "serve/league/site_build.h"
#include "serve/web/router.h"

namespace serve {

// Deferred scripts run in page order, so window.diamaxMe is set before overlay.js runs.
const char* const kSiteInsert =
    "<script src=\"/app/me.js\" defer></script>"
    "<script src=\"/app/static/overlay.js\" defer></script>";

namespace {

AppSettings with_clock(AppSettings settings) {
  if (!settings.clock) settings.clock = [] { return static_cast<Clock>(std::time(nullptr)); };
  return settings;
}

}  // namespace

App::App(Store& store, LeagueFiles files, std::shared_ptr<const LoadedLeague> league,
         AppSettings settings)
    : store_(store),
      settings_(with_clock(std::move(settings))),
      league_(store, std::move(files), std::move(league), settings_.clock),
      desk_(store, league_, settings_.clock),
      site_(settings_.site_folder, kSiteInsert) {}

Response App::handle(const Request& request) {
  Response response = route(*this, request);
  bool has_policy = false;
  for (const auto& header : response.headers) {
    if (header.first == "Content-Security-Policy") has_policy = true;
  }
  if (!has_policy) add_security_headers(response);
  return response;
}

void App::audit(const Visit& visit, const std::string& event, const std::string& detail,
                const std::string& name) {
  AuditEvent entry;
  entry.time = visit.now;
  // `name` is ignored when there is a session.
  if (visit.session) {
    entry.account = visit.session->account.id;
    entry.account_name = visit.session->account.name;
  } else {
    entry.account_name = name;
  }
  entry.event = event;
  entry.remote = visit.request.remote;
  entry.line = detail;
  store_.audit(entry);
}

bool App::rebuild_site(std::string* error) {
  if (!league_.take_site_stale()) return true;
  if (!build_site(*league_.get(), settings_.site_folder, error)) return false;
  // Reached only after a successful build; a failed one returns before the files are read anew.
  site_.reload();
  return true;
}

}  // namespace serve
