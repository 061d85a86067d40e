// Fuzz target: the input is a league data file (with up to four more files after "@@" lines) run
// through the interpreter and, when it reads through, the reports.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The main report goes to standard output; the product's messages go to its stderr stream,
  // while the fuzzer and the sanitizers keep writing to descriptor 2.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink != nullptr) stderr = sink;
  diamax_fuzz::scratch_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return diamax_fuzz::run_data_file(data, size) < 0 ? -1 : 0;
}
