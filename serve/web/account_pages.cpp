/*
 * Answers the requests for signing in and out, signing up from an invitation, changing the
 * passphrase and telling a page who is visiting. A show_ handler draws a form; the handler for its
 * POST reads visit.fields, asks the store, then draws the form again with the reason or redirects.
 * The store checks passphrases and counts failures but logs nothing, so the handlers here record
 * outcomes with app.audit(). The session travels as a cookie: signed_in() sets it, sign_out() and
 * change_passphrase() clear it.
 */
#include "serve/web/account_pages.h"

#include <nlohmann/json.hpp>

#include "serve/web/cookies.h"
#include "serve/web/form_fields.h"
#include "serve/web/page.h"

namespace serve {

namespace {

// One text for an unknown name and a wrong passphrase, as the store gives one outcome for both:
// the page must not tell which names exist.
const char* const kWrongSignIn = "Wrong name or passphrase.";

// Serves the first showing (200, no error) and the refusals (401, 429). The form's maxlength
// repeats kNameLongest by hand, so the two must change together.
Response sign_in_page(int status, const std::string& error) {
  Page page("Sign in", nullptr);
  if (!error.empty()) page.message("error", error);
  page.html(
      "<form method=\"post\" action=\"/app/signin\">\n"
      "<label>Name <input name=\"name\" autocomplete=\"username\" required "
      "maxlength=\"40\"></label>\n"
      "<label>Passphrase <input name=\"passphrase\" type=\"password\" "
      "autocomplete=\"current-password\" required></label>\n"
      "<button type=\"submit\">Sign in</button>\n</form>\n");
  return page.finish(status);
}

// `token` is the cookie value from SignInResult, not the csrf token. Answering with a redirect
// keeps a reload from posting the passphrase again.
Response signed_in(App& app, const std::string& token) {
  Response response = see_other("/app/");
  response.headers.emplace_back("Set-Cookie", session_cookie(token, app.settings().secure));
  return response;
}

// The invitation's token rides in a hidden field, so the POST can look the invitation up again.
// The length limits in the form are only the browser's; the server applies its own.
Response sign_up_page(int status, const std::string& token, const std::string& team,
                      const std::string& error) {
  Page page("Sign up", nullptr);
  if (!error.empty()) page.message("error", error);
  page.html("<p>");
  if (team.empty()) {
    page.text("This invitation makes the commissioner's account.");
  } else {
    page.text("This invitation makes the account of the owner of " + team + ".");
  }
  page.html("</p>\n<form method=\"post\" action=\"/app/signup\">\n");
  page.hidden("token", token);
  page.html(
      "<label>Name <input name=\"name\" autocomplete=\"username\" required "
      "maxlength=\"40\"></label>\n"
      "<label>Passphrase (10 characters or more) <input name=\"passphrase\" type=\"password\" "
      "autocomplete=\"new-password\" required minlength=\"10\"></label>\n"
      "<label>Again <input name=\"again\" type=\"password\" autocomplete=\"new-password\" "
      "required minlength=\"10\"></label>\n"
      "<button type=\"submit\">Make the account</button>\n</form>\n");
  return page.finish(status);
}

// Needs a signed-in visit, whose session the page is drawn for. page.form() opens the form that
// the markup below closes.
Response passphrase_page(const Visit& visit, int status, const std::string& error) {
  Page page("Change the passphrase", visit.session);
  if (!error.empty()) page.message("error", error);
  page.html("<p>Every session of the account ends; you sign in again with the new one.</p>\n");
  page.form("/app/passphrase");
  page.html(
      "<label>Passphrase now <input name=\"old\" type=\"password\" "
      "autocomplete=\"current-password\" required></label>\n"
      "<label>New passphrase (10 characters or more) <input name=\"new\" type=\"password\" "
      "autocomplete=\"new-password\" required minlength=\"10\"></label>\n"
      "<label>Again <input name=\"again\" type=\"password\" autocomplete=\"new-password\" "
      "required minlength=\"10\"></label>\n"
      "<button type=\"submit\">Change it</button>\n</form>\n");
  return page.finish(status);
}

// Signed out, the object is just {"signed_in":false}, so a reader must test signed_in before using
// any other key.
nlohmann::json me(App& app, const Visit& visit, bool with_csrf) {
  nlohmann::json out;
  out["signed_in"] = visit.session != nullptr;
  if (visit.session) {
    const Account& account = visit.session->account;
    out["name"] = account.name;
    out["team"] = account.team;
    out["commissioner"] = account.commissioner;
    // Left out for me_script(), whose result is a global variable that other scripts on the page
    // can read.
    if (with_csrf) out["csrf"] = visit.session->csrf;
    // Held once, so that version and week come from the same league even if another is put in use
    // meanwhile.
    std::shared_ptr<const LoadedLeague> league = app.league().get();
    out["version"] = league->version;
    out["week"] = league->season.calendar.current_interval;
  }
  return out;
}

// The team the invitation `token` signs up an owner of ("" for the commissioner); nullopt when
// the token is empty, unknown, used or too old.
std::optional<std::string> invited_team(App& app, const std::string& token, Clock now) {
  if (token.empty()) return std::nullopt;
  return app.store().invite_team(token, now);
}

// What names the visitor is never cached, and no page of another origin may take it in: one on
// another port of this host is of the same site, so its <script src> would carry the cookie.
void add_own_origin_only(Response& response) {
  response.headers.emplace_back("Cache-Control", "no-store");
  response.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
}

// One answer for every reason an invitation fails, since invited_team() gives nullopt without
// saying which.
Response unknown_invitation() {
  return message_page(404, "Sign up", "This invitation is unknown, used or too old.", nullptr);
}

}  // namespace

Response show_sign_in(App&, const Visit&) {
  return sign_in_page(200, "");
}

Response sign_in(App& app, const Visit& visit) {
  const std::string& name = visit.fields.get("name");
  SignInResult result =
      app.store().sign_in(name, visit.fields.get("passphrase"), visit.request.remote, visit.now);
  if (result.outcome == SignInOutcome::kSignedIn) {
    // `visit` came in without the new session, so a second Visit carries it and the event is
    // logged under the account. It points into `result`, which must outlive it.
    Visit as_signed_in{visit.request, &result.session, {}, visit.now};
    app.audit(as_signed_in, "sign-in", "");
    return signed_in(app, result.token);
  }
  // Any text may be tried as a name, as often as the waits allow: the log keeps no more of it
  // than a name may hold.
  app.audit(visit, "sign-in-failed", "", cut_text(name, kNameLongest));
  // The failure is already logged here, so a try turned away by the wait shows in the log as well
  // as a wrong passphrase.
  if (result.outcome == SignInOutcome::kWait) {
    return sign_in_page(
        429, "Too many tries: wait " + std::to_string(result.wait_seconds) + " seconds.");
  }
  return sign_in_page(401, kWrongSignIn);
}

Response sign_out(App& app, const Visit& visit) {
  app.audit(visit, "sign-out", "");
  // Session does not hold the cookie's value, so it is read from the request again to tell the
  // store which session to end.
  app.store().sign_out(cookie_value(visit.request.header("cookie"), kSessionCookie));
  Response response = see_other("/app/signin");
  response.headers.emplace_back("Set-Cookie", cleared_session_cookie(app.settings().secure));
  return response;
}

// Only looks the invitation up: opening the link does not use it, and it may be opened again until
// someone signs up.
Response show_sign_up(App& app, const Visit& visit) {
  const std::string& token = visit.fields.get("token");
  const std::optional<std::string> team = invited_team(app, token, visit.now);
  if (!team) return unknown_invitation();
  return sign_up_page(200, token, *team, "");
}

Response sign_up(App& app, const Visit& visit) {
  const std::string& token = visit.fields.get("token");
  // Checked again on the POST, because the invitation may have been used or have run out since the
  // form was shown. The team is also needed to redraw the form.
  const std::optional<std::string> team = invited_team(app, token, visit.now);
  if (!team) return unknown_invitation();
  const std::string& name = visit.fields.get("name");
  const std::string& passphrase = visit.fields.get("passphrase");
  // This check and the next come before the store's sign_up(), which uses up the invitation; a
  // mistake here leaves it good for another try.
  if (!name_allowed(name)) return sign_up_page(400, token, *team, kNameRule);
  if (passphrase != visit.fields.get("again")) {
    return sign_up_page(400, token, *team, "The two passphrases differ.");
  }
  std::string error;
  std::optional<Account> account = app.store().sign_up(token, name, passphrase, visit.now, &error);
  // Reached for what only the store can tell, such as a name already in use or an invitation used
  // a moment ago by another request.
  if (!account) return sign_up_page(400, token, *team, error);
  // An ordinary sign-in, so it can be told to wait, for instance when this address has 5 failures
  // or both hash slots stay busy. The account exists all the same, and the visitor is sent to the
  // sign-in page.
  SignInResult result = app.store().sign_in(name, passphrase, visit.request.remote, visit.now);
  Visit as_new{visit.request,
               result.outcome == SignInOutcome::kSignedIn ? &result.session : nullptr,
               {},
               visit.now};
  // With a session the event takes its account from there; without one it has account 0 and
  // `name`. An invitation for team "" is logged as "commissioner".
  app.audit(as_new, "sign-up", account->team.empty() ? "commissioner" : account->team, name);
  if (result.outcome != SignInOutcome::kSignedIn) return see_other("/app/signin");
  return signed_in(app, result.token);
}

Response show_passphrase(App&, const Visit& visit) {
  return passphrase_page(visit, 200, "");
}

// Requires a signed-in visit: visit.session is read without a test.
Response change_passphrase(App& app, const Visit& visit) {
  const std::string& fresh = visit.fields.get("new");
  if (fresh != visit.fields.get("again")) {
    return passphrase_page(visit, 400, "The two new passphrases differ.");
  }
  PassphraseChange result = app.store().change_passphrase(
      visit.session->account.id, visit.fields.get("old"), fresh, visit.request.remote, visit.now);
  // Only kChanged leaves the switch and goes on to the log entry and redirect below; the other
  // outcomes return the form with their reason.
  switch (result.outcome) {
    case PassphraseOutcome::kChanged:
      break;
    case PassphraseOutcome::kWait: {
      // Every refused try is logged, as a failed sign-in is: a guesser shows in the log.
      const std::string wait = std::to_string(result.wait_seconds);
      app.audit(visit, "passphrase-failed", "too many tries: wait " + wait + " seconds");
      return passphrase_page(visit, 429, "Too many tries: wait " + wait + " seconds.");
    }
    case PassphraseOutcome::kWrongOld:
      app.audit(visit, "passphrase-failed", "the old passphrase was wrong");
      return passphrase_page(visit, 400, result.error);
    case PassphraseOutcome::kNotChanged:
      return passphrase_page(visit, 400, result.error);
  }
  // The store has ended the account's sessions by now, but visit.session is still the copy this
  // request came with, so the event names the account.
  app.audit(visit, "passphrase", "");
  Response response = see_other("/app/signin");
  response.headers.emplace_back("Set-Cookie", cleared_session_cookie(app.settings().secure));
  return response;
}

Response me_json(App& app, const Visit& visit) {
  Response response;
  response.content_type = "application/json";
  // With `replace`, bytes that are not valid UTF-8 become U+FFFD, where the default handler would
  // throw.
  response.body =
      me(app, visit, true).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  add_own_origin_only(response);
  return response;
}

// Signed out, the body is window.diamaxMe = {"signed_in":false}; and a newline. Here dump() also
// escapes all non-ASCII characters, so the script is plain ASCII.
Response me_script(App& app, const Visit& visit) {
  Response response;
  response.content_type = "text/javascript; charset=utf-8";
  // A script file of its own, not part of a page: JSON's own escaping is enough.
  response.body =
      "window.diamaxMe = " +
      me(app, visit, false).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ";\n";
  add_own_origin_only(response);
  return response;
}

}  // namespace serve
