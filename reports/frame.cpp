#include "reports/frame.h"

namespace {

constexpr Frame kAscii{"-", "|", "+", "+", "+"};
constexpr Frame kIbm{"\xC4", "\xB3", "\xC2", "\xC5", "\xC1"};

}  // namespace

const Frame& frame_for(bool ibm_chars) {
  return ibm_chars ? kIbm : kAscii;
}

void print_frame_rule(std::FILE* out, const Frame& frame, const char* junction) {
  for (int i = 0; i < 59; ++i) std::fputs(frame.rule, out);
  std::fputs(junction, out);
  for (int i = 0; i < 20; ++i) std::fputs(frame.rule, out);
}
