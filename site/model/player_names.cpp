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

// The bytes of the character at text[at]: a well-formed UTF-8 sequence whole, any other byte
// alone (the pages read such a byte as a letter of its own).
std::size_t character_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(at);
  std::size_t length = 1;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  }
  if (length == 1) return 1;
  if (byte(at + 1) < low || byte(at + 1) > high) return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 1;
  }
  return length;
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
  for (std::size_t at = 0; at < first.size();) {
    const std::size_t length = character_length(first, at);
    const char c = first[at];
    if (c == '.') {  // a point is no letter ("." stands for a missing first name)
      ++at;
      continue;
    }
    name += length == 1 && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    name.append(first, at + 1, length - 1);
    name += '.';
    at += length;
  }
  if (!name.empty()) name += ' ';
  name += last;
  return name;
}
