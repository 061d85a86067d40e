// Fuzz target: the input is a position file.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader's messages go to its stderr stream; the fuzzer and the sanitizers keep writing to
  // descriptor 2.
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink != nullptr) stderr = sink;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diamax_fuzz::run_position_reader(data, size);
  return 0;
}
