/*
 * Builds the server's HTML pages in one growing string. The Page constructor writes everything
 * down to the heading, the appending methods add to the body and return the page so that calls
 * chain, and finish closes the markup and moves the string into a Response, so it comes last and
 * once. The session is kept as a bare pointer and must outlive the Page. Plain text is escaped on
 * its way in, while markup, tags, attributes and message kinds go in as given, so callers must
 * have escaped them already.
 */
#include "serve/web/page.h"

#include "site/pages/html.h"

namespace serve {

void append_text(std::string& out, std::string_view text) {
  site::append_escaped(out, text);
}

Page::Page(std::string_view title, const Session* session) : session_(session) {
  out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out_ += "<meta name=\"referrer\" content=\"same-origin\">\n<title>";
  append_text(out_, title);
  out_ +=
      "</title>\n<link rel=\"stylesheet\" href=\"/app/static/serve.css\">\n"
      "<link rel=\"icon\" href=\"data:,\">\n</head>\n<body>\n";
  out_ += "<header>\n<nav aria-label=\"Pages\">\n<a href=\"/\">The site</a>\n";
  if (session_) {
    const Account& account = session_->account;
    if (account.commissioner) {
      out_ += "<a href=\"/app/queue\">Queue</a>\n<a href=\"/app/moves\">Moves</a>\n";
      out_ += "<a href=\"/app/accounts\">Accounts</a>\n<a href=\"/app/settings\">Settings</a>\n";
      out_ += "<a href=\"/app/audit\">Audit</a>\n";
    } else {
      out_ += "<a href=\"/app/\">Your team</a>\n<a href=\"/app/moves\">Moves</a>\n";
      out_ += "<a href=\"/app/audit\">Your events</a>\n";
    }
    out_ += "<a href=\"/app/passphrase\">Passphrase</a>\n";
    out_ += "<form method=\"post\" action=\"/app/signout\" class=\"signout\">";
    // The router refuses a signed-in POST without the session's token, so signing out needs this
    // field too.
    hidden("csrf", session_->csrf);
    out_ += "<button type=\"submit\">Sign out</button></form>\n";
    out_ += "<span class=\"who\">";
    append_text(out_, account.name);
    // The team is tested first: a commissioner who also has a team is shown with the team's name.
    if (!account.team.empty()) {
      out_ += " (";
      append_text(out_, account.team);
      out_ += ")";
    } else if (account.commissioner) {
      out_ += " (commissioner)";
    }
    out_ += "</span>\n";
  } else {
    out_ += "<a href=\"/app/signin\">Sign in</a>\n";
  }
  out_ += "</nav>\n</header>\n<main>\n<h1>";
  append_text(out_, title);
  out_ += "</h1>\n";
}

Page& Page::html(std::string_view markup) {
  out_ += markup;
  return *this;
}

Page& Page::text(std::string_view plain) {
  append_text(out_, plain);
  return *this;
}

// Keeps line breaks, which the escaping would otherwise replace like other control characters:
// each line is escaped by itself and the '\n' between them is added raw. Trailing breaks are
// dropped, so "a\n\nb\n" gives "a\n\nb".
Page& Page::lines(std::string_view plain) {
  while (!plain.empty() && plain.back() == '\n') plain.remove_suffix(1);
  while (!plain.empty()) {
    std::size_t end = plain.find('\n');
    // On the last line `end` is npos, and substr then takes all that is left.
    append_text(out_, plain.substr(0, end));
    if (end == std::string_view::npos) break;
    out_ += '\n';
    plain.remove_prefix(end + 1);
  }
  return *this;
}

Page& Page::element(std::string_view tag, std::string_view plain, std::string_view attributes) {
  site::append_element(out_, tag, plain, attributes);
  return *this;
}

Page& Page::form(std::string_view action, std::string_view version, std::string_view attributes) {
  out_ += "<form method=\"post\" action=\"";
  append_text(out_, action);
  out_ += "\"";
  if (!attributes.empty()) {
    out_ += " ";
    out_ += attributes;
  }
  out_ += ">\n";
  // Signed out there is no token to send, so a form such as sign-in goes without the field.
  if (session_) hidden("csrf", session_->csrf);
  if (!version.empty()) hidden("version", version);
  return *this;
}

Page& Page::hidden(std::string_view name, std::string_view value) {
  out_ += "<input type=\"hidden\" name=\"";
  append_text(out_, name);
  out_ += "\" value=\"";
  append_text(out_, value);
  out_ += "\">\n";
  return *this;
}

Page& Page::message(std::string_view kind, std::string_view plain) {
  out_ += "<p class=\"";
  out_ += kind;
  out_ += "\" role=\"";
  // Any kind but "error" gets the role "status"; the kind is also the paragraph's class.
  out_ += kind == "error" ? "alert" : "status";
  out_ += "\">";
  append_text(out_, plain);
  out_ += "</p>\n";
  return *this;
}

Response Page::finish(int status) {
  out_ += "</main>\n</body>\n</html>\n";
  Response response;
  response.status = status;
  response.body = std::move(out_);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

// A 303 makes the browser fetch `location` with GET, so reloading the page it lands on does not
// send the form again.
Response see_other(const std::string& location) {
  Response response;
  response.status = 303;
  response.headers.emplace_back("Location", location);
  response.headers.emplace_back("Cache-Control", "no-store");
  response.content_type = "text/plain; charset=utf-8";
  response.body = "See " + location + "\n";
  return response;
}

Response message_page(int status, std::string_view title, std::string_view plain,
                      const Session* session) {
  Page page(title, session);
  // A status of 400 or more is shown as an error, a lower one as a note.
  page.message(status >= 400 ? "error" : "note", plain);
  return page.finish(status);
}

}  // namespace serve
