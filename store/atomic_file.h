// The one way the host replaces a file: nothing half-written survives a crash or a power cut.
#pragma once

#include <filesystem>
#include <string_view>

#include "store/status.h"

namespace orbela::store {

// Writes `bytes` to a temporary file beside `target`, syncs it, renames it over
// `target` and syncs the directory. When `keepPrevious` is set, the current
// target is hard-linked there just before the rename (failures ignored), which
// keeps the previous version without copying it. `tmpPath` may name the
// temporary file; by default it is `target` + ".tmp". On failure the temporary
// file is removed unless `keepTmpOnRenameFailure` asks to leave it.
struct AtomicWriteOptions {
  std::filesystem::path tmpPath;
  std::filesystem::path keepPrevious;
  bool keepTmpOnRenameFailure = false;
};

Status atomicWrite(const std::filesystem::path& target, std::string_view bytes,
                   const AtomicWriteOptions& options = {});

// Writes a new file only when it does not exist yet (daily copies, unique names);
// the same sync rules, and never replaces an existing file.
Status writeNewFile(const std::filesystem::path& target, std::string_view bytes);

// Syncs a directory so that a rename or new entry in it survives a power cut.
Status syncDirectory(const std::filesystem::path& dir);

}  // namespace orbela::store
