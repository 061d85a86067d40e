// The session cookie: read from a request's Cookie header, written in Set-Cookie.
#pragma once

#include <string>

namespace serve {

/// The session cookie's name.
extern const char* const kSessionCookie;

/// The value of the cookie `name` in a Cookie header ("a=1; b=2"); "" when absent.
std::string cookie_value(const std::string& header, const std::string& name);

/// Set-Cookie for a new session: HttpOnly, SameSite=Strict, Path=/, and Secure when `secure`.
std::string session_cookie(const std::string& token, bool secure);
/// Set-Cookie that ends the session cookie in the browser.
std::string cleared_session_cookie(bool secure);

}  // namespace serve
