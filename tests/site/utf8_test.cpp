// Names from data files as UTF-8: valid UTF-8 is kept, and a byte outside any sequence is, on the
// pages, a Windows-1252 character from 0x80 to 0x9F and a Latin-1 one above; in the CSV and JSON
// files a Latin-1 one throughout, as those files have always held it.
#include "site/pages/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Pages, ReadStrayBytesAsWindows1252ThenLatin1) {
  const struct {
    std::string text, utf8;
  } cases[] = {
      {"Plain ASCII", "Plain ASCII"},
      {"\x80", "\xE2\x82\xAC"},                                              // euro sign
      {"\x93O'Neil\x94", "\xE2\x80\x9CO'Neil\xE2\x80\x9D"},                  // curly double quotes
      {"O\x92Hara", "O\xE2\x80\x99Hara"},                                    // right single quote
      {"1\x96 2\x97 3", "1\xE2\x80\x93 2\xE2\x80\x94 3"},                    // en and em dash
      {"\x8A\x8E\x9A\x9E\x9F", "\xC5\xA0\xC5\xBD\xC5\xA1\xC5\xBE\xC5\xB8"},  // letters with carons
      {"\x85\x99\x9C", "\xE2\x80\xA6\xE2\x84\xA2\xC5\x93"},      // ellipsis, trade mark, oe
      {"\x81\x8D\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // undefined in Windows-1252
      {"\x8F\x90", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"Caf\xE9", "Caf\xC3\xA9"},  // Latin-1 above 0x9F
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},  // valid UTF-8 stays
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"},
      {"\xC3\x80\x80", "\xC3\x80\xE2\x82\xAC"},          // a sequence, then a stray
      {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},              // cut short: two strays
      {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},              // an overlong form
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a surrogate
  };
  for (const auto& c : cases) {
    std::string page;
    site::append_utf8(page, c.text);
    EXPECT_EQ(page, c.utf8) << c.text;
  }
}

TEST(Utf8Files, ReadStrayBytesAsLatin1) {
  const struct {
    std::string text, utf8;
  } cases[] = {
      {"\x80", "\xC2\x80"},
      {"\x93O'Neil\x94", "\xC2\x93O'Neil\xC2\x94"},
      {"\x81\x9F\xA0\xFF", "\xC2\x81\xC2\x9F\xC2\xA0\xC3\xBF"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},                // valid UTF-8 stays
      {"\xE2\x82", "\xC3\xA2\xC2\x82"},              // cut short: two strays
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(site::utf8_text(c.text), c.utf8) << c.text;
}

}  // namespace
