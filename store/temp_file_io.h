// The few system calls behind TempFile, one form per platform
// (temp_file_io.cpp, temp_file_io_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace orbela::store::temp_io {

// Opens a new file for reading and writing, never an existing one; -1 with
// errno set (EEXIST when the name is taken). Writes always go to the end.
// An anonymous file disappears once closed, also when the process dies.
int openNew(const std::filesystem::path& path, bool anonymous);

// Whether the anonymous file's name must still be removed after openNew.
bool anonymousKeepsName();

// Bytes written or -1 with errno set; interrupted calls are retried.
long long writeSome(int fd, const char* data, size_t size);

// Bytes read at `offset` (0 at the end) or -1 with errno set.
long long readAt(int fd, char* data, size_t size, uint64_t offset);

int closeFile(int fd);
void removeName(const std::filesystem::path& path);

}  // namespace orbela::store::temp_io
