// Texts from data files as UTF-8, whatever bytes they hold.
#pragma once

#include <string>
#include <string_view>

namespace site {

/// Appends `text` as valid UTF-8 for the pages: well-formed sequences are copied, and every
/// other byte is read as a single-byte character, so old names still show their letters: 0x80 to
/// 0x9F as in Windows-1252 (quotes, dashes, the euro sign), 0xA0 to 0xFF as in Latin-1.
void append_utf8(std::string& out, std::string_view text);

/// `text` as valid UTF-8 for standings.csv, reach.csv and standings.json, which keep the form
/// they have always had: well-formed sequences copied, every other byte read as Latin-1 (0x80 to
/// 0x9F included, as the control characters U+0080 to U+009F). The free-agent page also counts
/// the letters of a name by it, to line up its plain list.
std::string utf8_text(std::string_view text);

}  // namespace site
