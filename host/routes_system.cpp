/*
 * Serves the host's own routes: the single page, two status reports and a request to open a folder
 * on this PC. The health reply reads the data file's existence, size and modification time
 * straight from the filesystem and the attachment totals from the store. The info reply adds the
 * store paths, the LAN addresses and the access settings. Both replies are ordered JSON, so keys
 * keep the order in which they are written.
 */
#include "host/routes_system.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>

#include "host/autostart.h"
#include "host/compress.h"
#include "host/config.h"
#include "host/http_util.h"
#include "host/lan.h"
#include "host/page.h"
#include "host/platform.h"
#include "host/reply.h"
#include "store/attachments.h"
#include "store/path_text.h"

namespace orbela::host {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Seconds since the Unix epoch by the system clock, the same scale as dataMtime.
int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// All zero and false stand for a missing or unreadable data file.
struct DataFileFacts {
  bool exists = false;
  int64_t size = 0;
  int64_t mtime = 0;
};

DataFileFacts dataFileFacts(const fs::path& file) {
  DataFileFacts f;
  std::error_code ec;
  auto status = fs::status(file, ec);
  // A status error, a missing file or a directory returns the zeroed facts.
  if (ec || !fs::exists(status) || fs::is_directory(status)) return f;
  f.exists = true;
  // If file_size fails, it returns the all-ones value, which this cast turns into -1.
  f.size = static_cast<int64_t>(fs::file_size(file, ec));
  auto mtime = fs::last_write_time(file, ec);
  if (!ec) {
    // Converts the filesystem clock to the system clock so the time is in Unix seconds; mtime
    // stays 0 when last_write_time fails.
    auto sys = std::chrono::file_clock::to_sys(mtime);
    f.mtime = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
  }
  return f;
}

}  // namespace

void servePage(Exchange& ex) {
  const std::string& path = ex.req.path;
  // Only "/" and "/index.html" get the page; any other path that lands here gets a plain-text 404.
  if (path != "/" && path != "/index.html") {
    ex.res.status = 404;
    ex.res.set_content("404 page not found", kTextType);
    return;
  }
  ex.res.status = 200;
  // no-cache makes the browser revalidate the page on every load.
  ex.res.set_header("Cache-Control", "no-cache");
  setBody(ex, pageWithFlag(carriedPage(), config::accessToken()), kHtmlType);
}

void serveHealth(Exchange& ex) {
  DataFileFacts data = dataFileFacts(ex.store().dataFile());
  store::AttStats att = store::attStats(ex.store());
  Json j = {{"ok", true},
            {"server", true},
            {"version", config::kVersion},
            {"dataExists", data.exists},
            {"dataSize", data.size},
            {"dataMtime", data.mtime},
            {"attCount", att.count},
            {"attBytes", att.bytes},
            {"lanPort", ex.server.lanPort},
            {"time", unixNow()}};
  replyJson(ex, 200, j.dump());
}

void serveInfo(Exchange& ex) {
  store::Store& s = ex.store();
  store::AttStats att = store::attStats(s);
  Json lan = Json::array();
  // Lists one URL per local address only while the LAN listener is open, each with the listener's
  // scheme and port.
  if (ex.server.lanOpen) {
    for (const std::string& ip : localIPs()) {
      lan.push_back(std::string(config::serverScheme()) + "://" + ip + ":" +
                    std::to_string(ex.server.lanPort));
    }
  }
  Json j = {{"server", true},
            {"version", config::kVersion},
            {"hostname", platform::hostName()},
            {"dataFile", store::pathText(s.dataFile())},
            {"attDir", store::pathText(s.attDir())},
            {"bakDir", store::pathText(s.bakDir())},
            {"baseDir", store::pathText(s.baseDir())},
            {"attCount", att.count},
            {"attBytes", att.bytes},
            {"lan", lan},
            {"lanPort", ex.server.lanPort},
            {"host", ex.req.get_header_value("Host")},
            {"autostart", autoStartEnabled(s)},
            {"autoStartSupported", true},
            {"tokenRequired", !config::accessToken().empty()},
            {"tls", std::string(config::serverScheme()) == "https"}};
  // The open-access warning is added only when no access token is set.
  if (!j["tokenRequired"].get<bool>()) j["openAccess"] = config::kOpenAccessWarning;
  // Host names and paths may hold bytes that are not UTF-8; never fail on them.
  replyJson(ex, 200, j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void serveOpen(Exchange& ex) {
  store::Store& s = ex.store();
  (void)s.ensure();
  // "backup", in any case and trimmed, opens the backup folder; any other value opens the data
  // folder, which ensure() creates first. The browser is then sent back to "/".
  bool backup = equalsIgnoreCase(trim(ex.req.get_param_value("target")), "backup");
  platform::openFolder(backup ? s.bakDir() : s.dir());
  ex.res.set_redirect("/", 302);
}

}  // namespace orbela::host
