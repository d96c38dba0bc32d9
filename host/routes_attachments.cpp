/*
 * Stores, lists, collects, deletes and serves attachment files for the HTTP host, leaving the disk
 * work to the store's attachment functions. An upload arrives either as a multipart form, whose
 * file part is streamed into the store piece by piece, or as a JSON body carrying base64 data,
 * optionally as a data URL. Both forms end in attSave and answer with the saved URL and size.
 * Serving maps the request path back to a file through attPath and takes the reply's content type
 * from a fixed extension table.
 */
#include "host/routes_attachments.h"

#include <simdjson.h>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "host/base64.h"
#include "host/file_reply.h"
#include "host/http_util.h"
#include "host/multipart.h"
#include "host/reply.h"
#include "store/attachments.h"
#include "store/layout.h"
#include "store/path_text.h"

namespace orbela::host {
namespace layout = store::layout;
using Json = nlohmann::ordered_json;

namespace {

// Everything up to and including this mark is dropped from the JSON upload's data, so
// "data:image/png;base64,AAAA" decodes only "AAAA"; data without the mark is decoded whole.
constexpr const char* kDataUrlMark = "base64,";
// Browsers and shared caches may keep a served attachment for one day (86400 seconds).
constexpr const char* kAttCacheControl = "public, max-age=86400";
constexpr const char* kNotFoundText = "404 page not found";

// Types a browser would run as a page or a script are never served as such:
// an attachment restored from a backup must not run inside the application.
constexpr std::pair<const char*, const char*> kContentTypes[] = {
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
    {".pdf", "application/pdf"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".bmp", "image/bmp"},
    {".txt", "text/plain; charset=utf-8"},
    {".csv", "text/csv; charset=utf-8"},
    {".json", "application/json"},
    {".zip", "application/zip"},
    {".mp4", "video/mp4"},
};
// Used for any extension not in the table and for a name with no dot.
constexpr const char* kDefaultType = "application/octet-stream";

// Compact output with no indentation; invalid UTF-8, such as a file name from a non-UTF-8 disk, is
// replaced instead of throwing.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Takes the text from the last dot on, so "Scan.Final.JPG" gives ".jpg" and "README" gives an
// empty string; only ASCII letters are lowered.
std::string lowerExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  std::string ext(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

struct Upload {
  std::string name, type;
  store::ContentWriter content;
};

void replyAttSaved(Exchange& ex, const store::AttSaved& saved) {
  replyJson(ex, 200, dump(Json{{"url", saved.url}, {"size", saved.size}}));
}

// ensure() is called so the store folder exists before the form is read, because that folder is
// given as the place for parts beyond the memory limit; its result is ignored here and any failure
// surfaces as a failed read or write.
void uploadMultipart(Exchange& ex) {
  store::Store& s = ex.store();
  (void)s.ensure();
  MultipartForm form;
  FormLimits limits{layout::kMaxAttMultipartBody, layout::kMaxFormMemory, s.dir()};
  if (!readMultipartForm(ex, limits, &form)) return replyError(ex, 400, "bad multipart");
  const FormPart* file = form.file("file");
  if (!file) return replyError(ex, 400, "missing file");
  // Non-empty form fields "name" and "type" take precedence over the file part's own filename and
  // content type.
  std::string name = form.value("name");
  if (name.empty()) name = file->filename;
  std::string type = form.value("type");
  if (type.empty()) type = file->contentType;
  // A spilled part that cannot be read back is the upload's fault, a file
  // that cannot be written the host's.
  bool readFailed = false;
  // attSave calls this writer with its sink. Each piece of the file part is passed on, and the
  // copy stops once the sink refuses one. readFailed is set only when the copy failed without a
  // refusal, which separates a bad upload (400) from a failed disk write (500).
  store::ContentWriter content = [&](const store::ByteSink& sink) {
    bool sinkFailed = false;
    Status st = file->copyTo([&](std::string_view piece) {
      sinkFailed = !sink(piece);
      return !sinkFailed;
    });
    readFailed = !st && !sinkFailed;
    return st;
  };
  store::AttSaved saved;
  if (!store::attSave(s, name, content, store::attExtension(type, name), &saved)) {
    return replyError(ex, readFailed ? 400 : 500, readFailed ? "read failed" : "write failed");
  }
  replyAttSaved(ex, saved);
}

// Reads the fields of an attReq; null counts as absent, any other non-string
// value makes the request malformed.
bool stringField(simdjson::dom::object& obj, const char* key, std::string_view* out) {
  simdjson::dom::element e;
  // A missing key and an explicit null both count as success and leave *out empty.
  if (obj[key].get(e) != simdjson::SUCCESS || e.is_null()) return true;
  return e.get_string().get(*out) == simdjson::SUCCESS;
}

void uploadJson(Exchange& ex) {
  std::string body;
  bool cut = false;
  // A body over the limit is reported as cut and refused outright, never parsed in part.
  if (!ex.readBody(layout::kMaxAttJsonBody, &body, &cut) || cut) {
    return replyError(ex, 400, "bad request");
  }
  simdjson::dom::parser parser;
  // simdjson needs padding after its input, so the body is copied once. Swapping with an empty
  // string then frees the original at once, which roughly halves peak memory for a large base64
  // body.
  simdjson::padded_string padded(body);
  std::string().swap(body);
  simdjson::dom::object obj;
  // These views point into the parser's buffers and stay valid only while parser lives, which
  // covers the rest of this function.
  std::string_view name, type, data;
  if (parser.parse(padded).get(obj) != simdjson::SUCCESS || !stringField(obj, "name", &name) ||
      !stringField(obj, "type", &type) || !stringField(obj, "data", &data)) {
    return replyError(ex, 400, "bad request");
  }
  if (size_t mark = data.find(kDataUrlMark); mark != std::string_view::npos) {
    data.remove_prefix(mark + std::string_view(kDataUrlMark).size());
  }
  std::string bytes;
  if (!base64Decode(data, &bytes)) return replyError(ex, 400, "bad base64");
  store::AttSaved saved;
  // Here the bytes are already in memory, so any save failure is a 500.
  if (!store::attSave(ex.store(), name, bytes, store::attExtension(type, name), &saved)) {
    return replyError(ex, 500, "write failed");
  }
  replyAttSaved(ex, saved);
}

// A small JSON object body; false when it is cut, malformed or not an object.
bool readSmallObject(Exchange& ex, size_t limit, Json* out) {
  std::string body;
  bool cut = false;
  if (!ex.readBody(limit, &body, &cut) || cut) return false;
  *out = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  return out->is_object();
}

// Quotes the name and puts a backslash before each quote or backslash, so a"b becomes "a\"b".
std::string contentDispositionName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

}  // namespace

std::string attContentType(std::string_view name) {
  std::string ext = lowerExtension(name);
  for (const auto& [e, type] : kContentTypes) {
    if (ext == e) return type;
  }
  return kDefaultType;
}

void serveAttUpload(Exchange& ex) {
  if (isMultipartForm(ex.req)) return uploadMultipart(ex);
  uploadJson(ex);
}

void serveAttList(Exchange& ex) {
  Json files = Json::array();
  int64_t bytes = 0;
  for (const store::AttFile& f : store::attList(ex.store())) {
    files.push_back({{"name", f.name}, {"size", f.size}, {"mtime", f.mtime}});
    // The reply's "bytes" is the sum of the sizes of all listed files.
    bytes += f.size;
  }
  replyJson(ex, 200, dump(Json{{"files", std::move(files)}, {"bytes", bytes}}));
}

void serveAttGc(Exchange& ex) {
  Json req;
  if (!readSmallObject(ex, layout::kMaxAttGcBody, &req)) return replyError(ex, 400, "bad request");
  std::vector<std::string> keep;
  // An absent or null "keep" means nothing is kept by name. A non-array value, or any non-string
  // entry, rejects the whole request before attGC runs.
  if (req.contains("keep") && !req["keep"].is_null()) {
    if (!req["keep"].is_array()) return replyError(ex, 400, "bad request");
    for (const Json& k : req["keep"]) {
      if (!k.is_string()) return replyError(ex, 400, "bad request");
      keep.push_back(k.get<std::string>());
    }
  }
  store::AttGcResult r = store::attGC(ex.store(), keep, layout::kAttGcMinAgeSeconds);
  replyJson(ex, 200, dump(Json{{"removed", r.removed}, {"bytes", r.bytes}}));
}

// Always answers 200 with an empty body, whatever the body held or removed. The URL prefix is
// stripped only when present, so both a full attachment URL and a bare name reach attRemove.
void serveAttDelete(Exchange& ex) {
  Json req;
  if (readSmallObject(ex, layout::kMaxSmallJsonBody, &req) && req.contains("url") &&
      req["url"].is_string()) {
    std::string url = req["url"].get<std::string>();
    std::string_view name = url;
    if (startsWith(name, layout::kAttUrlPrefix)) {
      name.remove_prefix(std::string_view(layout::kAttUrlPrefix).size());
    }
    store::attRemove(ex.store(), name);
  }
  replyEmpty(ex, 200);
}

void serveAttFile(Exchange& ex) {
  std::string_view rest = ex.req.path;
  // Strips as many characters as kAttUrlPrefix holds. When attPath yields no path for the rest,
  // the reply is a plain-text 404.
  rest.remove_prefix(std::string_view(layout::kAttUrlPrefix).size());
  std::optional<std::filesystem::path> path = store::attPath(ex.store(), rest);
  if (!path) {
    ex.res.status = 404;
    ex.res.set_content(kNotFoundText, kTextType);
    return;
  }
  std::string name = store::pathText(path->filename());
  std::string type = attContentType(name);
  // Only PDFs get an inline disposition carrying the quoted file name, so the browser shows them
  // and offers that name on save; other types get no disposition header.
  if (lowerExtension(name) == ".pdf") {
    ex.res.set_header("Content-Disposition", "inline; filename=" + contentDispositionName(name));
  }
  ex.res.set_header("Cache-Control", kAttCacheControl);
  // nosniff keeps the browser from guessing a type other than the one taken from the table.
  ex.res.set_header("X-Content-Type-Options", "nosniff");
  serveFile(ex, *path, type);
}

}  // namespace orbela::host
