// Replays the inputs the patch fuzzer ever found faults with, and its seeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/patch_check.h"

namespace orbela::fuzz {
namespace {

namespace fs = std::filesystem;

// A missing folder is skipped. The count check after the loops fails only when neither folder gave
// any file.
TEST(PatchFuzzInputs, KeepEveryMergeProperty) {
  int replayed = 0;
  for (const char* folder : {"fuzz/corpus-regressions", "fuzz/seeds"}) {
    const fs::path dir = fs::path(ORBELA_SOURCE_DIR) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      // Read in binary so every byte reaches the checker unchanged.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      // An empty result means every merge property held; the path is printed so the failing input
      // can be found.
      EXPECT_EQ(checkPatchInput(bytes.str()), "") << entry.path();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no fuzz inputs found under " << ORBELA_SOURCE_DIR;
}

}  // namespace
}  // namespace orbela::fuzz
