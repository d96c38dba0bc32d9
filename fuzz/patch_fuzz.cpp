// libFuzzer entry: stored document and patch body through the whole merge.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/patch_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem =
      orbela::fuzz::checkPatchInput({reinterpret_cast<const char*>(data), size});
  if (!problem.empty()) {
    std::fprintf(stderr, "patch merge property broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
