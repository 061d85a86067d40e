// Texts from data files as string literals of JSON, safe inside a page's <script> element and in
// a script file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "site/model/site_model.h"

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

/// Appends the teams as the scripts' data lists them: a JSON array of [name, code, the address
/// of its page] in team order; `team_files` holds the team pages' base names in that order.
void append_team_list(std::string& out, const std::vector<SiteTeam>& teams,
                      const std::vector<std::string>& team_files);

}  // namespace site
