// Fuzz target: the input is a league data file (with up to four more files after "@@" lines) run
// through the interpreter and, when it reads through, the reports.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/harness.h"

namespace {

std::FILE* sink = nullptr;  // the reports and the messages; the fuzzer keeps descriptor 2

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Standard output must not be a file an input could name: the run would stop at once.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) return 1;
  diamax_fuzz::scratch_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return diamax_fuzz::run_data_file(data, size, sink, sink) < 0 ? -1 : 0;
}
