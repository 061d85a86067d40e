// The checks every request passes before the application acts on it: the Host it names, the
// origin of a POST, the session of its cookie and the form's token.
#pragma once

#include <optional>
#include <string>

#include "serve/http/http_types.h"
#include "serve/state/store.h"
#include "serve/web/form_fields.h"
#include "serve/web/server_url.h"

namespace serve {

/// True when the Host header names the server's URL (host and port, letter case aside): a page
/// reached under another name (DNS rebinding) is refused.
bool host_matches(const Request& request, const ServerUrl& url);

/// True when a POST comes from the server's own pages: its Origin is the URL's origin, or, with
/// no Origin, its Referer begins with the URL and a slash. Neither header: false.
bool from_own_pages(const Request& request, const ServerUrl& url);

/// The live session of the request's session cookie, of an account not revoked; nullopt when
/// none.
std::optional<Session> request_session(Store& store, const Request& request, Clock now);

/// True when the form's csrf field is the session's token.
bool csrf_matches(const FormFields& fields, const Session& session);

}  // namespace serve
