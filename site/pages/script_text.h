// Texts from data files as string literals of JSON, safe inside a page's <script> element and in
// a script file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace site {

/// Appends `text` as a double-quoted JSON string that is also a JavaScript string literal. The
/// text is read as the pages read it (valid UTF-8 stays, other bytes become letters, controls
/// U+FFFD, a tab a blank); " & ' < > \ and the two line separators become \u escapes, so the
/// literal can neither end a <script> element nor read as markup.
void append_script_string(std::string& out, std::string_view text);

/// Texts that many entries share (positions, clubs, statuses), each kept once: an entry holds
/// its text's number, and the list is written as one JSON array.
class SharedTexts {
 public:
  /// The number of `text`, which is added when new.
  size_t number(const std::string& text);
  /// Appends the texts as a JSON array, in the order of their numbers.
  void append_json(std::string& out) const;

 private:
  std::unordered_map<std::string, size_t> index_;
  std::vector<std::string> texts_;
};

}  // namespace site
