// Backups and restores through the real executable.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <regex>

#include "store/path_text.h"
#include "tests/host/running_server.h"
#include "tests/store/zip_fixture.h"

namespace orbela::testing {
namespace {
namespace fs = std::filesystem;

// The Content-Type expected on JSON replies from the restore route.
constexpr const char* kJson = "application/json; charset=utf-8";
// The company name is non-ASCII, so the byte-exact comparisons also cover UTF-8 text.
constexpr const char* kDoc =
    "{\"company\":{\"name\":\"ORBELA株式会社\"},\"items\":[{\"id\":\"it_1\"}]}";

// Gives the same bytes for the same seed. Each char keeps only the low bits of one 32-bit output
// of the generator.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

// Sends the backup as a multipart form. Passing another field name tests the case where the "file"
// field is missing.
httplib::Result uploadRestore(httplib::Client& c, const std::string& bytes,
                              const std::string& field = "file") {
  return c.Post("/api/restore",
                httplib::MultipartFormDataItems{{field, bytes, "backup.zip", "application/zip"}});
}

// The names are sorted, so the attachment list lines up by position with the zip entries.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BackupRoutes, BackupRestoredElsewhereGivesBackEveryByte) {
  RunningServer a;
  ASSERT_TRUE(a.started()) << a.output();
  auto ca = a.client();
  ASSERT_EQ(ca->Post("/api/save", kDoc, "application/json")->status, 200);
  // 2 << 20 is 2097152 bytes, then 300000 bytes, then an empty file, so large, medium and
  // zero-length attachments all go through the zip.
  const std::vector<std::pair<std::string, std::string>> uploads = {
      {"photo.jpg", randomBytes(2 << 20, 1)},
      {"plan.pdf", randomBytes(300000, 2)},
      {"note.bin", ""}};
  std::vector<std::string> stored;
  for (const auto& [name, bytes] : uploads) {
    auto r = ca->Post("/api/att",
                      httplib::MultipartFormDataItems{{"file", bytes, name, "application/pdf"}});
    ASSERT_EQ(r->status, 200) << r->body;
    // Takes the last name in sorted order as the name under which this upload was stored.
    stored.push_back(filesIn(a.dataDir() / "attachments").back());
  }
  auto backup = ca->Get("/api/backup");
  ASSERT_TRUE(backup);
  ASSERT_EQ(backup->status, 200);
  EXPECT_EQ(backup->get_header_value("Content-Type"), "application/zip");
  EXPECT_EQ(backup->get_header_value("Cache-Control"), "no-store");
  EXPECT_TRUE(
      std::regex_match(backup->get_header_value("Content-Disposition"),
                       std::regex("attachment; filename=\"orbela-backup-\\d{8}-\\d{6}\\.zip\"")))
      << backup->get_header_value("Content-Disposition");
  std::vector<CraftedEntry> entries = readZip(backup->body);
  // Five entries: the document, the info text, and the three attachments in sorted name order.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "orbela-data.json");
  EXPECT_EQ(entries[1].name, "backup-info.txt");
  for (size_t i = 2; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, "attachments/" + filesIn(a.dataDir() / "attachments")[i - 2]);
  }

  RunningServer b;
  ASSERT_TRUE(b.started()) << b.output();
  auto cb = b.client();
  auto r = uploadRestore(*cb, backup->body);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Type"), kJson);
  // The reply counts the three attachments and gives the size as the document's length in bytes.
  EXPECT_EQ(r->body, "{\"ok\":true,\"attachments\":3,\"size\":" +
                         std::to_string(std::string(kDoc).size()) + "}");
  EXPECT_EQ(cb->Get("/api/load")->body, kDoc);
  for (const auto& name : filesIn(a.dataDir() / "attachments")) {
    auto got = cb->Get("/att/" + name);
    ASSERT_EQ(got->status, 200) << name;
    // Compared with == inside EXPECT_TRUE, so a failure does not print the megabyte-sized bodies.
    EXPECT_TRUE(got->body == readFile(a.dataDir() / "attachments" / name)) << name;
  }
  // The uploaded copy is gone once the request has ended.
  for (const auto& name : filesIn(b.dataDir())) EXPECT_EQ(name.find("restore-"), std::string::npos);

  // Restoring again never replaces a file that is there, and still counts it.
  writeFile(b.dataDir() / "attachments" / stored[0], "changed here");
  // The second restore still reports 3 attachments but keeps the changed file, and the list then
  // shows an entry of kind "pre".
  r = uploadRestore(*cb, backup->body);
  EXPECT_NE(r->body.find("\"attachments\":3"), std::string::npos) << r->body;
  EXPECT_EQ(readFile(b.dataDir() / "attachments" / stored[0]), "changed here");
  auto list = cb->Get("/api/backup-list");
  EXPECT_NE(list->body.find("\"kind\":\"pre\""), std::string::npos) << list->body;
}

TEST(BackupRoutes, ManualBackupsAreListedAndRestoredByName) {
  RunningServer s;
  ASSERT_TRUE(s.started()) << s.output();
  auto c = s.client();
  // Before anything is saved, the download route answers 404 with plain text, while backup-save
  // answers 500 with a JSON error.
  auto none = c->Get("/api/backup");
  EXPECT_EQ(none->status, 404);
  EXPECT_EQ(none->body, "no data");
  EXPECT_EQ(none->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  auto noData = c->Post("/api/backup-save?kind=json", "", "text/plain");
  EXPECT_EQ(noData->status, 500);
  EXPECT_EQ(noData->body, "{\"error\":\"no data\"}");

  ASSERT_EQ(c->Post("/api/save", kDoc, "application/json")->status, 200);
  // The kind " JSON ", with spaces and capital letters, still gives a json backup, as the regex
  // check on group 2 confirms.
  auto json = c->Post("/api/backup-save?kind=%20JSON%20", "", "text/plain");
  ASSERT_EQ(json->status, 200) << json->body;
  // With no kind given, a full zip backup is written.
  auto zip = c->Post("/api/backup-save", "", "text/plain");
  ASSERT_EQ(zip->status, 200) << zip->body;
  // Compared decoded: a Windows folder's backslashes are escaped in the reply.
  const std::string dir = store::pathText(s.dataDir() / "backup");
  // The reply's "file" is data/backup/ followed by the name, "name" repeats it through \1, and
  // "dir" can be any text; it is checked after JSON decoding.
  const std::regex saved(
      "\\{\"ok\":true,\"file\":\"data/backup/(manual-(json|full)-\\d{8}-\\d{6}\\.(json|zip))\","
      "\"name\":\"\\1\",\"size\":\\d+,\"dir\":\"(.*)\"\\}");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(json->body, m, saved)) << json->body;
  EXPECT_EQ(m[2], "json");
  EXPECT_EQ(nlohmann::json::parse(json->body).value("dir", ""), dir);
  const std::string jsonName = m[1];
  ASSERT_TRUE(std::regex_match(zip->body, m, saved)) << zip->body;
  EXPECT_EQ(m[2], "full");
  auto list = c->Get("/api/backup-list");
  ASSERT_EQ(list->status, 200);
  EXPECT_EQ(list->body.find("{\"ok\":true,\"dir\":\""), 0u) << list->body;
  const auto listed = nlohmann::json::parse(list->body);
  EXPECT_EQ(listed.value("dir", ""), dir);
  EXPECT_TRUE(listed["files"].is_array()) << list->body;
  // An "auto" kind is listed as well, though this test never asked for one.
  for (const char* kind : {"\"kind\":\"json\"", "\"kind\":\"zip\"", "\"kind\":\"auto\""}) {
    EXPECT_NE(list->body.find(kind), std::string::npos) << kind;
  }

  ASSERT_EQ(
      c->Post("/api/save", "{\"company\":{},\"items\":[\"later\"]}", "application/json")->status,
      200);
  // Restoring the json backup by name brings back the document and reports 0 attachments.
  auto r = c->Post("/api/backup-restore", "{\"name\":\"" + jsonName + "\"}", "application/json");
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "{\"ok\":true,\"attachments\":0,\"size\":" +
                         std::to_string(std::string(kDoc).size()) + "}");
  EXPECT_EQ(c->Get("/api/load")->body, kDoc);

  // A document outside the backup folder is never restored.
  writeFile(s.dataDir() / "outside.json", "{\"company\":{},\"items\":[\"outside\"]}");
  struct Case {
    std::string body;
    std::string reply;
  };
  // Relative paths with / or \, an absolute path and an empty name all give "backup not found". A
  // non-object body or cut-off JSON gives "bad request". Every case answers 400.
  const Case cases[] = {
      {"{\"name\":\"../outside.json\"}", "{\"error\":\"backup not found\"}"},
      {"{\"name\":\"..\\\\outside.json\"}", "{\"error\":\"backup not found\"}"},
      {nlohmann::json{{"name", store::pathText(s.dataDir() / "outside.json")}}.dump(),
       "{\"error\":\"backup not found\"}"},
      {"{\"name\":\"\"}", "{\"error\":\"backup not found\"}"},
      {"[\"x.json\"]", "{\"error\":\"bad request\"}"},
      {"{\"name\":", "{\"error\":\"bad request\"}"},
  };
  for (const Case& k : cases) {
    auto bad = c->Post("/api/backup-restore", k.body, "application/json");
    EXPECT_EQ(bad->status, 400) << k.body;
    EXPECT_EQ(bad->body, k.reply) << k.body;
  }
  EXPECT_EQ(c->Get("/api/load")->body, kDoc);
  // Only POST is served on this route, so a GET gets 405.
  EXPECT_EQ(c->Get("/api/backup-restore")->status, 405);
}

TEST(BackupRoutes, UploadedRestoresRefuseWhatIsNotABackup) {
  RunningServer s;
  ASSERT_TRUE(s.started()) << s.output();
  auto c = s.client();
  ASSERT_EQ(c->Post("/api/save", kDoc, "application/json")->status, 200);
  struct Case {
    std::string label;
    std::string bytes;
    std::string reply;
  };
  // A plain JSON body is "not a zip file", a zip whose document has no items is "not a orbela
  // backup", and a zip without orbela-data.json reports that file as not found.
  const Case cases[] = {
      {"json backup", kDoc, "{\"error\":\"not a zip file\"}"},
      {"no items", craftZip({{"orbela-data.json", "{\"company\":{}}"}, {"attachments/a.jpg", "a"}}),
       "{\"error\":\"not a orbela backup\"}"},
      {"no document", craftZip({{"data.json", kDoc}}),
       "{\"error\":\"orbela-data.json not found\"}"},
  };
  for (const Case& k : cases) {
    auto r = uploadRestore(*c, k.bytes);
    ASSERT_TRUE(r) << k.label;
    EXPECT_EQ(r->status, 400) << k.label;
    EXPECT_EQ(r->body, k.reply) << k.label;
  }
  // The form carries no "file" field, so the upload is refused for lacking it.
  auto noFile = uploadRestore(*c, "x", "upload");
  EXPECT_EQ(noFile->body, "{\"error\":\"file is required\"}");
  // A JSON body that is not a multipart form gets the "upload too large or bad form" error.
  auto notForm = c->Post("/api/restore", kDoc, "application/json");
  EXPECT_EQ(notForm->status, 400);
  EXPECT_EQ(notForm->body, "{\"error\":\"upload too large or bad form\"}");
  // After every refusal, the saved document is unchanged and no attachment has been written.
  EXPECT_EQ(c->Get("/api/load")->body, kDoc);
  EXPECT_TRUE(fs::is_empty(s.dataDir() / "attachments"));
}

}  // namespace
}  // namespace orbela::testing
