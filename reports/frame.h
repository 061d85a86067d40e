// The characters that draw rules and bars: code page 437 box characters with -i, else ASCII.
#pragma once

#include <string_view>

/// A rule is 59 rule characters, a junction in column 60 and 20 more rule characters.
struct Frame {
  char bar;                 // column bar of text lines
  std::string_view top;     // rule above a part's title, the junction opening the bar
  std::string_view middle;  // rule between blocks, the junction crossing the bar
  std::string_view bottom;  // closing rule, the junction ending the bar
};

/// The code page 437 frame when `ibm_chars`, else the ASCII one.
const Frame& frame_for(bool ibm_chars);
