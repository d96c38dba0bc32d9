/*
 * Stores, finds, lists, collects and restores the files of the store's attachment folder, reducing
 * every name from outside to one path element inside it. Saving cleans the name as sent, puts a
 * local time stamp in front and creates the file exclusively, counting a number up before the
 * extension until a name is free. Restoring writes to a hidden temporary name and links it into
 * place, so an existing file is kept. Listing, statistics and collection all go through
 * regularFiles, which leaves out names beginning with a point, so a restore's unfinished temporary
 * file is never seen or deleted by them.
 */
#include "store/attachments.h"
#include "store/path_text.h"
#include "store/text.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "store/dir_files.h"
#include "store/layout.h"
#include "store/temp_file.h"
#include "store/time_stamp.h"

namespace orbela::store {
namespace fs = std::filesystem;

namespace {

// Enough for any burst of equal names within one second.
constexpr int kMaxNameTries = 1000;

// Only these ASCII bytes pass into a stored name unchanged; cleanAttName turns every other
// character into a hyphen.
bool isSafeNameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// Length of the UTF-8 character at the start of `s`; 1 for a byte that does
// not start a valid one, so that every character, and every stray byte,
// becomes one hyphen.
size_t utf8Length(std::string_view s) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = at(0);
  // The lead byte gives the length. For example, 'é' as C3 A9 gives 2, so cleanAttName skips both
  // bytes and writes one hyphen rather than two.
  size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
  // A sequence cut short by the end of the string counts as one stray byte.
  if (len == 1 || s.size() < len) return 1;
  // Narrower ranges for the second byte after E0, ED, F0 and F4 refuse overlong forms, surrogates
  // and code points above U+10FFFF; such bytes then count one at a time.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c == 0xE0) lo = 0xA0;
  if (c == 0xED) hi = 0x9F;
  if (c == 0xF0) lo = 0x90;
  if (c == 0xF4) hi = 0x8F;
  if (at(1) < lo || at(1) > hi) return 1;
  for (size_t i = 2; i < len; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 1;
  }
  return len;
}

std::string_view trimmed(std::string_view s) {
  constexpr const char* kSpace = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(kSpace);
  // A string of only white space gives an empty view.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

// The cleaned name with "-n" before its extension (n = 0: unchanged).
std::string numbered(const std::string& cleaned, std::string_view ext, int n) {
  if (n == 0) return cleaned;
  // The cut relies on `cleaned` ending with `ext`, which cleanAttName ensures. For example,
  // "scan.pdf" with ".pdf" and n = 2 gives "scan-2.pdf".
  size_t cut = cleaned.size() - ext.size();
  return cleaned.substr(0, cut) + "-" + std::to_string(n) + cleaned.substr(cut);
}

bool pathTaken(const fs::path& p) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as taken; a status error
  // counts as free.
  return fs::exists(fs::symlink_status(p, ec));
}

// Regular files of the folder that no operation ignores.
std::vector<DirFile> regularFiles(const fs::path& dir) {
  std::vector<DirFile> files = regularFilesIn(dir);
  // Removes names beginning with a point, which is how attRestore's temporary files stay out of
  // lists, statistics and collection.
  std::erase_if(files, [](const DirFile& f) { return f.name.empty() || f.name[0] == '.'; });
  return files;
}

}  // namespace

bool isConfinedElement(std::string_view element) {
  // The view has an explicit length of 4 so that the NUL is one of the refused characters; a plain
  // literal would end before it.
  return !element.empty() && element[0] != '.' &&
         element.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::string_view lastPathElement(std::string_view name) {
  size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string attExtension(std::string_view type, std::string_view nameAsSent) {
  // For example, "image/png" gives ".png" and any other image type ".jpg"; a type containing
  // "pdf", or a name ending in ".pdf" in any case, gives ".pdf".
  if (type.substr(0, 6) == "image/") {
    return type.find("png") != std::string_view::npos ? ".png" : ".jpg";
  }
  if (type.find("pdf") != std::string_view::npos) return ".pdf";
  if (endsWith(lower(nameAsSent), ".pdf")) return ".pdf";
  return ".bin";
}

std::string cleanAttName(std::string_view nameAsSent, std::string_view ext) {
  std::string_view element = lastPathElement(nameAsSent);
  std::string cleaned;
  // Unsafe characters, multi-byte ones included, each become one hyphen. For example, "Rechnung
  // März.pdf" becomes "Rechnung-M-rz.pdf".
  for (size_t i = 0; i < element.size();) {
    unsigned char c = static_cast<unsigned char>(element[i]);
    if (isSafeNameChar(c)) {
      cleaned.push_back(static_cast<char>(c));
      ++i;
    } else {
      cleaned.push_back('-');
      i += utf8Length(element.substr(i));
    }
  }
  // Leading and trailing hyphens and points are cut, so the result never begins with a point and
  // stays visible. For example, "..--x.pdf" becomes "x.pdf".
  size_t b = cleaned.find_first_not_of("-.");
  cleaned = b == std::string::npos ? std::string()
                                   : cleaned.substr(b, cleaned.find_last_not_of("-.") - b + 1);
  if (cleaned.empty()) cleaned = layout::kAttDefaultName;
  // The case is ignored, so "SCAN.PDF" with ".pdf" stays as it is, while "photo" with ".jpg"
  // becomes "photo.jpg". Either way the name ends in as many bytes as `ext` has, which numbered
  // needs.
  if (!endsWith(lower(cleaned), lower(ext))) cleaned += ext;
  return cleaned;
}

Status attSave(const Store& store, std::string_view nameAsSent, const ContentWriter& content,
               std::string_view ext, AttSaved* saved, std::time_t now) {
  if (Status st = store.ensure(); !st) return st;
  std::string cleaned = cleanAttName(nameAsSent, ext);
  std::string stamp = compactStamp(localTime(now));
  int64_t written = 0;
  // `written` starts again at zero on each call, so saved->size holds only the bytes of the
  // attempt that succeeded.
  ContentWriter counted = [&](const ByteSink& sink) {
    written = 0;
    return content([&](std::string_view piece) {
      written += static_cast<int64_t>(piece.size());
      return sink(piece);
    });
  };
  // Tries the stamp followed by "scan.pdf", then "scan-1.pdf", "scan-2.pdf" and so on, up to
  // kMaxNameTries names.
  for (int n = 0; n < kMaxNameTries; ++n) {
    std::string stored = stamp + "-" + numbered(cleaned, ext, n);
    fs::path target = store.attDir() / utf8Path(stored);
    Status st = writeNewFileFrom(target, counted);
    if (st) {
      saved->url = std::string(layout::kAttUrlPrefix) + stored;
      saved->size = written;
      return st;
    }
    // Exclusive creation failed because the name is taken: try the next one.
    if (!pathTaken(target)) return st;
  }
  return Status::internal("no free attachment name for " + cleaned);
}

Status attSave(const Store& store, std::string_view nameAsSent, std::string_view bytes,
               std::string_view ext, AttSaved* saved, std::time_t now) {
  // The whole buffer is handed to the sink as one piece.
  ContentWriter whole = [bytes](const ByteSink& sink) {
    return sink(bytes) ? Status::ok() : Status::internal("write failed");
  };
  return attSave(store, nameAsSent, whole, ext, saved, now);
}

std::optional<fs::path> attPath(const Store& store, std::string_view name) {
  std::string_view element = lastPathElement(name);
  // The check runs on the last element, so "a/../.hidden" is refused as ".hidden", while
  // "dir/x.pdf" is looked up as "x.pdf".
  if (!isConfinedElement(element)) return std::nullopt;
  fs::path path = store.attDir() / utf8Path(element);
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  // fs::status follows links. A status error, a missing file and a directory all give no path.
  if (ec || !fs::exists(st) || fs::is_directory(st)) return std::nullopt;
  return path;
}

void attRemove(const Store& store, std::string_view name) {
  if (auto path = attPath(store, name)) {
    std::error_code ec;
    fs::remove(*path, ec);
  }
}

std::vector<AttFile> attList(const Store& store) {
  (void)store.ensure();
  std::vector<AttFile> files;
  for (DirFile& e : regularFiles(store.attDir())) {
    files.push_back({std::move(e.name), e.size, e.mtime});
  }
  // Names from attSave begin with their time stamp, so for them this order is the order of saving,
  // to the second.
  std::sort(files.begin(), files.end(),
            [](const AttFile& a, const AttFile& b) { return a.name < b.name; });
  return files;
}

AttStats attStats(const Store& store) {
  AttStats stats;
  for (const AttFile& f : attList(store)) {
    ++stats.count;
    stats.bytes += f.size;
  }
  return stats;
}

AttGcResult attGC(const Store& store, const std::vector<std::string>& keep,
                  int64_t minAgeSeconds, std::time_t now) {
  AttGcResult result;
  // When the folder cannot be ensured, nothing is removed and zero counts are returned.
  if (!store.ensure()) return result;
  std::set<std::string, std::less<>> kept;
  for (const std::string& entry : keep) {
    // Each keep entry is trimmed and cut to its last element, so an attachment URL and a bare name
    // both come down to the file name; empty entries and "." are dropped.
    std::string_view element = lastPathElement(trimmed(entry));
    if (!element.empty() && element != ".") kept.emplace(element);
  }
  for (const DirFile& e : regularFiles(store.attDir())) {
    if (kept.count(e.name)) continue;
    // With minAgeSeconds = 3600, a file changed 600 seconds before `now` is kept. A value of zero
    // or below turns the age check off.
    if (minAgeSeconds > 0 && now - e.mtime < minAgeSeconds) continue;
    std::error_code ec;
    // Only files that were actually removed count toward the result.
    if (fs::remove(e.path, ec) && !ec) {
      ++result.removed;
      result.bytes += e.size;
    }
  }
  return result;
}

Status attRestore(const Store& store, std::string_view entryName, std::string_view bytes) {
  std::string_view element = lastPathElement(entryName);
  // The name is checked before the folder is ensured, so a refused name creates nothing.
  if (!isConfinedElement(element)) return Status::badInput("bad attachment name");
  if (Status st = store.ensure(); !st) return st;
  fs::path target = store.attDir() / utf8Path(element);
  if (pathTaken(target)) return Status::ok();
  // The temporary name begins with a point, so no listing, backup or
  // collection sees the file before it is whole.
  fs::path tmp = store.attDir() / utf8Path("." + std::string(element) + "." + randomName(8) + ".tmp");
  bool existed = false;
  // Whether or not the target already existed, the result counts as success; only write or link
  // errors are returned.
  return linkNewFile(target, tmp, bytes, &existed);
}

}  // namespace orbela::store
