// The fields of a form body (application/x-www-form-urlencoded) or of a query string.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serve {

/// The most fields a form or query may hold.
constexpr std::size_t kMaxFormFields = 64;

class FormFields {
 public:
  /// Reads `text` ("a=1&b=x+y"): '+' is a blank, %XX a byte, each name and value decoded once.
  /// False with the reason in *error for a bad %-escape, more than kMaxFormFields fields, or a
  /// name given twice; the fields are then empty.
  bool parse(std::string_view text, std::string* error);

  /// The value of `name`; "" when absent.
  const std::string& get(const std::string& name) const;
  bool has(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& all() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

/// Percent-encodes `text` for a query value: every byte but ASCII letters, digits and -_.~
std::string url_encoded(std::string_view text);

/// `text` cut to at most `limit` bytes, never inside a UTF-8 sequence: what the server keeps of a
/// text a visitor typed.
std::string cut_text(std::string_view text, std::size_t limit);

}  // namespace serve
