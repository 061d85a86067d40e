// The application: the server's own pages under /app/ and the league's site beside them, over
// one store and the league as last read.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "serve/http/http_types.h"
#include "serve/http/static_files.h"
#include "serve/league/league_files.h"
#include "serve/league/loaded_league.h"
#include "serve/state/store.h"
#include "serve/web/current_league.h"
#include "serve/web/form_fields.h"
#include "serve/web/move_desk.h"
#include "serve/web/server_url.h"

namespace serve {

struct AppSettings {
  ServerUrl url;            // what invites name and requests are checked against
  bool secure = false;      // cookies only over TLS
  std::string site_folder;  // where the site is written and served from
  std::function<Clock()> clock;  // the time; the system's clock when empty
};

/// One request as the pages see it, once the router has checked it.
struct Visit {
  const Request& request;
  const Session* session;  // nullptr when signed out
  FormFields fields;       // the POST's body, or the GET's query
  Clock now;
};

class App {
 public:
  App(Store& store, LeagueFiles files, std::shared_ptr<const LoadedLeague> league,
      AppSettings settings);

  /// The response to any request: checked, routed, and given the security headers.
  Response handle(const Request& request);

  Store& store() { return store_; }
  CurrentLeague& league() { return league_; }
  MoveDesk& desk() { return desk_; }
  StaticFiles& site() { return site_; }
  const AppSettings& settings() const { return settings_; }
  Clock now() const { return settings_.clock(); }

  /// Records an event of `visit`'s account (or of `name` when signed out) from its address.
  void audit(const Visit& visit, const std::string& event, const std::string& detail,
             const std::string& name = "");

  /// Writes the site of the league in use into the site folder when it is out of date, and has
  /// the static files read anew; false with the reason in *error.
  bool rebuild_site(std::string* error);

 private:
  Store& store_;
  AppSettings settings_;
  CurrentLeague league_;
  MoveDesk desk_;
  StaticFiles site_;
};

/// What the site's pages get before </body>: the server's script.
extern const char* const kSiteInsert;

}  // namespace serve
