// The attachment folder: flat, written once per file, and confined. Every
// name from outside is reduced to one path element inside the folder; files
// beginning with a point are never touched.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/atomic_file.h"
#include "store/status.h"
#include "store/store.h"

namespace orbela::store {

struct AttFile {
  std::string name;
  int64_t size = 0;
  int64_t mtime = 0;  // whole seconds since 1970 UTC
};

struct AttStats {
  int64_t count = 0;
  int64_t bytes = 0;
};

struct AttGcResult {
  int64_t removed = 0;
  int64_t bytes = 0;
};

struct AttSaved {
  std::string url;
  int64_t size = 0;
};

// Everything after the last '/' or '\'.
std::string_view lastPathElement(std::string_view name);

// True for one path element that stays inside its folder: not empty, no
// separator, not hidden (so neither "." nor ".."), no NUL that would cut the
// path short, no drive or stream colon.
bool isConfinedElement(std::string_view element);

// ".png", ".jpg", ".pdf" or ".bin" from the media type and the name as sent.
std::string attExtension(std::string_view type, std::string_view nameAsSent);

// The name as sent reduced to ASCII letters, digits, '.', '_' and '-', ending
// with `ext` (compared without letter case).
std::string cleanAttName(std::string_view nameAsSent, std::string_view ext);

// Stores new content under "YYYYMMDD-HHMMSS-" + the cleaned name. A name that
// is taken (same cleaned name in the same second) gets "-1", "-2", ... before
// its extension: an upload never replaces another file.
Status attSave(const Store& store, std::string_view nameAsSent, const ContentWriter& content,
               std::string_view ext, AttSaved* saved, std::time_t now = std::time(nullptr));
Status attSave(const Store& store, std::string_view nameAsSent, std::string_view bytes,
               std::string_view ext, AttSaved* saved, std::time_t now = std::time(nullptr));

// The file for a name from outside, when it exists and is not a directory.
std::optional<std::filesystem::path> attPath(const Store& store, std::string_view name);

// Deletes the file `attPath` finds; errors are ignored.
void attRemove(const Store& store, std::string_view name);

// Regular files, ascending by name.
std::vector<AttFile> attList(const Store& store);
AttStats attStats(const Store& store);

// Deletes every file not named in `keep` (names or attachment URLs) that is at
// least `minAgeSeconds` old.
AttGcResult attGC(const Store& store, const std::vector<std::string>& keep,
                  int64_t minAgeSeconds, std::time_t now = std::time(nullptr));

// Adds a file from a backup unless one of that name exists: an existing
// attachment is never replaced (that counts as success).
Status attRestore(const Store& store, std::string_view entryName, std::string_view bytes);

}  // namespace orbela::store
