// Fuzz target: the input is a request's target, Cookie header and form body (split at its first
// two NUL bytes), read as diamax-serve reads them; what must hold of the readings is checked
// (fuzz/serve_checks.h), and a fault stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/serve_checks.h"

namespace {

// The server refuses longer request lines and bodies long before this.
constexpr size_t kLargestInput = 65536;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return -1;
  const std::string fault = diamax_fuzz::serve_request_fault(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "fuzz_serve_request: %s\n", fault.c_str());
    __builtin_trap();
  }
  return 0;
}
