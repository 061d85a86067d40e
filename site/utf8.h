// Texts from data files as UTF-8, whatever bytes they hold.
#pragma once

#include <string>
#include <string_view>

namespace site {

/// Appends `text` as valid UTF-8: well-formed sequences are copied, and every other byte is read
/// as a Latin-1 character, so old single-byte names still show their letters.
void append_utf8(std::string& out, std::string_view text);
std::string utf8_text(std::string_view text);

}  // namespace site
