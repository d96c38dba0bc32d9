// Small helpers shared by the Windows forms of the store's file code.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "store/path_text.h"
#include "store/status.h"

namespace orbela::store::win {

inline Status lastError(const char* step, const std::filesystem::path& path,
                        DWORD code = GetLastError()) {
  return Status::internal(std::string(step) + " " + pathText(path) + ": system error " +
                          std::to_string(code));
}

// Every reader and writer lets others read, write and delete (rename over) the
// file meanwhile, as POSIX does: a save must never fail because a download of
// the previous version is still running.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Another program (a virus scanner, the search indexer) may hold a file for a
// moment right after we wrote it; such a failure is worth a short retry.
inline bool transient(DWORD code) {
  return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
         code == ERROR_LOCK_VIOLATION;
}

template <typename Fn>
inline bool retrying(Fn fn) {
  for (int attempt = 0;; ++attempt) {
    if (fn()) return true;
    if (attempt >= 20 || !transient(GetLastError())) return false;
    Sleep(50);
  }
}

}  // namespace orbela::store::win
