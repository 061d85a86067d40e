// Fuzz target: the input is the rest of a weekly file's read block; the quick line path must take
// or refuse its first line, and split it and read its counts, exactly as the byte-wise reading
// does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!diamax_fuzz::plain_line_agrees(data, size)) std::abort();
  return 0;
}
