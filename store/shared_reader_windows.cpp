/*
 * Windows version: handle_ holds the HANDLE, opened with the share flags win::kShareAll. readAt
 * splits the 64-bit offset into OVERLAPPED's low and high halves and caps each request at 1 GiB,
 * since ReadFile takes a DWORD count.
 */
#include "store/shared_reader.h"

#include "store/win_file.h"

namespace orbela::store {

SharedReader::~SharedReader() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool SharedReader::open(const std::filesystem::path& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, win::kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

int64_t SharedReader::readAt(uint64_t offset, char* buf, size_t n) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buf, want, &got, &at)) {
    // Reading at or past the end fails with ERROR_HANDLE_EOF, reported as 0 bytes so readAll
    // stops.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return got;
}

}  // namespace orbela::store
