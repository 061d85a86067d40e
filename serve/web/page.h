// The frame every page of the server shares, and the pieces of its forms. Every text is escaped;
// no page holds a script or a style of its own, so the Content-Security-Policy holds.
#pragma once

#include <string>
#include <string_view>

#include "serve/http/http_types.h"
#include "serve/state/store.h"

namespace serve {

class Page {
 public:
  /// A page titled `title` for `session`'s account (nullptr: signed out, no navigation).
  Page(std::string_view title, const Session* session);

  /// Appends HTML as it is.
  Page& html(std::string_view markup);
  /// Appends text, escaped.
  Page& text(std::string_view plain);
  /// Appends <tag attributes>text</tag>, the text escaped.
  Page& element(std::string_view tag, std::string_view plain, std::string_view attributes = {});
  /// Opens a POST form to `action` with the session's csrf field and, when not empty, `version`.
  Page& form(std::string_view action, std::string_view version = {},
             std::string_view attributes = {});
  /// A hidden field.
  Page& hidden(std::string_view name, std::string_view value);
  /// A message box: "error" or "note".
  Page& message(std::string_view kind, std::string_view plain);

  /// The whole page, with Cache-Control: no-store.
  Response finish(int status = 200);

 private:
  const Session* session_;
  std::string out_;
};

/// 303 to `location` (a path of this server), with Cache-Control: no-store.
Response see_other(const std::string& location);
/// A short page with one message, for refusals (400, 403, 404, ...).
Response message_page(int status, std::string_view title, std::string_view plain,
                      const Session* session);

/// Appends `text` escaped for HTML.
void append_text(std::string& out, std::string_view text);

}  // namespace serve
