// Fuzz target: the input is a position file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

namespace {

std::FILE* sink = nullptr;  // the reader's messages; the fuzzer keeps descriptor 2

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sink = std::fopen("/dev/null", "w");
  return sink == nullptr ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diamax_fuzz::run_position_reader(data, size, sink);
  // The quick path of plain lines must read the input as the general splitter does.
  if (!diamax_fuzz::reader_paths_agree(data, size, true)) std::abort();
  return 0;
}
