#include "reports/frame.h"

#include "app/settings.h"

const Frame& frame() {
  static const Frame ascii{"-", "|", "+", "+", "+"};
  static const Frame ibm{"\xC4", "\xB3", "\xC2", "\xC5", "\xC1"};
  return ibm_chars ? ibm : ascii;
}

void print_frame_rule(std::FILE* out, const char* junction) {
  const char* rule = frame().rule;
  for (int i = 0; i < 59; ++i) std::fputs(rule, out);
  std::fputs(junction, out);
  for (int i = 0; i < 20; ++i) std::fputs(rule, out);
}
