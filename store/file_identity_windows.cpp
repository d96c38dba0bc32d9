// Windows form of the file identity: volume and file index for the object,
// times from the handle.
#include "store/file_identity.h"

#include "store/win_file.h"

namespace orbela::store {

namespace {

// 100 ns units since 1601 into nanoseconds; only equality matters here.
int64_t nanoseconds(LARGE_INTEGER t) { return t.QuadPart * 100; }

// Two queries on one handle: the volume serial, 64-bit file index and size come from the first,
// and the write and change times from FILE_BASIC_INFO. A directory gives no identity.
std::optional<FileIdentity> identityOfHandle(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandle(h, &info) ||
      !GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return FileIdentity{info.dwVolumeSerialNumber,
                      (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                      (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                      nanoseconds(basic.LastWriteTime), nanoseconds(basic.ChangeTime)};
}

// OPEN_EXISTING never creates a file. A missing path yields INVALID_HANDLE_VALUE, and both callers
// turn that into an empty result.
HANDLE openForReading(const std::filesystem::path& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, win::kShareAll, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
  HANDLE h = openForReading(path);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  // The handle is closed whether or not the queries succeeded.
  auto id = identityOfHandle(h);
  CloseHandle(h);
  return id;
}

std::string readWithIdentity(const std::filesystem::path& path, size_t padding,
                             std::optional<FileIdentity>* id) {
  id->reset();
  std::string bytes;
  HANDLE h = openForReading(path);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  *id = identityOfHandle(h);
  // Bytes are read only when the identity could be taken. A directory or a failed query leaves
  // both the bytes and the identity empty.
  if (*id) {
    bytes.reserve(static_cast<size_t>((*id)->size) + padding);
    // Reads in 64 KiB chunks through a reused buffer.
    std::string buf(1 << 16, '\0');
    for (;;) {
      DWORD got = 0;
      // A failed read drops everything read so far along with the identity.
      if (!ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr)) {
        bytes.clear(), id->reset();
        break;
      }
      // A zero-byte read is the end of the file.
      if (got == 0) break;
      bytes.append(buf.data(), got);
    }
  }
  CloseHandle(h);
  // Written to while we read: not the file the identity describes.
  if (*id && bytes.size() != (*id)->size) id->reset();
  return bytes;
}

}  // namespace orbela::store
