// Which handler answers a request: the server's addresses under /app/, each with the method it
// takes and who may reach it; every other path is the site.
#pragma once

#include "serve/http/http_types.h"

namespace serve {

class App;

/// The response to `request`, after the checks every address of /app/ makes: the Host header,
/// the form's encoding and limits, a POST's origin, the session, its csrf token and its role.
Response route(App& app, const Request& request);

}  // namespace serve
