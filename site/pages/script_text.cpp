#include "site/pages/script_text.h"

#include <algorithm>

#include "site/pages/file_names.h"
#include "site/pages/utf8.h"

namespace site {

namespace {

void append_unicode_escape(std::string& out, unsigned code) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> shift) & 0xF];
}

// True for a byte the literal holds as it is: not a control, nor one of " & ' < > \, nor the
// first byte of a line separator or of a C1 control (U+0080 to U+009F).
bool stays(unsigned char c) {
  return c >= 0x20 && c != 0x7F && c != '"' && c != '&' && c != '\'' && c != '<' && c != '>' &&
         c != '\\' && c != 0xE2 && c != 0xC2;
}

}  // namespace

void append_script_string(std::string& out, std::string_view text) {
  // Most names are plain ASCII, which needs no conversion.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string converted;
  if (!ascii) append_utf8(converted, text);
  const std::string_view letters = ascii ? text : std::string_view(converted);
  out += '"';
  for (size_t i = 0; i < letters.size(); ++i) {
    // The letters that stay as they are go in whole runs.
    size_t plain = i;
    while (plain < letters.size() && stays(static_cast<unsigned char>(letters[plain]))) ++plain;
    if (plain > i) {
      out.append(letters, i, plain - i);
      i = plain;
      if (i == letters.size()) break;
    }
    const auto c = static_cast<unsigned char>(letters[i]);
    if (c == '\t') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\ufffd";
    } else if (c == 0xC2 && i + 1 < letters.size() &&
               static_cast<unsigned char>(letters[i + 1]) <= 0x9F) {
      // A C1 control, a control like those of ASCII.
      out += "\\ufffd";
      i += 1;
    } else if (c == '"' || c == '&' || c == '\'' || c == '<' || c == '>' || c == '\\') {
      append_unicode_escape(out, c);
    } else if (c == 0xE2 && i + 2 < letters.size() && letters[i + 1] == '\x80' &&
               (letters[i + 2] == '\xA8' || letters[i + 2] == '\xA9')) {
      // U+2028 and U+2029 end a line in older script engines.
      append_unicode_escape(out, letters[i + 2] == '\xA8' ? 0x2028 : 0x2029);
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

size_t SharedTexts::number(const std::string& text) {
  const auto [it, added] = index_.try_emplace(text, texts_.size());
  if (added) texts_.push_back(text);
  return it->second;
}

void SharedTexts::append_json(std::string& out) const {
  out += '[';
  for (size_t i = 0; i < texts_.size(); ++i) {
    if (i > 0) out += ',';
    append_script_string(out, texts_[i]);
  }
  out += ']';
}

void append_team_list(std::string& out, const std::vector<SiteTeam>& teams,
                      const std::vector<std::string>& team_files) {
  out += '[';
  for (size_t t = 0; t < teams.size(); ++t) {
    if (t > 0) out += ',';
    out += '[';
    append_script_string(out, teams[t].name);
    out += ',';
    append_script_string(out, teams[t].code);
    out += ',';
    append_script_string(out, team_page_url(team_files[t]));
    out += ']';
  }
  out += ']';
}

}  // namespace site
