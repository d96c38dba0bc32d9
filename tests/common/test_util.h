// What the C++ tests of the store and the host share: status assertions that print
// the failure's message, temporary folders and files, and a store on a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/status.h"
#include "store/store.h"

// ASSERT_OK(status) and EXPECT_OK(status): a failure shows the status's message.
#define ASSERT_OK(expr) ASSERT_PRED_FORMAT1(::orbela::testing::statusIsOk, expr)
#define EXPECT_OK(expr) EXPECT_PRED_FORMAT1(::orbela::testing::statusIsOk, expr)

namespace orbela::testing {

::testing::AssertionResult statusIsOk(const char* expr, const Status& st);

// A fresh empty temporary directory ("orbela-TAG-XXXXXX"); empty when none could be made.
std::filesystem::path makeTempDir(const std::string& tag);

std::string readFile(const std::filesystem::path& path);
// Writes the bytes, making the folders above the file first.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// A symbolic link at `link` to `target`, for tests that a listing leaves links
// out; a failure fails the test. The Windows build's standard library makes no
// links: there the test goes on without one and says so.
void symlinkWhereSupported(const std::filesystem::path& target,
                           const std::filesystem::path& link);

// A fresh temporary directory that is removed with the object.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) : path_(makeTempDir(tag)) {}
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

// A test with a store on a fresh folder (`base_`), whose folders are made before the
// test unless the fixture asks for an untouched folder (tests of making them).
// Base: ::testing::Test, or ::testing::TestWithParam<T> for parameterised tests.
template <class Base = ::testing::Test>
class StoreFixtureOf : public Base {
 protected:
  explicit StoreFixtureOf(bool ready = true) : ready_(ready) {}

  void SetUp() override {
    base_ = makeTempDir("store");
    ASSERT_FALSE(base_.empty());
    store_ = store::Store::newStore(base_);
    if (ready_) {
      ASSERT_OK(store_.ensure());
    }
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  std::filesystem::path base_;
  store::Store store_;

 private:
  bool ready_;
};
using StoreFixture = StoreFixtureOf<>;

}  // namespace orbela::testing
