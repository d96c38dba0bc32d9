// The attachment routes through the real executable.
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;

// The exact Content-Type the JSON replies are expected to carry.
constexpr const char* kJson = "application/json; charset=utf-8";

// Gives the stored file name with its time-stamp prefix removed, so cases can compare it; a URL of
// 21 characters or fewer gives an empty string.
std::string stampedRest(const std::string& url) {
  // "/att/YYYYMMDD-HHMMSS-" is 21 characters.
  return url.size() > 21 ? url.substr(21) : "";
}

// A plain text search, not a JSON parser: after `"key":` it skips the key plus three characters
// (two quotes and the colon), then takes a string up to the next quote or a bare value up to the
// next comma or brace. For example "size" in {"size":16} gives "16", and a missing key gives "".
std::string field(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  at += key.size() + 3;
  if (json[at] == '"') return json.substr(at + 1, json.find('"', at + 1) - at - 1);
  return json.substr(at, json.find_first_of(",}", at) - at);
}

// Peak resident memory of a process in KiB.
#ifdef _WIN32
long peakKiB(int pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return -1;
  PROCESS_MEMORY_COUNTERS counters{};
  BOOL ok = K32GetProcessMemoryInfo(process, &counters, sizeof counters);
  CloseHandle(process);
  // The peak working set is in bytes and is returned in KiB; -1 when the process cannot be opened
  // or queried.
  return ok ? static_cast<long>(counters.PeakWorkingSetSize / 1024) : -1;
}
#else
long peakKiB(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // VmHWM is given in kB; stol skips the spaces and stops at " kB", so "VmHWM:   12345 kB" gives
    // 12345. -1 if the line is absent.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}
#endif

// A multipart upload sent in chunks (no Content-Length), with `size` bytes of
// generated content in the file field.
httplib::Result postStreamedFile(httplib::Client& c, const std::string& path, size_t size,
                                 std::string* sent) {
  const std::string boundary = "----orbelatestboundary";
  const std::string head =
      "--" + boundary +
      "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.pdf\"\r\n"
      "Content-Type: application/pdf\r\n\r\n";
  const std::string tail = "\r\n--" + boundary + "--\r\n";
  // One random block, turned by a different amount for every piece: cheap
  // to make, and no two pieces alike.
  auto block = std::make_shared<std::string>(1 << 20, '\0');
  // A fixed seed keeps the content the same on every run.
  std::mt19937 gen(7);
  for (char& ch : *block) ch = static_cast<char>(gen() & 0xFF);
  return c.Post(
      path,
      [=](size_t offset, httplib::DataSink& sink) {
        // The provider is given the count of bytes sent so far: at 0 it sends the part header, and
        // after that done is the number of content bytes already sent.
        if (offset == 0) return sink.write(head.data(), head.size());
        size_t done = offset - head.size();
        if (done >= size) {
          // The tail goes out exactly once, when the content is complete, and any later call only
          // ends the stream.
          if (done == size) sink.write(tail.data(), tail.size());
          sink.done();
          return true;
        }
        // Each 1 MiB piece is rotated by its own amount: the first by 0, the second by 4099, the
        // third by 8198 bytes. The last piece is cut to the bytes still owed.
        size_t turn = (done >> 20) * 4099 % block->size();
        std::string piece = block->substr(turn) + block->substr(0, turn);
        piece.resize(std::min(piece.size(), size - done));
        // Only content bytes are recorded, for comparison with the stored file.
        if (sent) sent->append(piece);
        return sink.write(piece.data(), piece.size());
      },
      "multipart/form-data; boundary=" + boundary);
}

class AttachmentRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts its own server; if it did not come up, the failure shows the server's
    // output.
    ASSERT_TRUE(server_.started()) << server_.output();
    c_ = server_.client();
  }
  fs::path attDir() const { return server_.dataDir() / "attachments"; }

  RunningServer server_;
  std::unique_ptr<httplib::Client> c_;
};

TEST_F(AttachmentRoutes, UploadsAreNamedAndServedByTheirType) {
  struct Case {
    const char* name;
    const char* type;
    bool multipart;
    const char* stored;
    const char* served;
  };
  // Each case gives the expected stored name and served type. Spaces and parentheses become '-', a
  // name with no usable characters falls back to its type's extension, an empty name becomes
  // "file", a GIF is stored and served as JPEG, and plain text as .bin with
  // application/octet-stream.
  const Case cases[] = {
      {"Site Photo (1).JPG", "image/jpeg", true, "Site-Photo--1-.JPG", "image/jpeg"},
      {"見積.pdf", "application/pdf", false, "pdf.pdf", "application/pdf"},
      {"", "image/png", false, "file.png", "image/png"},
      {"scan.gif", "image/gif", true, "scan.gif.jpg", "image/jpeg"},
      {"notes.txt", "text/plain", true, "notes.txt.bin", "application/octet-stream"},
  };
  // The length is given explicitly because the bytes contain a NUL that would otherwise end the
  // string early.
  const std::string content("\x89PNG\r\n\x1a\n\0binary\xff", 16);
  for (const Case& k : cases) {
    const std::string b64 = "iVBORw0KGgoAYmluYXJ5/w==";  // the same 16 bytes
    // Multipart: the name and type travel with the file part only.
    httplib::Result r =
        k.multipart ? c_->Post("/api/att",
                               httplib::MultipartFormDataItems{{"file", content, k.name, k.type}})
                    : c_->Post("/api/att",
                               std::string("{\"name\":\"") + k.name + "\",\"type\":\"" + k.type +
                                   "\",\"data\":\"data:" + k.type + ";base64," + b64 + "\"}",
                               "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << k.name << r->body;
    EXPECT_EQ(r->get_header_value("Content-Type"), kJson);
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
    // The url is "/att/" followed by the time stamp and the stored name.
    std::string url = field(r->body, "url");
    EXPECT_EQ(stampedRest(url), k.stored);
    EXPECT_EQ(field(r->body, "size"), "16");
    auto got = c_->Get(url);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, content) << k.name;
    EXPECT_EQ(got->get_header_value("Content-Type"), k.served);
    EXPECT_EQ(got->get_header_value("Cache-Control"), "public, max-age=86400");
    std::string disposition = got->get_header_value("Content-Disposition");
    if (std::string(k.served) == "application/pdf") {
      // url.substr(5) removes "/att/"; only PDFs are expected to get an inline disposition, naming
      // the stamped file.
      EXPECT_EQ(disposition, "inline; filename=\"" + url.substr(5) + "\"");
    } else {
      EXPECT_EQ(disposition, "");
    }
  }
  // Separate name and type fields win over the file part's own.
  auto r = c_->Post(
      "/api/att", httplib::MultipartFormDataItems{{"file", "x", "blob", "application/octet-stream"},
                                                  {"name", "quote.pdf", "", ""},
                                                  {"type", "application/pdf", "", ""}});
  ASSERT_TRUE(r);
  EXPECT_EQ(stampedRest(field(r->body, "url")), "quote.pdf");
  auto list = c_->Get("/api/att/list");
  // Five 16-byte uploads plus the one-byte "x" make 81 bytes.
  EXPECT_NE(list->body.find("\"bytes\":81"), std::string::npos) << list->body;
}

TEST_F(AttachmentRoutes, BadUploadsGetTheirErrors) {
  struct Case {
    std::string body;
    std::string type;
    int status;
    std::string reply;
  };
  const std::string form = "multipart/form-data; boundary=XX";
  // Cases in order: invalid base64, truncated JSON, a non-string name, a form without a file
  // field, a file field lacking a filename, a form missing its closing boundary, and a form type
  // without a boundary.
  const Case cases[] = {
      {"{\"name\":\"a.jpg\",\"data\":\"not base64!\"}", "application/json", 400,
       "{\"error\":\"bad base64\"}"},
      {"{\"name\":\"a.jpg\",\"data\":\"YWJj\"", "application/json", 400,
       "{\"error\":\"bad request\"}"},
      {"{\"name\":5,\"data\":\"YWJj\"}", "application/json", 400, "{\"error\":\"bad request\"}"},
      {"--XX\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\na.jpg\r\n--XX--\r\n", form,
       400, "{\"error\":\"missing file\"}"},
      // A file field without a file name is a plain value.
      {"--XX\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\nabc\r\n--XX--\r\n", form, 400,
       "{\"error\":\"missing file\"}"},
      {"--XX\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a\"\r\n\r\nabc", form,
       400, "{\"error\":\"bad multipart\"}"},
      {"no boundary at all", "multipart/form-data", 400, "{\"error\":\"bad multipart\"}"},
  };
  for (const Case& k : cases) {
    auto r = c_->Post("/api/att", k.body, k.type.c_str());
    ASSERT_TRUE(r) << k.body;
    EXPECT_EQ(r->status, k.status) << k.body;
    EXPECT_EQ(r->body, k.reply) << k.body;
    // A fresh client for every case, since the previous connection may have been closed.
    c_ = server_.client();  // a refused form closes its connection
  }
  // These routes accept only POST, so a GET is expected to get 405 with an empty body.
  for (const char* path : {"/api/att", "/api/att/gc", "/api/att/del"}) {
    auto r = c_->Get(path);
    EXPECT_EQ(r->status, 405) << path;
    EXPECT_EQ(r->body, "") << path;
  }
  // None of the refused uploads may leave a file behind.
  EXPECT_TRUE(fs::is_empty(attDir()));
}

TEST_F(AttachmentRoutes, LargeUploadsSpillToDiskAndStopAtTheLimit) {
  long before = peakKiB(server_.pid());
  std::string sent;
  // 64 MiB of content sent in chunks with no length, so the server cannot know the size in
  // advance.
  auto r = postStreamedFile(*c_, "/api/att", 64u << 20, &sent);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  std::string url = field(r->body, "url");
  EXPECT_EQ(stampedRest(url), "big.pdf");
  // Compared with == inside EXPECT_TRUE, so a mismatch does not print two 64 MiB strings.
  EXPECT_TRUE(readFile(attDir() / url.substr(5)) == sent);
  // About the form's in-memory budget (32 MiB), not the whole body.
  EXPECT_LT(peakKiB(server_.pid()) - before, 48 * 1024);

  c_ = server_.client();
  // One byte more than 200 MiB of content, which is expected to be refused.
  r = postStreamedFile(*c_, "/api/att", (200u << 20) + 1, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_EQ(r->body, "{\"error\":\"bad multipart\"}");
  // Only the file from the first upload remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(attDir()), fs::directory_iterator()), 1);
  // Spilled parts leave nothing behind in the data directory.
  for (const auto& e : fs::directory_iterator(server_.dataDir())) {
    EXPECT_FALSE(e.is_regular_file() && e.path().extension() == ".tmp") << e.path();
  }
}

TEST_F(AttachmentRoutes, FilesAreServedWithRangesAndConditions) {
  // Files are written directly into the folder; the data file one level up is the target of the
  // traversal cases below.
  writeFile(attDir() / "doc.pdf", "0123456789");
  writeFile(server_.dataDir() / "orbela-data.json", "{\"secret\":true}");
  auto whole = c_->Get("/att/doc.pdf");
  ASSERT_TRUE(whole);
  // The served Last-Modified value is reused as a matching date in the conditional cases.
  std::string modified = whole->get_header_value("Last-Modified");
  ASSERT_FALSE(modified.empty());
  struct Case {
    httplib::Headers headers;
    int status;
    std::string body;
    std::string contentRange;
  };
  const Case cases[] = {
      {{{"Range", "bytes=2-4"}}, 206, "234", "bytes 2-4/10"},
      {{{"Range", "bytes=7-"}}, 206, "789", "bytes 7-9/10"},
      {{{"Range", "bytes=-2"}}, 206, "89", "bytes 8-9/10"},
      {{{"Range", "bytes=8-100"}}, 206, "89", "bytes 8-9/10"},
      {{{"Range", "bytes=10-20"}}, 416, "", "bytes */10"},
      {{{"Range", "bytes=0-1,5-6"}}, 200, "0123456789", ""},
      {{{"If-Modified-Since", modified}}, 304, "", ""},
      {{{"If-Modified-Since", "Sun, 06 Nov 1994 08:49:37 GMT"}}, 200, "0123456789", ""},
      {{{"If-Unmodified-Since", "Sun, 06 Nov 1994 08:49:37 GMT"}}, 412, "", ""},
      {{{"Range", "bytes=0-1"}, {"If-Range", modified}}, 206, "01", "bytes 0-1/10"},
      {{{"Range", "bytes=0-1"}, {"If-Range", "Sun, 06 Nov 1994 08:49:37 GMT"}},
       200,
       "0123456789",
       ""},
  };
  for (const Case& k : cases) {
    auto r = c_->Get("/att/doc.pdf", k.headers);
    ASSERT_TRUE(r);
    // Each case is labelled by its first header, which is enough to tell them apart.
    std::string label = k.headers.begin()->first + ": " + k.headers.begin()->second;
    EXPECT_EQ(r->status, k.status) << label;
    EXPECT_EQ(r->body, k.body) << label;
    EXPECT_EQ(r->get_header_value("Content-Range"), k.contentRange) << label;
  }
  // Only the last element of the path is looked up, inside the folder.
  for (const char* path :
       {"/att/../orbela-data.json", "/att/%2e%2e/orbela-data.json", "/att/..%2forbela-data.json",
        "/att/..%5corbela-data.json", "/att/", "/att/.hidden", "/att/nothing.jpg"}) {
    // The hidden file exists before each request, so the 404 for "/att/.hidden" comes from its
    // leading dot and not from a missing file.
    writeFile(attDir() / ".hidden", "h");
    auto r = c_->Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body, "404 page not found") << path;
  }
  auto nested = c_->Get("/att/some/dir/doc.pdf");
  // Only the last path element counts, so the nested path serves doc.pdf.
  EXPECT_EQ(nested->body, "0123456789");
}

TEST_F(AttachmentRoutes, CollectionAndDeletionActOnSingleFiles) {
  // Writes a 5-byte file and sets its modification time that many hours back.
  auto aged = [&](const std::string& name, int hours) {
    writeFile(attDir() / name, "12345");
    fs::last_write_time(attDir() / name,
                        fs::file_time_type::clock::now() - std::chrono::hours(hours));
  };
  aged("old.jpg", 2);
  aged("kept.jpg", 2);
  aged("fresh.jpg", 0);
  // Expected: the 2-hour-old file not in keep is removed, while the kept one and the new one stay.
  auto r = c_->Post("/api/att/gc", "{\"keep\":[\"/att/kept.jpg\"]}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "{\"removed\":1,\"bytes\":5}");
  EXPECT_FALSE(fs::exists(attDir() / "old.jpg"));
  EXPECT_TRUE(fs::exists(attDir() / "kept.jpg"));
  EXPECT_TRUE(fs::exists(attDir() / "fresh.jpg"));
  // Truncated JSON, a top-level array, keep given as a string, and a non-string element must all
  // be refused.
  for (const char* bad : {"{\"keep\":", "[]", "{\"keep\":\"kept.jpg\"}", "{\"keep\":[1]}"}) {
    r = c_->Post("/api/att/gc", bad, "application/json");
    EXPECT_EQ(r->status, 400) << bad;
    EXPECT_EQ(r->body, "{\"error\":\"bad request\"}") << bad;
  }

  writeFile(server_.dataDir() / "keep.json", "{}");
  // Deletion is expected to answer 200 with an empty body in every case: by URL, by bare name, for
  // a path that leaves the folder, and for a body that is not JSON.
  for (const char* body : {"{\"url\":\"/att/kept.jpg\"}", "{\"url\":\"fresh.jpg\"}",
                           "{\"url\":\"/att/../keep.json\"}", "not json"}) {
    r = c_->Post("/api/att/del", body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << body;
    EXPECT_EQ(r->body, "") << body;
  }
  EXPECT_TRUE(fs::is_empty(attDir()));
  // The traversal attempt must not reach a file outside the attachments folder.
  EXPECT_TRUE(fs::exists(server_.dataDir() / "keep.json"));
  auto list = c_->Get("/api/att/list");
  // After the deletions the listing holds no files and counts 0 bytes.
  EXPECT_EQ(list->body, "{\"files\":[],\"bytes\":0}");
}

}  // namespace
}  // namespace orbela::testing
