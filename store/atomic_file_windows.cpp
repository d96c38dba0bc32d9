// Windows form of the atomic write: the same steps through Win32 calls, with
// wide paths throughout.
#include "store/atomic_file.h"

#include "store/win_file.h"

namespace orbela::store {
namespace fs = std::filesystem;

namespace {

Status writeAll(HANDLE h, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!WriteFile(h, bytes.data(), chunk, &done, nullptr)) return win::lastError("write", path);
    bytes.remove_prefix(done);
  }
  return Status::ok();
}

// Opens, writes and flushes to the disk; the file is closed in every case. A
// file that was opened but could not be written whole is removed again.
Status writeAndSync(const fs::path& path, const ContentWriter& content, DWORD disposition) {
  HANDLE h = INVALID_HANDLE_VALUE;
  win::retrying([&] {
    h = CreateFileW(path.c_str(), GENERIC_WRITE, win::kShareAll, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    return h != INVALID_HANDLE_VALUE;
  });
  if (h == INVALID_HANDLE_VALUE) return win::lastError("open", path);
  Status writeError;
  Status st = content([&](std::string_view piece) {
    if (!writeError) return false;
    writeError = writeAll(h, piece, path);
    return writeError.isOk();
  });
  if (!writeError) st = writeError;
  if (st && !FlushFileBuffers(h)) st = win::lastError("sync", path);
  if (!CloseHandle(h) && st) st = win::lastError("close", path);
  if (!st) DeleteFileW(path.c_str());
  return st;
}

ContentWriter whole(std::string_view bytes) {
  return [bytes](const ByteSink& sink) {
    return sink(bytes) ? Status::ok() : Status::internal("write");
  };
}

bool replaceFile(const fs::path& from, const fs::path& to) {
  return win::retrying([&] {
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

// Makes `keep` another name of `target`'s current content; `keep` stays as it
// was when `target` does not exist.
void linkPrevious(const fs::path& target, const fs::path& keep) {
  fs::path staged = withSuffix(keep, ".link");
  DeleteFileW(staged.c_str());
  if (!CreateHardLinkW(staged.c_str(), target.c_str(), nullptr)) return;
  if (!replaceFile(staged, keep)) DeleteFileW(staged.c_str());
}

bool present(const fs::path& p) { return GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// A directory cannot be flushed without administrator rights; the renames go
// through MOVEFILE_WRITE_THROUGH instead.
Status syncDirectory(const fs::path&) { return Status::ok(); }

Status atomicWrite(const fs::path& target, std::string_view bytes,
                   const AtomicWriteOptions& options) {
  return atomicWriteFrom(target, whole(bytes), options);
}

Status atomicWriteFrom(const fs::path& target, const ContentWriter& content,
                       const AtomicWriteOptions& options) {
  fs::path tmp = options.tmpPath.empty() ? withSuffix(target, ".tmp") : options.tmpPath;
  Status st = writeAndSync(tmp, content, CREATE_ALWAYS);
  if (st && options.beforeRename) {
    st = options.beforeRename();
    if (!st) DeleteFileW(tmp.c_str());
  }
  if (!st) return st;
  if (!options.keepPrevious.empty()) linkPrevious(target, options.keepPrevious);
  if (!replaceFile(tmp, target)) {
    Status err = win::lastError("rename", tmp);
    if (!options.keepTmpOnRenameFailure) DeleteFileW(tmp.c_str());
    return err;
  }
  return Status::ok();
}

Status writeNewFile(const fs::path& target, std::string_view bytes) {
  return writeNewFileFrom(target, whole(bytes));
}

Status writeNewFileFrom(const fs::path& target, const ContentWriter& content) {
  return writeAndSync(target, content, CREATE_NEW);
}

Status linkNewFile(const fs::path& target, const fs::path& tmpPath, std::string_view bytes,
                   bool* existed) {
  *existed = false;
  Status st = writeAndSync(tmpPath, whole(bytes), CREATE_ALWAYS);
  if (!st) return st;
  if (!CreateHardLinkW(target.c_str(), tmpPath.c_str(), nullptr)) {
    DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || present(target)) {
      *existed = true;
    } else if (!MoveFileExW(tmpPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
      // Without hard links (FAT on a USB stick) a move that never replaces is
      // the closest we can get.
      code = GetLastError();
      if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
        *existed = true;
      } else {
        st = win::lastError("rename", tmpPath, code);
      }
    }
  }
  DeleteFileW(tmpPath.c_str());
  return st;
}

}  // namespace orbela::store
