// The characters that draw rules and bars: code page 437 box characters with -i, else ASCII.
#pragma once

#include <cstdio>

struct Frame {
  const char* rule;    // horizontal rule character
  const char* bar;     // column bar of text lines
  const char* top;     // junction of a rule under a title
  const char* middle;  // junction of a rule between blocks
  const char* bottom;  // junction of a closing rule
};

/// The code page 437 frame when `ibm_chars`, else the ASCII one.
const Frame& frame_for(bool ibm_chars);

/// 59 rule characters, the junction, 20 rule characters: the junction lands in column 60.
void print_frame_rule(std::FILE* out, const Frame& frame, const char* junction);
