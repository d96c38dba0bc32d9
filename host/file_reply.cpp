/*
 * Serves a file as a streamed HTTP reply. serveFile opens it through a shared reader and sets
 * Last-Modified from its whole-second modification time. It answers 412 or 304 from the
 * conditional headers, or 416 when no requested range fits. Otherwise it hands the library a
 * content provider that reads on demand. resolveRanges rewrites the library's parsed ranges in
 * place, so the library's own 206 handling sends the chosen range.
 */
#include "host/file_reply.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "host/http_util.h"
#include "store/dir_files.h"
#include "store/shared_reader.h"

namespace orbela::host {
namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 256 * 1024;
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

int monthIndex(const char* name) {
  for (int i = 0; i < 12; ++i) {
    if (std::strcmp(name, kMonths[i]) == 0) return i;
  }
  return -1;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
  // Counts years from March so that the leap day ends the year. Example: 1970-01-01 becomes year
  // 1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct OpenFile {
  store::SharedReader in;
  std::vector<char> buf;
};

enum class Precondition { kServe, kNotModified, kFailed };

Precondition checkPreconditions(const httplib::Request& req, int64_t mtime) {
  int64_t t = 0;
  // Checked first, and for every method: a file written after the given date fails the request. A
  // date that does not parse is ignored.
  std::string unmodified = req.get_header_value("If-Unmodified-Since");
  if (!unmodified.empty() && parseHttpDate(unmodified, &t) && mtime > t) {
    return Precondition::kFailed;
  }
  std::string modified = req.get_header_value("If-Modified-Since");
  bool readOnly = req.method == "GET" || req.method == "HEAD";
  // Only GET and HEAD can get 304, and only when the file is no newer than the client's copy. Both
  // sides are in whole seconds, so equal times count as unchanged.
  if (readOnly && !modified.empty() && parseHttpDate(modified, &t) && mtime <= t) {
    return Precondition::kNotModified;
  }
  return Precondition::kServe;
}

// Resolves the parsed ranges against the file's size, dropping those that
// start beyond it; false when none is left (416). An If-Range that names
// another time means the whole file.
bool resolveRanges(const httplib::Request& req, uint64_t size, int64_t mtime) {
  // The library reads req.ranges when it builds the reply, so the resolved list must replace the
  // parsed one there.
  auto& ranges = const_cast<httplib::Ranges&>(req.ranges);
  if (ranges.empty()) return true;
  std::string ifRange = req.get_header_value("If-Range");
  int64_t t = 0;
  if (!ifRange.empty() && !(parseHttpDate(ifRange, &t) && t == mtime)) {
    ranges.clear();
    return true;
  }
  httplib::Ranges resolved;
  const auto last = static_cast<ssize_t>(size) - 1;
  for (const auto& [first, second] : ranges) {
    ssize_t from = first, to = second;
    if (from < 0 && to < 0) continue;
    if (from < 0) {  // the last `to` bytes
      if (to == 0) continue;
      // A suffix range. For a 1000-byte file, "bytes=-200" gives last 999, from 999+1-200 = 800
      // and to 999. A suffix longer than the file starts at 0.
      from = std::max<ssize_t>(0, last + 1 - to);
      to = last;
    } else if (to < 0 || to > last) {
      // An open end such as "bytes=500-", or an end past the file, is cut to the last byte.
      to = last;
    }
    if (from > last) continue;
    resolved.emplace_back(from, to);
  }
  if (resolved.empty()) return false;
  // Several ranges would go out as multipart/byteranges, whose part headers
  // this HTTP library gets wrong for streamed content; the whole file is an
  // allowed answer to any Range request.
  if (resolved.size() > 1) resolved.clear();
  ranges = std::move(resolved);
  return true;
}

}  // namespace

std::string httpDate(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm g{};
  gmtime_r(&t, &g);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[g.tm_wday], g.tm_mday,
                kMonths[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
  return buf;
}

bool parseHttpDate(std::string_view text, int64_t* out) {
  std::string s(trim(text));
  char wday[16] = {0}, mon[4] = {0};
  int d = 0, y = 0, h = 0, mi = 0, sec = 0, n = 0;
  // A format counts as matched only when all seven fields are read and %n equals the length,
  // meaning the whole trimmed text was consumed.
  auto whole = [&](int fields) { return fields == 7 && static_cast<size_t>(n) == s.size(); };
  // IMF-fixdate: Sun, 06 Nov 1994 08:49:37 GMT
  bool parsed = whole(std::sscanf(s.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n",
                                  wday, &d, mon, &y, &h, &mi, &sec, &n));
  if (!parsed) {
    // RFC 850: Sunday, 06-Nov-94 08:49:37 GMT
    parsed = whole(std::sscanf(s.c_str(), "%15[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d GMT%n", wday,
                               &d, mon, &y, &h, &mi, &sec, &n));
    // Two-digit years: 94 becomes 1994 and 05 becomes 2005.
    if (parsed) y += y < 70 ? 2000 : 1900;
  }
  if (!parsed) {
    // asctime: Sun Nov  6 08:49:37 1994
    parsed = whole(std::sscanf(s.c_str(), "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", wday, mon,
                               &d, &h, &mi, &sec, &y, &n));
  }
  int m = parsed ? monthIndex(mon) : -1;
  if (m < 0 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return false;
  *out = daysFromCivil(y, m + 1, d) * 86400 + h * 3600 + mi * 60 + sec;
  return true;
}

void serveFile(Exchange& ex, const fs::path& path, const std::string& contentType) {
  auto file = std::make_shared<OpenFile>();
  bool opened = file->in.open(path);
  std::error_code ec;
  uint64_t size = fs::file_size(path, ec);
  fs::file_time_type written = fs::last_write_time(path, ec);
  if (!opened || ec) {
    ex.res.status = 404;
    ex.res.set_content("404 page not found", kTextType);
    return;
  }
  int64_t mtime = store::unixSeconds(written);
  // These headers are set before the precondition checks, so 304 and 412 replies carry them too.
  ex.res.set_header("Last-Modified", httpDate(mtime));
  ex.res.set_header("Accept-Ranges", "bytes");
  switch (checkPreconditions(ex.req, mtime)) {
    case Precondition::kFailed:
      ex.res.status = 412;
      return;
    case Precondition::kNotModified:
      ex.res.status = 304;
      return;
    case Precondition::kServe:
      break;
  }
  if (!resolveRanges(ex.req, size, mtime)) {
    ex.res.status = 416;
    ex.res.set_header("Content-Range", "bytes */" + std::to_string(size));
    return;
  }
  // An empty file ends here with an empty body, instead of a provider asked for zero bytes.
  if (size == 0) {
    ex.res.set_content("", contentType);
    return;
  }
  // The status stays unset: the library answers 206 with Content-Range when
  // ranges remain, 200 otherwise, and asks for exactly the bytes it sends.
  ex.res.set_content_provider(size, contentType,
                              [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                // The 256 KiB buffer is allocated on the first call and then
                                // reused. Each call reads at most that much at the given offset,
                                // and the library calls again for the rest; a 600 KiB length takes
                                // three calls. A failed or empty read returns false, which ends
                                // the reply.
                                if (file->buf.empty()) file->buf.resize(kChunk);
                                size_t want = std::min(length, file->buf.size());
                                int64_t got = file->in.readAt(offset, file->buf.data(), want);
                                if (got <= 0) return false;
                                return sink.write(file->buf.data(), static_cast<size_t>(got));
                              });
}

}  // namespace orbela::host
