// Crafted ZIP archives for restore tests, written with libzip so that they do
// not depend on our own writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbela::testing {

struct CraftedEntry {
  std::string name;
  std::string content;
  bool symlink = false;  // Unix symlink attributes; the content is the target
};

// The bytes of a ZIP holding `entries` in order (deflated).
std::string craftZip(const std::vector<CraftedEntry>& entries);

// Rewrites the uncompressed size that the central directory declares for
// `name`, as a crafted archive would (to hide or to exaggerate a size).
bool patchDeclaredSize(std::string* zip, const std::string& name, uint32_t size);

// One local file header of an archive, as found front to back.
struct LocalHeader {
  std::string name;
  uint16_t flags = 0, method = 0, time = 0, date = 0;
};
std::vector<LocalHeader> localHeaders(const std::string& zip);

// Names and contents, in archive order, read with libzip.
std::vector<CraftedEntry> readZip(const std::string& zip);

}  // namespace orbela::testing
