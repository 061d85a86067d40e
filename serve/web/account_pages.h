// The pages of accounts: sign-in, sign-up from an invite, sign-out, the passphrase, and what the
// site's pages learn of the visitor (/app/me).
#pragma once

#include "serve/http/http_types.h"
#include "serve/web/app.h"

namespace serve {

Response show_sign_in(App& app, const Visit& visit);
Response sign_in(App& app, const Visit& visit);
Response sign_out(App& app, const Visit& visit);
Response show_sign_up(App& app, const Visit& visit);
Response sign_up(App& app, const Visit& visit);
Response show_passphrase(App& app, const Visit& visit);
Response change_passphrase(App& app, const Visit& visit);
/// JSON: signed_in, name, team, commissioner, csrf, version, week.
Response me_json(App& app, const Visit& visit);
/// The same without the csrf token, as a script setting window.diamaxMe: the site's pages may
/// load scripts of their own origin but not fetch.
Response me_script(App& app, const Visit& visit);

}  // namespace serve
