// The one way the host replaces a file: nothing half-written survives a crash or a power cut.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "store/status.h"

namespace orbela::store {

// Writes `bytes` to a temporary file beside `target`, syncs it, renames it over
// `target` and syncs the directory. When `keepPrevious` is set, the current
// target is hard-linked there just before the rename (failures ignored), which
// keeps the previous version without copying it. `tmpPath` may name the
// temporary file; by default it is `target` + ".tmp". On failure the temporary
// file is removed unless `keepTmpOnRenameFailure` asks to leave it.
//
// `beforeRename`, when set, runs once the temporary file is written and
// synced; when it fails, the temporary file is removed, the target stays as
// it was and its status is returned. A check of the bytes may thus run while
// they are written, instead of before.
struct AtomicWriteOptions {
  std::filesystem::path tmpPath;
  std::filesystem::path keepPrevious;
  bool keepTmpOnRenameFailure = false;
  std::function<Status()> beforeRename;
};

Status atomicWrite(const std::filesystem::path& target, std::string_view bytes,
                   const AtomicWriteOptions& options = {});

// Writes a new file only when it does not exist yet (daily copies, unique names);
// the same sync rules, and never replaces an existing file.
Status writeNewFile(const std::filesystem::path& target, std::string_view bytes);

// Content that is too large to hold in memory is written piece by piece: the
// writer hands each piece to the sink, which answers false once writing failed.
using ByteSink = std::function<bool(std::string_view piece)>;
using ContentWriter = std::function<Status(const ByteSink& sink)>;

// `atomicWrite` and `writeNewFile` for content produced piece by piece.
Status atomicWriteFrom(const std::filesystem::path& target, const ContentWriter& content,
                       const AtomicWriteOptions& options = {});
Status writeNewFileFrom(const std::filesystem::path& target, const ContentWriter& content);

// A new file that appears whole or not at all: the bytes go to `tmpPath`
// (synced) and are then linked to `target`, so an existing target is never
// replaced and a crash never leaves a partial target behind. `*existed` tells
// that `target` was already there; nothing was written then.
Status linkNewFile(const std::filesystem::path& target, const std::filesystem::path& tmpPath,
                   std::string_view bytes, bool* existed);

// Syncs a directory so that a rename or new entry in it survives a power cut.
Status syncDirectory(const std::filesystem::path& dir);

}  // namespace orbela::store
