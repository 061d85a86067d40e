#include "site/pages/utf8.h"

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

// The characters Windows-1252 gives bytes 0x80 to 0x9F, as UTF-8; empty where it gives none.
constexpr const char* kWindows1252[32] = {"\xE2\x82\xAC",
                                          "",
                                          "\xE2\x80\x9A",
                                          "\xC6\x92",
                                          "\xE2\x80\x9E",
                                          "\xE2\x80\xA6",
                                          "\xE2\x80\xA0",
                                          "\xE2\x80\xA1",
                                          "\xCB\x86",
                                          "\xE2\x80\xB0",
                                          "\xC5\xA0",
                                          "\xE2\x80\xB9",
                                          "\xC5\x92",
                                          "",
                                          "\xC5\xBD",
                                          "",
                                          "",
                                          "\xE2\x80\x98",
                                          "\xE2\x80\x99",
                                          "\xE2\x80\x9C",
                                          "\xE2\x80\x9D",
                                          "\xE2\x80\xA2",
                                          "\xE2\x80\x93",
                                          "\xE2\x80\x94",
                                          "\xCB\x9C",
                                          "\xE2\x84\xA2",
                                          "\xC5\xA1",
                                          "\xE2\x80\xBA",
                                          "\xC5\x93",
                                          "",
                                          "\xC5\xBE",
                                          "\xC5\xB8"};

// A byte outside any UTF-8 sequence: with `windows_1252`, a Windows-1252 character from 0x80 to
// 0x9F (U+FFFD for the five it leaves undefined); otherwise, and above 0x9F, a Latin-1 one.
void append_single_byte(std::string& out, unsigned char byte, bool windows_1252) {
  if (windows_1252 && byte >= 0x80 && byte <= 0x9F) {
    const char* character = kWindows1252[byte - 0x80];
    out += *character != '\0' ? character : "\xEF\xBF\xBD";
    return;
  }
  out += static_cast<char>(0xC0 | (byte >> 6));
  out += static_cast<char>(0x80 | (byte & 0x3F));
}

// Well-formed sequences are copied in runs; each byte outside one is converted on its own.
void append_converted(std::string& out, std::string_view text, bool windows_1252) {
  size_t at = 0;  // the start of the bytes not appended yet
  size_t next = 0;
  while (next < text.size()) {
    const size_t length = sequence_length(text, next);
    if (length > 0) {
      next += length;  // copied with the run it belongs to
      continue;
    }
    out.append(text.substr(at, next - at));
    append_single_byte(out, static_cast<unsigned char>(text[next]), windows_1252);
    at = ++next;
  }
  out.append(text.substr(at));
}

}  // namespace

void append_utf8(std::string& out, std::string_view text) {
  append_converted(out, text, true);
}

std::string utf8_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_converted(out, text, false);
  return out;
}

}  // namespace site
