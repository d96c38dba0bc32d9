#include "store/revision.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <random>

namespace orbela::store {

std::string newRevision() {
  // A random prefix per run, so that names from an earlier run never match.
  static const uint64_t run = [] {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
  }();
  static std::atomic<uint64_t> counter{0};
  char name[40];
  std::snprintf(name, sizeof name, "%016" PRIx64 "-%" PRIu64, run, ++counter);
  return name;
}

}  // namespace orbela::store
