// Fuzz target: the input is a league data file (with up to four more files after "@@" lines) read
// as diamax-site reads it; every file of the site of the season is made in memory and checked
// (fuzz/site_checks.h), and a fault stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/site_checks.h"

namespace {

std::FILE* sink = nullptr;  // the messages; the fuzzer keeps descriptor 2

// Larger inputs find nothing more, and would slow the runs of all the targets that share CI's
// minute.
constexpr size_t kLargestInput = 16384;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // As in fuzz_data_file: standard output must not be a file an input could name.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  sink = std::fopen("/dev/null", "w");
  if (sink == nullptr) return 1;
  diamax_fuzz::scratch_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return -1;
  const diamax_fuzz::SiteRun run = diamax_fuzz::run_site(data, size, sink);
  if (!run.fault.empty()) {
    std::fprintf(stderr, "fuzz_site: %s\n", run.fault.c_str());
    __builtin_trap();
  }
  return run.checked ? 0 : -1;
}
