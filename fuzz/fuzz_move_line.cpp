// Fuzz target: the input names a player created in a small league; every kind of move is built
// for him as diamax-serve builds it, and each line is checked as the engine reads it back and runs
// it (fuzz/serve_checks.h). A fault stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/serve_checks.h"

namespace {

// A data-file line holds 98 characters; longer inputs only lose their tail.
constexpr size_t kLargestInput = 512;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return diamax_fuzz::fixture_keys().empty() ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return -1;
  const diamax_fuzz::MoveRun run = diamax_fuzz::run_move_line(data, size);
  if (!run.fault.empty()) {
    std::fprintf(stderr, "fuzz_move_line: %s\n", run.fault.c_str());
    __builtin_trap();
  }
  return run.ran ? 0 : -1;
}
