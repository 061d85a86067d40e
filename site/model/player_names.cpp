#include "site/model/player_names.h"

namespace {

void append_part(std::string& key, std::string_view part) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : part) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
      key += c;
    } else if (byte >= 'A' && byte <= 'Z') {
      key += static_cast<char>(byte - 'A' + 'a');
    } else {
      key += '_';
      key += kHex[byte >> 4];
      key += kHex[byte & 15];
    }
  }
}

}  // namespace

std::string player_page_key(std::string_view last, std::string_view first, bool pitcher) {
  std::string key = pitcher ? "p-" : "b-";
  append_part(key, last);
  key += '-';
  append_part(key, first);
  return key;
}

std::string initials_name(std::string_view last, std::string_view first) {
  std::string name;
  for (const char c : first) {
    name += c;
    name += '.';
  }
  if (!name.empty()) name += ' ';
  name += last;
  return name;
}
