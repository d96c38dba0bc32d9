// Full (ZIP) and JSON backups, the backup folder's listing, and restore.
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

struct BackupFile {
  std::string name;
  int64_t size = 0;
  int64_t mtime = 0;
  std::string kind;  // json, zip, auto, pre or other
};

struct BackupName {
  std::filesystem::path path;
  std::string name;
};

struct SavedBackup {
  std::string displayPath;  // "data/backup/" + name, always with '/'
  std::string name;
  int64_t size = 0;
};

struct RestoreResult {
  int64_t attachments = 0;
  int64_t size = 0;
};

// The three lines of backup-info.txt.
std::string backupInfoText(std::string_view version, const std::tm& local);

// The backup ZIP of `document` and every attachment, written front to back
// into `sink`. `version` is the program's version for the information text.
Status writeBackupZipRaw(const Store& store, std::string_view document, std::string_view version,
                         const ByteSink& sink, std::time_t now = std::time(nullptr));
// The same for the stored document ("no data" when there is none).
Status writeBackupZip(Store& store, std::string_view version, const ByteSink& sink);

// prefix + "-YYYYMMDD-HHMMSS" + ext in the backup folder, with "-1" ... "-99"
// before the extension when taken, and "-new" after that.
BackupName uniqueBackupPath(const Store& store, std::string_view prefix, std::string_view ext,
                            std::time_t now = std::time(nullptr));

Status saveManualJSON(Store& store, SavedBackup* saved, std::time_t now = std::time(nullptr));
Status saveManualZip(Store& store, std::string_view version, SavedBackup* saved,
                     std::time_t now = std::time(nullptr));

std::string backupKind(std::string_view name);
// Backup files, newest first (equal times: name descending); `limit` 0 keeps all.
std::vector<BackupFile> listBackups(const Store& store, size_t limit);
// The file of the backup folder for a name from outside.
std::optional<std::filesystem::path> backupPath(const Store& store, std::string_view name);

// True for a JSON object with the members "company" and "items".
bool isOrbelaDocument(std::string_view bytes);

// With `proof`, a restore that would change account secrets without the proof
// for it is refused before anything is written (see Store::save).
Status restoreBackupByName(Store& store, std::string_view name, RestoreResult* result,
                           const AccountProof* proof = nullptr);
Status restoreZipFile(Store& store, const std::filesystem::path& zipPath, RestoreResult* result,
                      const AccountProof* proof = nullptr);
// Replaces the document after checking it like a save does, keeping the
// current one as a pre-restore copy first.
Status restoreData(Store& store, std::string_view bytes, std::time_t now = std::time(nullptr),
                   const AccountProof* proof = nullptr);

}  // namespace orbela::store
