// /api/patch through the real executable: replies, several devices at once,
// and crashes in the middle of patches.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "tests/host/running_server.h"

namespace orbela::testing {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kSeed = R"({"company":{"name":"ORBELA"},"items":[],"quotes":[{"id":"q0"}]})";

std::string dataFile(const RunningServer& server) {
  return readFile(server.dataDir() / "orbela-data.json");
}

httplib::Result postPatch(httplib::Client& client, const std::string& body) {
  return client.Post("/api/patch", body, "application/json");
}

TEST(PatchRoute, AnswersWithTheWrittenDocumentOrAnError) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto client = server.client();

  auto none = postPatch(*client, "{}");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 404);
  EXPECT_EQ(none->body, R"({"error":"no data"})");
  EXPECT_EQ(none->get_header_value("Content-Type"), kJson);
  EXPECT_EQ(none->get_header_value("Cache-Control"), "no-store");

  ASSERT_EQ(client->Post("/api/save", kSeed, "application/json")->status, 200);
  auto merged = postPatch(*client, R"({"set":{"quotes":[{"id":"q1","total":1.10}]}})");
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->status, 200);
  EXPECT_EQ(merged->get_header_value("Content-Type"), kJson);
  EXPECT_EQ(merged->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(merged->body, dataFile(server));
  EXPECT_EQ(readFile(server.dataDir() / "orbela-data.json.bak"), kSeed);
  const std::string written = merged->body;
  EXPECT_NE(written.find(R"("quotes":[{"id":"q0"},{"id":"q1","total":1.10}])"), std::string::npos);

  struct Case {
    std::string body;
    std::string reply;
  };
  const Case failures[] = {
      {"", R"({"error":"bad request"})"},
      {R"({"set":{"quotes":[{"id":"q2"})", R"({"error":"bad request"})"},
      {R"({"set":{"quotes":{}}})", R"({"error":"bad request"})"},
      {R"({"set":{"quotes":[{"id":"q2"}],"nope":[]}})", R"({"error":"bad collection: nope"})"},
      {R"({"set":{"quotes":[{"name":"no id"}]}})", R"({"error":"record without id in quotes"})"},
      {R"({"obj":{"items":[]}})", R"({"error":"bad object: items"})"},
      {R"({"set":{"company":[]}})", R"({"error":"bad collection: company"})"},
  };
  for (const Case& c : failures) {
    auto reply = postPatch(*client, c.body);
    ASSERT_TRUE(reply) << c.body;
    EXPECT_EQ(reply->status, 400) << c.body;
    EXPECT_EQ(reply->body, c.reply) << c.body;
    EXPECT_EQ(reply->get_header_value("Content-Type"), kJson);
  }
  EXPECT_EQ(dataFile(server), written);  // nothing written by any failure

  // A stored document that is not an object (written by hand; saves refuse it).
  writeFile(server.dataDir() / "orbela-data.json", "[1, 2, 3, 4, 5]");
  auto stored = postPatch(*client, "{}");
  EXPECT_EQ(stored->status, 400);
  EXPECT_EQ(stored->body, R"({"error":"bad stored json"})");

  auto get = client->Get("/api/patch");
  EXPECT_EQ(get->status, 405);
  EXPECT_EQ(get->body, "");
  EXPECT_EQ(client->Get("/api/health")->status, 200);  // still serving
}

TEST(PatchRoute, AcceptsAChunkedBody) {
  RunningServer server;
  ASSERT_TRUE(server.started());
  auto client = server.client();
  ASSERT_EQ(client->Post("/api/save", kSeed, "application/json")->status, 200);
  const std::string body = R"({"set":{"items":[{"id":"it1"}]}})";
  auto reply = client->Post(
      "/api/patch",
      [&](size_t offset, httplib::DataSink& sink) {
        sink.write(body.data() + offset, 4);  // a few bytes per chunk
        if (offset + 4 >= body.size()) sink.done();
        return true;
      },
      "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200) << reply->body;
  EXPECT_NE(reply->body.find(R"("items":[{"id":"it1"}])"), std::string::npos);
}

// What a record may hold after a crash: its confirmed value, or the value of
// the one request still in flight (std::nullopt stands for "deleted").
using Value = std::optional<std::string>;
using Expected = std::map<std::string, std::set<Value>>;

// The records of `collection` in a document, by id; fails on a repeated id.
std::map<std::string, std::string> recordsOf(const std::string& document,
                                             const std::string& collection) {
  std::map<std::string, std::string> records;
  const json doc = json::parse(document);  // throws when the file does not parse
  for (const json& record : doc.value(collection, json::array())) {
    const std::string id = record.at("id");
    EXPECT_TRUE(records.emplace(id, record.dump()).second) << "id twice: " << id;
  }
  return records;
}

void expectHolds(const std::map<std::string, std::string>& actual, const Expected& expected) {
  for (const auto& [id, allowed] : expected) {
    const auto found = actual.find(id);
    const Value value = found == actual.end() ? Value() : Value(found->second);
    EXPECT_TRUE(allowed.count(value)) << id << " holds " << value.value_or("nothing");
  }
}

// One device: new records, changes to its own records and deletions, each
// patch sent and confirmed one after the other, until `count` are done or a
// request fails.
class Device {
 public:
  Device(int number, std::string collection, uint32_t seed)
      : prefix_("d" + std::to_string(number) + "_"), collection_(std::move(collection)), random_(seed) {}

  void run(httplib::Client& client, int count) {
    for (int n = 0; n < count; ++n) {
      const std::string id = pickId();
      const bool remove = !alive_.empty() && alive_.count(id) && random_() % 4 == 0;
      const Value next = remove ? Value() : Value(json{{"id", id}, {"n", n}, {"by", prefix_}}.dump());
      std::set<Value>& allowed = expected_[id];
      if (allowed.empty()) allowed.insert(Value());  // a new id was absent so far
      allowed.insert(next);  // in flight: either value may be on disk
      const std::string body =
          remove ? json{{"del", {{collection_, {id}}}}}.dump()
                 : R"({"set":{")" + collection_ + R"(":[)" + *next + "]}}";
      auto reply = client.Post("/api/patch", body, "application/json");
      if (!reply || reply->status != 200) return;
      expected_[id] = {next};
      ++confirmed_;
      if (remove) {
        alive_.erase(id);
      } else {
        alive_.insert(id);
      }
    }
  }

  const Expected& expected() const { return expected_; }
  int confirmed() const { return confirmed_; }
  // After a restart the disk decides what an unconfirmed request did.
  void adopt(const std::map<std::string, std::string>& actual) {
    alive_.clear();
    for (auto& [id, allowed] : expected_) {
      const auto found = actual.find(id);
      allowed = {found == actual.end() ? Value() : Value(found->second)};
      if (found != actual.end()) alive_.insert(id);
    }
  }

 private:
  std::string pickId() {
    if (alive_.empty() || random_() % 2 == 0) return prefix_ + std::to_string(next_++);
    auto it = alive_.begin();
    std::advance(it, random_() % alive_.size());
    return *it;
  }

  std::string prefix_;
  std::string collection_;
  std::mt19937 random_;
  int next_ = 0;
  int confirmed_ = 0;
  std::set<std::string> alive_;
  Expected expected_;
};

// A client that names the version it mirrors gets, while the host knows the
// changes since then, only those; a restore or a restart makes the host forget
// them, and a client that does not ask never sees the new form.
TEST(PatchRoute, AnswersWithADeltaWhenAsked) {
  RunningServer server;
  ASSERT_TRUE(server.started()) << server.output();
  auto client = server.client();
  const std::string doc = R"({"company":{"name":"A"},"items":[],"chart":")" + std::string(2000, 'x') +
                          R"(","quotes":[{"id":"q0"},{"id":"q1"}]})";
  auto saved = client->Post("/api/save", doc, "application/json");
  ASSERT_EQ(saved->status, 200);
  std::string mirrored = saved->get_header_value("X-Orbela-Revision");
  auto backup = client->Post("/api/backup-save?kind=json", "", "text/plain");
  ASSERT_EQ(backup->status, 200);

  // Another device, which does not ask, deletes q0 and gets the document as always.
  auto other = postPatch(*client, R"({"del":{"quotes":["q0"]}})");
  ASSERT_EQ(other->status, 200);
  EXPECT_FALSE(other->has_header("X-Orbela-Reply-Form"));
  EXPECT_EQ(other->body, dataFile(server));

  auto patchSince = [&](const std::string& body, const std::string& since) {
    return client->Post("/api/patch", {{"X-Orbela-Since-Revision", since}}, body, "application/json");
  };
  auto delta = patchSince(R"({"set":{"quotes":[{"id":"q2"}]}})", mirrored);
  ASSERT_EQ(delta->status, 200);
  EXPECT_EQ(delta->get_header_value("X-Orbela-Reply-Form"), "delta");
  EXPECT_EQ(delta->get_header_value("Content-Type"), kJson);
  const json body = json::parse(delta->body);
  EXPECT_EQ(body["from"], mirrored);
  EXPECT_EQ(body["revision"], delta->get_header_value("X-Orbela-Revision"));
  EXPECT_EQ(body["set"], json::parse(R"({"quotes":[{"id":"q2"}]})"));
  EXPECT_EQ(body["del"], json::parse(R"({"quotes":["q0"]})"));
  EXPECT_EQ(body["obj"]["meta"], json::parse(dataFile(server))["meta"]);
  mirrored = body["revision"];

  const json restore = {{"name", json::parse(backup->body)["name"]}};
  ASSERT_EQ(client->Post("/api/backup-restore", restore.dump(), "application/json")->status, 200);
  auto afterRestore = patchSince("{}", mirrored);
  EXPECT_EQ(afterRestore->get_header_value("X-Orbela-Reply-Form"), "whole");
  EXPECT_EQ(afterRestore->body, dataFile(server));
  mirrored = afterRestore->get_header_value("X-Orbela-Revision");
  EXPECT_EQ(patchSince("{}", mirrored)->get_header_value("X-Orbela-Reply-Form"), "delta");

  server.stop();
  RunningServer again({}, server.dir());
  ASSERT_TRUE(again.started()) << again.output();
  auto restarted = again.client()->Post("/api/patch", {{"X-Orbela-Since-Revision", mirrored}}, "{}",
                                         "application/json");
  EXPECT_EQ(restarted->get_header_value("X-Orbela-Reply-Form"), "whole");
  EXPECT_EQ(restarted->body, dataFile(again));
}

TEST(PatchRoute, EightDevicesAtOnceLoseNothing) {
  RunningServer server;
  ASSERT_TRUE(server.started());
  ASSERT_EQ(server.client()->Post("/api/save", kSeed, "application/json")->status, 200);
  std::vector<Device> devices;
  for (int d = 0; d < 8; ++d) devices.emplace_back(d, d % 2 ? "quotes" : "invoices", 100 + d);
  std::vector<std::thread> threads;
  for (Device& device : devices) {
    threads.emplace_back([&] { device.run(*server.client(), 200); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const Device& device : devices) ASSERT_EQ(device.confirmed(), 200);

  const std::string document = dataFile(server);
  for (const char* collection : {"quotes", "invoices"}) {
    const auto actual = recordsOf(document, collection);
    for (size_t d = 0; d < devices.size(); ++d) {
      if ((d % 2 ? "quotes" : "invoices") != std::string(collection)) continue;
      expectHolds(actual, devices[d].expected());
    }
  }
  EXPECT_EQ(server.client()->Get("/api/load")->body, document);
}

TEST(PatchRoute, SurvivesBeingKilledWhilePatching) {
  const auto dir = makeTempDir("patch-crash");
  {
    RunningServer first({}, dir);
    ASSERT_TRUE(first.started());
    ASSERT_EQ(first.client()->Post("/api/save", kSeed, "application/json")->status, 200);
    first.kill();
  }
  std::vector<Device> devices;
  for (int d = 0; d < 3; ++d) devices.emplace_back(d, "quotes", 200 + d);
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    RunningServer server({}, dir);
    ASSERT_TRUE(server.started()) << server.output();
    const auto actual = recordsOf(dataFile(server), "quotes");
    for (Device& device : devices) {
      expectHolds(actual, device.expected());
      device.adopt(actual);
    }
    std::vector<std::thread> threads;
    for (Device& device : devices) {
      threads.emplace_back([&] {
        auto client = server.client();
        // A request the kill cuts off may never be answered nor closed (under
        // Wine the killed server's end of a connection it was just handed
        // stays open), and waiting long for it proves nothing: an unanswered
        // request counts as in flight either way.
        client->set_read_timeout(3, 0);
        device.run(*client, 1000);
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
    server.kill();
    for (std::thread& thread : threads) thread.join();
  }
  RunningServer last({}, dir);
  ASSERT_TRUE(last.started());
  const auto actual = recordsOf(dataFile(last), "quotes");
  for (const Device& device : devices) expectHolds(actual, device.expected());
  last.stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace orbela::testing
