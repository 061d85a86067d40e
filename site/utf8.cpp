#include "site/utf8.h"

namespace site {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0 when there is none: no overlong
// forms, no surrogates, nothing past U+10FFFF.
size_t sequence_length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

void append_utf8(std::string& out, std::string_view text) {
  size_t at = 0;  // the start of the bytes not appended yet
  size_t next = 0;
  while (next < text.size()) {
    const size_t length = sequence_length(text, next);
    if (length > 0) {
      next += length;  // copied with the run it belongs to
      continue;
    }
    out.append(text.substr(at, next - at));
    const auto latin1 = static_cast<unsigned char>(text[next]);
    const char letter[2] = {static_cast<char>(0xC0 | (latin1 >> 6)),
                            static_cast<char>(0x80 | (latin1 & 0x3F))};
    out.append(letter, 2);
    at = ++next;
  }
  out.append(text.substr(at));
}

std::string utf8_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_utf8(out, text);
  return out;
}

}  // namespace site
