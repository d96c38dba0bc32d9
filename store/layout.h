// Names and limits of the data directory, kept in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace orbela::store::layout {

inline constexpr const char* kDataDir = "data";
inline constexpr const char* kDataFile = "orbela-data.json";
inline constexpr const char* kTmpSuffix = ".tmp";
inline constexpr const char* kBakSuffix = ".bak";
inline constexpr const char* kBackupDir = "backup";
inline constexpr const char* kAttachmentDir = "attachments";
inline constexpr const char* kWebViewDir = "webview";
inline constexpr const char* kLanPortFile = "lan-port.txt";
inline constexpr const char* kAutoStartFile = "autostart.txt";
// The access token, for PCs whose environment is awkward to change; the
// environment variable wins.
inline constexpr const char* kTokenFile = "token.txt";

inline constexpr const char* kDailyPrefix = "orbela-";
inline constexpr const char* kDailySuffix = ".json";
inline constexpr size_t kDailyCopiesKept = 30;

// Shorter bodies cannot be a useful document ("{}" is refused).
inline constexpr size_t kMinDocumentBytes = 10;
// Room left after the data file's bytes when it is read, so that the JSON
// parser of the patch merge can read past the end without copying them.
inline constexpr size_t kReadPadding = 64;
// Largest request body read for a document: 128 MiB.
inline constexpr size_t kMaxDocumentBody = 134217728;

// Changes kept in memory for small patch replies: at most this many merges
// and this many record ids over all of them; older ones are forgotten first.
inline constexpr size_t kDeltaKeptMerges = 200;
inline constexpr size_t kDeltaKeptIds = 200000;
// A delta is sent only when it is smaller than this share of the document;
// otherwise the whole document says the same and is simpler to adopt.
inline constexpr size_t kDeltaMaxPercent = 25;

// Attachments: a flat folder; stored names carry the upload's local time.
inline constexpr const char* kAttUrlPrefix = "/att/";
inline constexpr const char* kAttDefaultName = "file";
// Files younger than this may belong to a record whose save has not arrived yet.
inline constexpr int64_t kAttGcMinAgeSeconds = 3600;

// Backups in the backup folder and the backup ZIP.
inline constexpr const char* kManualJsonPrefix = "manual-json";
inline constexpr const char* kManualZipPrefix = "manual-full";
inline constexpr const char* kPreRestorePrefix = "pre-restore";
inline constexpr const char* kJsonExt = ".json";
inline constexpr const char* kZipExt = ".zip";
inline constexpr int kBackupNameTries = 99;
inline constexpr const char* kBackupNameLastResort = "-new";
inline constexpr size_t kBackupListLimit = 100;
inline constexpr const char* kBackupInfoEntry = "backup-info.txt";
inline constexpr const char* kZipAttachmentDir = "attachments/";
inline constexpr const char* kBackupInfoTitle = "ORBELA backup";
inline constexpr size_t kMaxRestoredDocument = 134217728;   // 128 MiB
inline constexpr size_t kMaxRestoredAttachment = 67108864;  // 64 MiB
// What one restore may write as attachments: the files of a real backup barely
// compress (photos, PDF), so more than this many times the archive's size (plus
// one attachment's worth) is a ZIP bomb, not a backup.
inline constexpr uint64_t kRestoreExpansion = 8;
inline constexpr uint64_t kRestoreSlack = 67108864;             // 64 MiB
inline constexpr size_t kMaxRestoredEntries = 50000;
// Free disk space a restore always leaves, so the data file can still be saved.
inline constexpr uint64_t kRestoreFreeMargin = 268435456;       // 256 MiB

// Request bodies, cut while reading whatever the transfer encoding.
inline constexpr size_t kMaxAttMultipartBody = 209715200;   // 200 MiB
inline constexpr size_t kMaxRestoreUploadBody = 268435456;  // 256 MiB
inline constexpr size_t kMaxFormMemory = 33554432;          // 32 MiB; the rest in temporary files
inline constexpr size_t kMaxAttJsonBody = 67108864;         // 64 MiB
inline constexpr size_t kMaxAttGcBody = 8388608;
inline constexpr size_t kMaxSmallJsonBody = 1048576;        // /api/att/del, /api/backup-restore

// Largest request body read for the auto-start switch: 1 MiB.
inline constexpr size_t kMaxAutoStartBody = 1048576;

inline constexpr std::filesystem::perms kDirPerms = std::filesystem::perms(0755);

}  // namespace orbela::store::layout
