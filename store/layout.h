// Names and limits of the data directory, kept in one place.
#pragma once

#include <cstddef>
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

inline constexpr const char* kDailyPrefix = "orbela-";
inline constexpr const char* kDailySuffix = ".json";
inline constexpr size_t kDailyCopiesKept = 30;

// Shorter bodies cannot be a useful document ("{}" is refused).
inline constexpr size_t kMinDocumentBytes = 10;
// Largest request body read for a document: 128 MiB.
inline constexpr size_t kMaxDocumentBody = 134217728;

// Largest request body read for the auto-start switch: 1 MiB.
inline constexpr size_t kMaxAutoStartBody = 1048576;

inline constexpr std::filesystem::perms kDirPerms = std::filesystem::perms(0755);

}  // namespace orbela::store::layout
