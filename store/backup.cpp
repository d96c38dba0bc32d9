/*
 * Makes, lists and restores backups: single JSON copies of the document, and ZIP archives holding
 * the document, an info entry and every attachment. Manual saves choose an unused time-stamped
 * name in the backup folder and write it atomically; ZIP content streams from the attachment files
 * straight into the atomic writer. A restore by name either reads a JSON file whole or opens a
 * ZIP, checks its document and writes its attachments within a RestoreBudget. Both paths end in
 * restoreData, which copies the current document aside under a pre-restore name before saving the
 * new one. When a proof is given, the account check runs before anything is written.
 */
#include "store/backup.h"
#include "store/path_text.h"
#include "store/text.h"

#include <simdjson.h>

#include <algorithm>
#include <vector>

#include "store/attachments.h"
#include "store/dir_files.h"
#include "store/json_check.h"
#include "store/layout.h"
#include "store/raw_json.h"
#include "store/shared_reader.h"
#include "store/temp_file.h"
#include "store/time_stamp.h"
#include "store/zip_reader.h"
#include "store/zip_writer.h"

namespace orbela::store {
namespace fs = std::filesystem;

namespace {

// Size of each read when an attachment is streamed into an archive.
constexpr size_t kFileChunk = 256 * 1024;
// Prefix of the display path that SavedBackup reports.
constexpr const char* kDisplayDir = "data/backup/";

bool isBackupFileName(std::string_view name) {
  std::string l = lower(name);
  // The name is lowered first, so ".ZIP" and ".Json" match as well.
  return endsWith(l, layout::kJsonExt) || endsWith(l, layout::kZipExt);
}

// A name is free only when the file system says plainly that nothing is there.
bool nameFree(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(p, ec);
  // A status error gives a type other than not_found, so a name in doubt counts as taken, and so
  // does a dangling link.
  return st.type() == fs::file_type::not_found;
}

ContentWriter fileContent(SharedReader& in) {
  // The writer holds `in` by reference, so the reader must still be open whenever the returned
  // writer runs; writeBackupZipRaw calls it at once, inside the loop.
  return [&in](const ByteSink& sink) {
    std::vector<char> buf(kFileChunk);
    for (uint64_t offset = 0;;) {
      // A negative count is a read error and zero is the end of the file; each piece the sink
      // accepts moves the offset on by its size.
      int64_t n = in.readAt(offset, buf.data(), buf.size());
      if (n < 0) return Status::internal("read failed");
      if (n == 0) return Status::ok();
      offset += static_cast<uint64_t>(n);
      if (!sink(std::string_view(buf.data(), static_cast<size_t>(n)))) {
        return Status::internal("write failed");
      }
    }
  };
}

Status readWholeFile(const fs::path& path, std::string* out) {
  SharedReader in;
  if (!in.open(path)) return Status::internal("open " + pathText(path) + ": cannot read");
  if (!readAll(in, out)) return Status::internal("read " + pathText(path) + ": failed");
  return Status::ok();
}

SavedBackup savedAs(const BackupName& name, int64_t size) {
  // For example, a file named "x.zip" is reported with the display path "data/backup/x.zip".
  return {kDisplayDir + name.name, name.name, size};
}

struct ZipContents {
  std::optional<size_t> document;
  std::vector<size_t> attachments;
};

// Which entries a restore looks at: the document (the last of that name) and
// attachments directly below "attachments/". Everything else, links included,
// is ignored.
ZipContents restorableEntries(const ZipReader& zip) {
  ZipContents found;
  const std::string_view attDir = layout::kZipAttachmentDir;
  for (size_t i = 0; i < zip.count(); ++i) {
    ZipEntryInfo e = zip.entry(i);
    // Link entries are never restored, whatever their name.
    if (e.symlink) continue;
    if (e.name == layout::kDataFile) {
      // A later entry with the same name replaces the index, so the last one wins.
      found.document = i;
    } else if (startsWith(e.name, attDir)) {
      std::string_view rest = std::string_view(e.name).substr(attDir.size());
      // Only direct children count: "attachments/a.pdf" is taken, while "attachments/sub/a.pdf"
      // and "attachments/" itself are skipped.
      if (!rest.empty() && rest.find_first_of("/\\") == std::string_view::npos) {
        found.attachments.push_back(i);
      }
    }
  }
  return found;
}

// The limits of what one restore writes into the attachment folder, checked
// against the archive's declared sizes before anything is written and against
// the bytes actually inflated while writing. A refusal mid-way removes the
// files this restore wrote, so the current data stays as it was.
class RestoreBudget {
 public:
  RestoreBudget(const Store& store, const fs::path& zipPath) : store_(store) {
    std::error_code ec;
    uint64_t size = fs::file_size(zipPath, ec);
    // The limit is the archive size times kRestoreExpansion plus kRestoreSlack. When the size
    // cannot be read, only the slack remains.
    limit_ = (ec ? 0 : size) * layout::kRestoreExpansion + layout::kRestoreSlack;
  }

  Status plan(const ZipReader& zip, const std::vector<size_t>& attachments) {
    // The count is refused before any size is added up.
    if (attachments.size() > layout::kMaxRestoredEntries) {
      return Status::badInput("backup holds too many attachments to restore");
    }
    uint64_t declared = 0;
    for (size_t index : attachments) {
      // Entries over the per-file limit are skipped, so they write nothing.
      uint64_t size = zip.entry(index).declaredSize;
      // Entries above kMaxRestoredAttachment are left out of the sum, matching the restore loop,
      // which skips them.
      if (size <= layout::kMaxRestoredAttachment) declared += size;
    }
    // The declared total is checked against the limit first, then against the free disk space.
    if (declared > limit_) return tooLarge();
    return roomFor(declared);
  }

  Status take(uint64_t bytes) {
    // Actual bytes add up across calls against the same limit, while the disk check covers only
    // this piece plus the margin.
    written_ += bytes;
    if (written_ > limit_) return tooLarge();
    return roomFor(bytes);
  }

  // attRestore, remembering the files it added.
  bool restore(const std::string& entryName, std::string_view bytes) {
    fs::path target = store_.attDir() / utf8Path(lastPathElement(entryName));
    std::error_code ec;
    // Existence is checked before attRestore, because attRestore reports success without writing
    // when the file is already there; only new files go into added_, so undo never deletes a file
    // that was there before the restore.
    bool existed = fs::exists(target, ec);
    if (!attRestore(store_, entryName, bytes)) return false;
    if (!existed) added_.push_back(target);
    return true;
  }

  void undo() {
    std::error_code ec;
    // Removal errors are ignored; the list is cleared so a second undo does nothing.
    for (const fs::path& p : added_) fs::remove(p, ec);
    added_.clear();
  }

 private:
  static Status tooLarge() {
    return Status::badInput("backup would write more than its size allows (not restored)");
  }

  Status roomFor(uint64_t bytes) const {
    std::error_code ec;
    fs::space_info space = fs::space(store_.attDir(), ec);
    // Refuses when the free space is less than the bytes plus kRestoreFreeMargin; when the space
    // cannot be queried, the check passes.
    if (!ec && space.available < bytes + layout::kRestoreFreeMargin) {
      return Status::internal("not enough free disk space to restore this backup");
    }
    return Status::ok();
  }

  // A reference: the Store must outlive the budget.
  const Store& store_;
  uint64_t limit_ = 0;
  uint64_t written_ = 0;
  std::vector<fs::path> added_;
};

}  // namespace

std::string backupInfoText(std::string_view version, const std::tm& local) {
  return std::string(layout::kBackupInfoTitle) + "\nversion: " + std::string(version) +
         "\ncreated: " + readableStamp(local) + "\n";
}

Status writeBackupZipRaw(const Store& store, std::string_view document, std::string_view version,
                         const ByteSink& sink, std::time_t now) {
  ZipStreamWriter zip(sink);
  // Only a failed document entry aborts; the info entry's result is ignored.
  if (Status st = zip.addEntry(layout::kDataFile, document); !st) return st;
  (void)zip.addEntry(layout::kBackupInfoEntry, backupInfoText(version, localTime(now)));
  for (const AttFile& f : attList(store)) {
    // Once the archive has failed, no further files are read; finish reports the failure.
    if (zip.failed()) break;
    SharedReader in;
    if (!in.open(store.attDir() / utf8Path(f.name))) continue;  // gone since the listing
    // A file that cannot be read to its end still ends its entry; the
    // archive goes on with the next one.
    (void)zip.addEntry(layout::kZipAttachmentDir + f.name, fileContent(in));
  }
  return zip.finish();
}

Status writeBackupZip(Store& store, std::string_view version, const ByteSink& sink) {
  std::string document = store.load();
  if (document.empty()) return Status::notFound("no data");
  if (Status st = store.ensure(); !st) return st;
  return writeBackupZipRaw(store, document, version, sink);
}

BackupName uniqueBackupPath(const Store& store, std::string_view prefix, std::string_view ext,
                            std::time_t now) {
  // For example, prefix p and stamp s give "p-s.json", then "p-s-1.json", "p-s-2.json" and so on,
  // up to kBackupNameTries.
  std::string stem = std::string(prefix) + "-" + compactStamp(localTime(now));
  for (int n = 0; n <= layout::kBackupNameTries; ++n) {
    std::string name = stem + (n == 0 ? "" : "-" + std::to_string(n)) + std::string(ext);
    fs::path path = store.bakDir() / utf8Path(name);
    if (nameFree(path)) return {path, name};
  }
  // After every numbered try is taken, the last-resort name is returned without checking it.
  std::string name = stem + layout::kBackupNameLastResort + std::string(ext);
  return {store.bakDir() / utf8Path(name), name};
}

Status saveManualJSON(Store& store, SavedBackup* saved, std::time_t now) {
  if (Status st = store.ensure(); !st) return st;
  std::string document = store.load();
  if (document.empty()) return Status::internal("no data");
  BackupName name = uniqueBackupPath(store, layout::kManualJsonPrefix, layout::kJsonExt, now);
  AtomicWriteOptions options;
  // The temporary file sits beside the target, named after it with kTmpSuffix.
  options.tmpPath = withSuffix(name.path, layout::kTmpSuffix);
  if (Status st = atomicWrite(name.path, document, options); !st) return st;
  *saved = savedAs(name, static_cast<int64_t>(document.size()));
  return Status::ok();
}

Status saveManualZip(Store& store, std::string_view version, SavedBackup* saved, std::time_t now) {
  if (Status st = store.ensure(); !st) return st;
  std::string document = store.load();
  if (document.empty()) return Status::internal("no data");
  BackupName name = uniqueBackupPath(store, layout::kManualZipPrefix, layout::kZipExt, now);
  AtomicWriteOptions options;
  // The temporary name is random, not derived from the final name.
  options.tmpPath = store.bakDir() / (std::string(layout::kManualZipPrefix) + "-" + randomName(10) +
                                      layout::kTmpSuffix);
  int64_t size = 0;
  Status st = atomicWriteFrom(
      name.path,
      [&](const ByteSink& sink) {
        return writeBackupZipRaw(
            store, document, version,
            [&](std::string_view piece) {
              // `size` counts every byte passed to the atomic writer's sink, which becomes the
              // reported size of the archive.
              size += static_cast<int64_t>(piece.size());
              return sink(piece);
            },
            now);
      },
      options);
  if (!st) return st;
  *saved = savedAs(name, size);
  return Status::ok();
}

std::string backupKind(std::string_view name) {
  std::string l = lower(name);
  // Prefixes are compared against the lowered name, and the first match decides the kind.
  if (startsWith(l, layout::kManualJsonPrefix)) return "json";
  if (startsWith(l, layout::kManualZipPrefix)) return "zip";
  if (startsWith(l, layout::kDailyPrefix)) return "auto";
  if (startsWith(l, layout::kPreRestorePrefix)) return "pre";
  return "other";
}

std::vector<BackupFile> listBackups(const Store& store, size_t limit) {
  (void)store.ensure();
  std::vector<BackupFile> files;
  for (DirFile& f : regularFilesIn(store.bakDir())) {
    if (!isBackupFileName(f.name)) continue;
    std::string kind = backupKind(f.name);
    files.push_back({std::move(f.name), f.size, f.mtime, std::move(kind)});
  }
  std::sort(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) {
    // Newest first; entries with the same mtime are ordered by name, descending.
    return a.mtime != b.mtime ? a.mtime > b.mtime : a.name > b.name;
  });
  // A limit of zero keeps every entry.
  if (limit > 0 && files.size() > limit) files.resize(limit);
  return files;
}

std::optional<fs::path> backupPath(const Store& store, std::string_view name) {
  std::string_view element = lastPathElement(name);
  // Besides being confined, the name must end in the JSON or ZIP extension, so no other file in
  // the backup folder can be reached.
  if (!isConfinedElement(element) || !isBackupFileName(element)) return std::nullopt;
  fs::path path = store.bakDir() / utf8Path(element);
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return std::nullopt;
  return path;
}

bool isOrbelaDocument(std::string_view bytes) {
  if (!isOneJsonValue(bytes)) return false;
  // Only the top-level members are read: simdjson's DOM would refuse values
  // that are valid JSON (integers beyond 64 bits, lone surrogate escapes).
  thread_local simdjson::ondemand::parser parser;
  simdjson::padded_string padded(bytes);
  RawMembers members;
  if (readRawMembers(parser, padded, &members) != simdjson::SUCCESS) return false;
  // Both top-level members must be present; their values are not checked here.
  return members.contains("company") && members.contains("items");
}

Status restoreBackupByName(Store& store, std::string_view name, RestoreResult* result,
                           const AccountProof* proof) {
  std::optional<fs::path> path = backupPath(store, name);
  if (!path) return Status::badInput("backup not found");
  // backupPath admits only the JSON and ZIP extensions, so every file that is not JSON is opened
  // as a ZIP.
  if (endsWith(lower(pathText(path->filename())), layout::kJsonExt)) {
    std::string bytes;
    if (Status st = readWholeFile(*path, &bytes); !st) return st;
    *result = {0, static_cast<int64_t>(bytes.size())};
    return restoreData(store, bytes, std::time(nullptr), proof);
  }
  return restoreZipFile(store, *path, result, proof);
}

Status restoreZipFile(Store& store, const fs::path& zipPath, RestoreResult* result,
                      const AccountProof* proof) {
  ZipReader zip;
  if (Status st = ZipReader::open(zipPath, &zip); !st) return st;
  ZipContents found = restorableEntries(zip);
  std::string document;
  if (found.document) {
    // The read is capped at kMaxRestoredDocument, and any read error aborts the restore.
    if (Status st = zip.read(*found.document, layout::kMaxRestoredDocument, &document); !st) {
      return st;
    }
  }
  // A missing or empty document refuses the restore before any attachment is written.
  if (document.empty()) return Status::badInput("orbela-data.json not found");
  if (!isOrbelaDocument(document)) return Status::badInput("not a orbela backup");
  // Checked again under the lock when the document is saved; here so that a
  // refused restore writes no attachments either.
  if (proof) {
    if (Status allowed = store.checkAccountChange(document, *proof); !allowed) return allowed;
  }
  int64_t restored = 0;
  RestoreBudget budget(store, zipPath);
  // The plan is checked before the first attachment is written, so a refused archive leaves the
  // folder untouched.
  if (Status st = budget.plan(zip, found.attachments); !st) return st;
  for (size_t index : found.attachments) {
    std::string bytes;
    // An entry over the limit is skipped rather than stored cut short.
    if (!zip.read(index, layout::kMaxRestoredAttachment, &bytes)) continue;
    std::string name = zip.entry(index).name;
    // Counted as read, whatever the archive declared.
    if (Status st = budget.take(bytes.size()); !st) {
      budget.undo();
      return st;
    }
    // Files that already existed also count as restored, since restore reports success for them.
    if (budget.restore(name, bytes)) ++restored;
  }
  *result = {restored, static_cast<int64_t>(document.size())};
  return restoreData(store, document, std::time(nullptr), proof);
}

Status restoreData(Store& store, std::string_view bytes, std::time_t now,
                   const AccountProof* proof) {
  // A document shorter than kMinDocumentBytes, or anything other than exactly one JSON value, is
  // refused before any other check.
  if (bytes.size() < layout::kMinDocumentBytes || !isOneJsonValue(bytes)) {
    return Status::badInput("invalid json");
  }
  if (!isOrbelaDocument(bytes)) return Status::badInput("not a orbela backup");
  if (proof) {
    if (Status allowed = store.checkAccountChange(bytes, *proof); !allowed) return allowed;
  }
  if (Status st = store.ensure(); !st) return st;
  std::string current = store.read();
  // The current document is written under a pre-restore name first. The write's result is ignored,
  // so a failed copy does not stop the restore.
  if (!current.empty()) {
    // A second restore within the same second gets a name of its own, so the
    // document from before the first one is not lost.
    BackupName copy = uniqueBackupPath(store, layout::kPreRestorePrefix, layout::kJsonExt, now);
    (void)atomicWrite(copy.path, current);
  }
  // The proof goes to save as well, which checks the account change again.
  return store.save(bytes, nullptr, {}, proof);
}

}  // namespace orbela::store
