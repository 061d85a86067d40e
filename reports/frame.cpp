#include "reports/frame.h"

#include <cstddef>

namespace {

constexpr std::size_t kRuleColumns = 80;
constexpr std::size_t kJunction = 59;  // the junction's place, counted from 0

// A whole rule, made once at compile time so that a page copies it in one piece.
struct Rule {
  char bytes[kRuleColumns];
  constexpr std::string_view view() const { return {bytes, kRuleColumns}; }
};

constexpr Rule make_rule(char line, char junction) {
  Rule rule{};
  for (char& c : rule.bytes) c = line;
  rule.bytes[kJunction] = junction;
  return rule;
}

constexpr Rule kAsciiRule = make_rule('-', '+');
constexpr Rule kIbmTop = make_rule('\xC4', '\xC2');
constexpr Rule kIbmMiddle = make_rule('\xC4', '\xC5');
constexpr Rule kIbmBottom = make_rule('\xC4', '\xC1');

constexpr Frame kAscii{'|', kAsciiRule.view(), kAsciiRule.view(), kAsciiRule.view()};
constexpr Frame kIbm{'\xB3', kIbmTop.view(), kIbmMiddle.view(), kIbmBottom.view()};

}  // namespace

const Frame& frame_for(bool ibm_chars) {
  return ibm_chars ? kIbm : kAscii;
}
