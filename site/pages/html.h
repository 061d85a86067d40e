// HTML escaping and the frame every page of the site shares.
#pragma once

#include <string>
#include <string_view>

struct SiteModel;

namespace site {

/// Appends `text` as HTML text, safe in element content and in quoted attribute values: & < > "
/// and ' become character references, control characters U+FFFD, other bytes valid UTF-8.
void append_escaped(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

/// Appends <tag attributes>text</tag>, the text escaped; `attributes` is copied as it is.
void append_element(std::string& out, std::string_view tag, std::string_view text,
                    std::string_view attributes = {});

/// The script every page's frame loads: the skip link and the cues of tables that scroll.
extern const char* const kPageScript;

/// What differs between pages in their frame.
struct PageFrame {
  std::string_view title;   // plain text, escaped by begin_page
  std::string_view root;    // the way from the page to the site folder: "" or "../"
  std::string_view script;  // a script file in the site folder, loaded at the end; none if empty
};

/// Opens a page: head, style sheet, a link past the header to the main content, the league's name
/// and the links between pages, then <main id="content">.
void begin_page(std::string& out, const SiteModel& model, const PageFrame& frame);
/// Closes what begin_page opened, with the footer and the page's script.
void end_page(std::string& out, const SiteModel& model, const PageFrame& frame);

}  // namespace site
