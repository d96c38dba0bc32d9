/*
 * Helpers for the C++ tests: a gtest predicate that prints a failed status's message, creation of
 * uniquely named temporary folders, whole-file read and write, symbolic link creation that
 * tolerates platforms without links, and removal of a TempDir's folder.
 */
#include "tests/common/test_util.h"

#include <stdlib.h>

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

namespace orbela::testing {
namespace fs = std::filesystem;

::testing::AssertionResult statusIsOk(const char* expr, const Status& st) {
  // Used through ASSERT_OK and EXPECT_OK, so the failure text holds both the expression and the
  // status message.
  if (st.isOk()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << expr << " failed: " << st.message();
}

#ifdef _WIN32
// No mkdtemp here: a random name, taken only when the folder did not exist.
fs::path makeTempDir(const std::string& tag) {
  static std::mt19937_64 random{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "orbela-" + tag + "-";
    // Six characters from the 36 in kChars; sizeof counts the string's terminating nul, hence the
    // minus one.
    for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars - 1)];
    fs::path dir = fs::temp_directory_path(ec) / name;
    if (ec) return {};
    // create_directory returns false for a folder that already exists, so a taken name just leads
    // to another attempt; after 100 attempts the result is empty.
    if (fs::create_directory(dir, ec)) return dir;
  }
  return {};
}
#else
fs::path makeTempDir(const std::string& tag) {
  std::string pattern = (fs::temp_directory_path() / ("orbela-" + tag + "-XXXXXX")).string();
  // mkdtemp overwrites the XXXXXX in place, so it needs a writable, nul-terminated copy of the
  // pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return {};
  return fs::path(buf.data());
}
#endif

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A missing file yields an empty string rather than an error.
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void symlinkWhereSupported(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  fs::create_symlink(target, link, ec);
#ifdef _WIN32
  // Only the not-supported error is tolerated on Windows; any other error, and every error
  // elsewhere, fails the test.
  if (ec == std::errc::function_not_supported) {
    std::cout << "[   NOTE   ] no symbolic link " << link.filename() << ": " << ec.message()
              << std::endl;
    return;
  }
#endif
  EXPECT_FALSE(ec) << "symbolic link " << link << ": " << ec.message();
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // Errors are ignored, so a folder that is already gone or not removable does not throw from the
  // destructor.
  fs::remove_all(path_, ec);
}

}  // namespace orbela::testing
