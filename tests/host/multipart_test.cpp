/*
 * Tests MultipartParser by feeding it a body in pieces and reading each FormPart back through
 * copyTo. Parts larger than the memory budget spill to files under a per-test temporary directory,
 * which must be empty afterwards. Parsing succeeds only if every feed returns true and complete()
 * then accepts the closing delimiter.
 */
#include "host/multipart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/host/running_server.h"

namespace orbela::host {
namespace {
namespace fs = std::filesystem;

// Covers a preamble and epilogue to skip, blanks after a delimiter, a lowercase header name, a
// backslash-escaped filename, content holding a near-delimiter line, a filename* parameter and an
// empty final part.
const std::string kBody =
    "preamble to ignore\r\n"
    "--B0undary\r\n"
    "Content-Disposition: form-data; name=\"name\"\r\n\r\n"
    "quote \"1\".pdf\r\n"
    "--B0undary  \r\n"  // blanks may follow a delimiter
    "content-disposition: form-data; name=\"file\"; filename=\"C:\\\\dir\\\\a \\\"b\\\".jpg\"\r\n"
    "Content-Type: image/jpeg\r\n\r\n"
    "line one\r\n--B0und not yet\r\n\r\n"
    "--B0undary\r\n"
    "Content-Disposition: form-data; name=\"file\"; filename*=UTF-8''%E8%A6%8B%E7%A9%8D.pdf\r\n\r\n"
    "\r\n"
    "--B0undary--\r\n"
    "epilogue to ignore";

// Gathers every piece copyTo hands over; returning true asks for more. A failed copy is reported
// through EXPECT_TRUE instead of being lost.
std::string content(const FormPart& p) {
  std::string out;
  EXPECT_TRUE(p.copyTo([&](std::string_view piece) {
    out.append(piece);
    return true;
  }));
  return out;
}

class MultipartTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::makeTempDir("form"); }
  void TearDown() override { fs::remove_all(dir_); }
  // Feeds the body `piece` bytes at a time and stops at the first refused feed. The last piece may
  // be shorter, since substr clips it.
  bool parse(const std::string& body, size_t piece, size_t memory, MultipartForm* form) {
    MultipartParser parser("B0undary", {1 << 20, memory, dir_}, form);
    for (size_t at = 0; at < body.size(); at += piece) {
      if (!parser.feed(std::string_view(body).substr(at, piece))) return false;
    }
    return parser.complete();
  }
  fs::path dir_;
};

TEST_F(MultipartTest, PartsComeOutTheSameHoweverTheBodyIsCut) {
  // Pieces of 1, 7 and 13 bytes split delimiters and header lines at different places;
  // kBody.size() feeds it whole.
  for (size_t piece : {size_t{1}, size_t{7}, size_t{13}, kBody.size()}) {
    for (size_t memory : {size_t{1} << 20, size_t{20}}) {  // 20: the first file spills
      MultipartForm form;
      ASSERT_TRUE(parse(kBody, piece, memory, &form)) << piece;
      ASSERT_EQ(form.parts.size(), 3u);
      EXPECT_EQ(form.value("name"), "quote \"1\".pdf");
      const FormPart* file = form.file("file");
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(file->filename, "C:\\dir\\a \"b\".jpg");
      EXPECT_EQ(file->contentType, "image/jpeg");
      EXPECT_EQ(content(*file), "line one\r\n--B0und not yet\r\n");
      // Spilling happens only under the 20-byte budget; the 20-byte file body exceeds it.
      EXPECT_EQ(file->spilled, memory == 20) << piece;
      EXPECT_EQ(form.parts[2].filename, "見積.pdf");
      EXPECT_EQ(content(form.parts[2]), "");
    }
  }
  // Spilled parts leave no file behind.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(MultipartTest, MalformedFormsAreRefused) {
  const std::string head = "--B0undary\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n";
  const std::string cases[] = {
      head + "no closing delimiter",
      "--B0undary\r\n" + std::string(20000, 'h'),  // header block without end
      head + "x\r\n--B0undaryjunk\r\n",
      "no delimiter at all",
      head + std::string(64, 'v') + "\r\n--B0undary--",  // a value over the memory budget
  };
  for (const std::string& body : cases) {
    MultipartForm form;
    // Five-byte pieces with a 32-byte budget, so the 64-byte value in the last case exceeds it.
    EXPECT_FALSE(parse(body, 5, 32, &form)) << body.substr(0, 60);
  }
  // The quoted boundary is unquoted and ends at the semicolon; a type without a boundary gives
  // empty text.
  EXPECT_EQ(multipartBoundary("multipart/form-data; boundary=\"quoted b\"; charset=x"), "quoted b");
  EXPECT_EQ(multipartBoundary("multipart/form-data"), "");
}

}  // namespace
}  // namespace orbela::host
