#include "site/pages/html.h"

#include <array>

#include "site/model/site_model.h"
#include "site/pages/search_field.h"
#include "site/pages/utf8.h"

namespace site {

const char* const kPageScript = "page.js";

namespace {

// No page loads anything but the site's own style sheet and script.
constexpr std::string_view kPolicy =
    "default-src 'none'; style-src 'self'; script-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'";

// What stands for each ASCII character in a page: nothing where it stands for itself. Controls
// have no place in a page's text; a tab becomes a blank.
struct Replacements {
  std::array<std::string_view, 128> text{};
  std::array<bool, 256> plain{};  // copied as it is: ASCII with no replacement

  constexpr Replacements() {
    for (int c = 0; c < 0x20; ++c) text[c] = "\xEF\xBF\xBD";
    text[0x7F] = "\xEF\xBF\xBD";
    text['\t'] = " ";
    text['&'] = "&amp;";
    text['<'] = "&lt;";
    text['>'] = "&gt;";
    text['"'] = "&quot;";
    text['\''] = "&#39;";
    for (int c = 0; c < 128; ++c) plain[c] = text[c].empty();
  }
};
constexpr Replacements kReplacements;

// The C1 controls (U+0080 to U+009F, C2 80 to C2 9F in UTF-8) from out[from] on become U+FFFD:
// they are controls as much as those of ASCII, and no page may hold one.
void replace_c1_controls(std::string& out, size_t from) {
  for (size_t at = out.find('\xC2', from); at != std::string::npos; at = out.find('\xC2', at + 1)) {
    if (at + 1 < out.size() && static_cast<unsigned char>(out[at + 1]) <= 0x9F) {
      out.replace(at, 2, "\xEF\xBF\xBD");
    }
  }
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && kReplacements.plain[byte(end)]) ++end;
    out.append(text.substr(at, end - at));
    if (end == text.size()) break;
    if (byte(end) < 0x80) {
      out += kReplacements.text[byte(end)];
      at = end + 1;
    } else {
      // A run of bytes past ASCII: UTF-8, or single-byte letters.
      at = end;
      while (end < text.size() && byte(end) >= 0x80) ++end;
      const size_t from = out.size();
      append_utf8(out, text.substr(at, end - at));
      replace_c1_controls(out, from);
      at = end;
    }
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  append_escaped(out, text);
  return out;
}

void append_element(std::string& out, std::string_view tag, std::string_view text,
                    std::string_view attributes) {
  out += '<';
  out += tag;
  if (!attributes.empty()) {
    out += ' ';
    out += attributes;
  }
  out += '>';
  append_escaped(out, text);
  out += "</";
  out += tag;
  out += '>';
}

void begin_page(std::string& out, const SiteModel& model, const PageFrame& frame) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kPolicy;
  out += "\">\n<title>";
  append_escaped(out, frame.title);
  if (!model.league_name.empty() && frame.title != model.league_name) {
    out += " \xE2\x80\x93 ";
    append_escaped(out, model.league_name);
  }
  out += "</title>\n<link rel=\"stylesheet\" href=\"";
  out += frame.root;
  out +=
      "style.css\">\n</head>\n<body>\n<a class=\"skip\" href=\"#content\">Skip to "
      "content</a>\n<header>\n<p class=\"league\"><a href=\"";
  out += frame.root;
  out += "index.html\">";
  append_escaped(out, model.league_name);
  out += "</a></p>\n<nav aria-label=\"Site\">";
  const std::string_view links[][2] = {{"index.html", "Standings"},
                                       {"free-agents.html", "Free agents"},
                                       {"moves.html", "Moves"},
                                       {"standings.csv", "CSV"},
                                       {"standings.json", "JSON"}};
  for (const auto& link : links) {
    out += "<a href=\"";
    out += frame.root;
    out += link[0];
    out += "\">";
    out += link[1];
    out += "</a> ";
  }
  out += "</nav>\n";
  append_search_field(out, frame.root);
  // The skip link's target: focusable by script alone, so it is no tab stop of its own.
  out += "</header>\n<main id=\"content\" tabindex=\"-1\">\n";
}

void end_page(std::string& out, const SiteModel& model, const PageFrame& frame) {
  out += "</main>\n";
  if (!model.made_by.empty()) {
    out += "<footer>Written by ";
    append_escaped(out, model.made_by);
    out += "</footer>\n";
  }
  out += "<script src=\"";
  out += frame.root;
  out += kPageScript;
  out += "\" defer></script>\n";
  if (!frame.script.empty()) {
    out += "<script src=\"";
    out += frame.root;
    out += frame.script;
    out += "\"></script>\n";
  }
  out += "</body>\n</html>\n";
}

}  // namespace site
