/*
 * Answers the backup routes. It streams a fresh ZIP of the store as a download, writes a manual
 * JSON or ZIP backup into the backup folder, lists saved backups, and restores either a saved
 * backup by name or an uploaded ZIP. Both restores pass the account proof taken from the request
 * to the store. They share replyRestored, which maps a forbidden status to 403, any other failure
 * to 400, and success to the restored attachment count and size.
 */
#include "host/routes_backup.h"

#include "host/auth.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "host/config.h"
#include "host/http_util.h"
#include "host/multipart.h"
#include "host/reply.h"
#include "store/backup.h"
#include "store/layout.h"
#include "store/path_text.h"
#include "store/temp_file.h"
#include "store/time_stamp.h"

namespace orbela::host {
namespace layout = store::layout;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kZipType = "application/zip";
// A download is named this prefix plus a compact local-time stamp plus the ZIP extension.
constexpr const char* kDownloadPrefix = "orbela-backup-";
constexpr const char* kRestoreTempPrefix = "restore-";
constexpr const char* kBadForm = "upload too large or bad form";

std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Lowers ASCII letters only, so "kind" compares case-insensitively.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void replyRestored(Exchange& ex, const Status& st, const store::RestoreResult& r) {
  if (!st) return replyError(ex, st.code() == Code::kForbidden ? 403 : 400, st.message());
  replyJson(ex, 200, dump(Json{{"ok", true}, {"attachments", r.attachments}, {"size", r.size}}));
}

}  // namespace

void serveBackupDownload(Exchange& ex) {
  store::Store& s = ex.store();
  // An empty load means there is no data document yet, so nothing is archived and the reply is a
  // 404.
  if (s.load().empty()) return replyText(ex, 404, "no data");
  std::string name =
      kDownloadPrefix + store::compactStamp(store::localTime(std::time(nullptr))) + layout::kZipExt;
  ex.res.status = 200;
  ex.res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
  ex.res.set_header("Cache-Control", "no-store");
  // The archive is written straight into the reply while it is made, so
  // memory stays flat however large the attachment folder is. A failure
  // can only end the reply early.
  ex.res.set_chunked_content_provider(kZipType, [&s](size_t, httplib::DataSink& sink) {
    // The library's offset is ignored: the whole archive is written in this one call. sink.write's
    // result is handed back, so a closed connection can stop the writing.
    Status st = store::writeBackupZip(s, config::kVersion, [&sink](std::string_view piece) {
      return sink.write(piece.data(), piece.size());
    });
    // Returning false without done() leaves the chunked reply unfinished, so the client sees a
    // broken download instead of a short archive that looks complete.
    if (!st) return false;
    sink.done();
    return true;
  });
}

void serveBackupSave(Exchange& ex) {
  store::Store& s = ex.store();
  // "json" in any case, with surrounding spaces trimmed, saves JSON; any other value, including an
  // empty one, saves a ZIP.
  std::string kind = lower(trim(ex.req.get_param_value("kind")));
  store::SavedBackup saved;
  Status st = kind == "json" ? store::saveManualJSON(s, &saved)
                             : store::saveManualZip(s, config::kVersion, &saved);
  if (!st) return replyError(ex, 500, st.message());
  replyJson(ex, 200,
            dump(Json{{"ok", true},
                      {"file", saved.displayPath},
                      {"name", saved.name},
                      {"size", saved.size},
                      {"dir", store::pathText(s.bakDir())}}));
}

void serveBackupList(Exchange& ex) {
  store::Store& s = ex.store();
  Json files = Json::array();
  for (const store::BackupFile& f : store::listBackups(s, layout::kBackupListLimit)) {
    files.push_back({{"name", f.name}, {"size", f.size}, {"mtime", f.mtime}, {"kind", f.kind}});
  }
  replyJson(ex, 200,
            dump(Json{{"ok", true}, {"dir", store::pathText(s.bakDir())}, {"files", std::move(files)}}));
}

void serveBackupRestore(Exchange& ex) {
  std::string body;
  bool cut = false;
  Json req;
  // A cut or unreadable body leaves req as null, which is not an object and therefore a 400.
  if (ex.readBody(layout::kMaxSmallJsonBody, &body, &cut) && !cut) {
    req = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  }
  // A missing or null name finds no backup; any other kind of value is malformed.
  auto field = req.is_object() ? req.find("name") : req.end();
  bool hasName = req.is_object() && field != req.end() && !field->is_null();
  if (!req.is_object() || (hasName && !field->is_string())) {
    return replyError(ex, 400, "bad request");
  }
  // With no name, an empty name goes to the store, which finds no backup for it.
  std::string name = hasName ? field->get<std::string>() : std::string();
  store::RestoreResult result;
  store::AccountProof proof = presentedProof(ex.req);
  Status st = store::restoreBackupByName(ex.store(), name, &result, &proof);
  replyRestored(ex, st, result);
}

void serveRestoreUpload(Exchange& ex) {
  store::Store& s = ex.store();
  (void)s.ensure();
  MultipartForm form;
  FormLimits limits{layout::kMaxRestoreUploadBody, layout::kMaxFormMemory, s.dir()};
  if (!readMultipartForm(ex, limits, &form)) return replyError(ex, 400, kBadForm);
  const FormPart* file = form.file("file");
  if (!file) return replyError(ex, 400, "file is required");
  store::TempFile zip;
  // ensure() is checked here, unlike above, because the temporary copy must be created inside
  // s.dir().
  if (!s.ensure() ||
      !store::TempFile::create(s.dir(), kRestoreTempPrefix, layout::kZipExt, false, &zip)) {
    return replyError(ex, 500, "temp file failed");
  }
  // The copy goes away with `zip` when the request ends, whatever happens.
  Status copied = file->copyTo([&zip](std::string_view piece) { return zip.write(piece).isOk(); });
  // A failed copy of the part or a failed close of the temporary file is blamed on the upload, so
  // it gives a 400.
  if (!copied || !zip.close()) return replyError(ex, 400, "upload failed");
  store::RestoreResult result;
  store::AccountProof proof = presentedProof(ex.req);
  Status st = store::restoreZipFile(s, zip.path(), &result, &proof);
  replyRestored(ex, st, result);
}

}  // namespace orbela::host
