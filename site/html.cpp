/*
 * Holds the escaping and the shared frame of the site's pages, each function appending to a string
 * the caller owns. A page calls begin_page, adds its content and calls end_page with the same
 * frame, since the first opens the main element and the second closes it. Texts from the model go
 * through append_escaped, while tags, attributes, the frame's root and its script are copied as
 * they are.
 */
#include "site/html.h"

#include "site/site_model.h"
#include "site/utf8.h"

namespace site {

namespace {

// No page loads anything but the site's own style sheet and script.
constexpr std::string_view kPolicy =
    "default-src 'none'; style-src 'self'; script-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'";

// True for the bytes that cannot be copied as they are: markup characters, control characters and
// everything from 0x7F up.
bool needs_care(char c) {
  return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' ||
         static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F;
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
  size_t plain = 0;  // text[plain..at) is copied as it is
  // Runs one step past the end so that the last plain run is copied too: for "a<b" it copies "a",
  // adds "&lt;", and at the end copies "b".
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !needs_care(text[at])) continue;
    out.append(text.substr(plain, at - plain));
    if (at == text.size()) break;
    const char c = text[at];
    plain = at + 1;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\t': out += ' '; break;
      // These three bytes are U+FFFD, the replacement character, in UTF-8. Control characters
      // other than the tab get it too, a line break among them.
      case 0x7F: out += "\xEF\xBF\xBD"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\xEF\xBF\xBD";
        } else {
          // From here to the next ASCII byte: bytes of UTF-8 or of Latin-1.
          size_t end = at;
          while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
          // The whole run of high bytes goes over at once, so that a character of several bytes is
          // not split.
          append_utf8(out, text.substr(at, end - at));
          // The loop's own step then moves on to `end`, the first byte after the run.
          at = end - 1;
          plain = end;
        }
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
  // A policy in a meta element governs only what comes after it, so it stands before the style
  // sheet's link.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kPolicy;
  out += "\">\n<title>";
  append_escaped(out, frame.title);
  // The league's name follows the title after an en dash, unless it is empty or is the title
  // itself.
  if (!model.league_name.empty() && frame.title != model.league_name) {
    out += " \xE2\x80\x93 ";
    append_escaped(out, model.league_name);
  }
  out += "</title>\n<link rel=\"stylesheet\" href=\"";
  // The root goes before every link of the frame, so a page in a subfolder can reach the same
  // files.
  out += frame.root;
  out += "style.css\">\n</head>\n<body>\n<header>\n<p class=\"league\"><a href=\"";
  out += frame.root;
  out += "index.html\">";
  append_escaped(out, model.league_name);
  out += "</a></p>\n<nav>";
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
  out += "</nav>\n</header>\n<main>\n";
}

void end_page(std::string& out, const SiteModel& model, const PageFrame& frame) {
  out += "</main>\n";
  if (!model.made_by.empty()) {
    out += "<footer>Written by ";
    append_escaped(out, model.made_by);
    out += "</footer>\n";
  }
  // The script comes last in the body, when the elements it works on have been read.
  if (!frame.script.empty()) {
    out += "<script src=\"";
    out += frame.root;
    out += frame.script;
    out += "\"></script>\n";
  }
  out += "</body>\n</html>\n";
}

}  // namespace site
