// Texts from data files as string literals of JSON, safe inside a page's <script> element and in
// a script file.
#pragma once

#include <string>
#include <string_view>

namespace site {

/// Appends `text` as a double-quoted JSON string that is also a JavaScript string literal. The
/// text is read as the pages read it (valid UTF-8 stays, other bytes become letters, controls
/// U+FFFD, a tab a blank); " & ' < > \ and the two line separators become \u escapes, so the
/// literal can neither end a <script> element nor read as markup.
void append_script_string(std::string& out, std::string_view text);

}  // namespace site
