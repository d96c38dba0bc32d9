// The data directory beside the executable and the one data document in it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "store/delta.h"
#include "store/status.h"

namespace orbela::store {

struct Patch;
struct IndexedDoc;
struct AccountProof;

class Store {
 public:
  // Computes every path from the executable directory; touches no file.
  static Store newStore(const std::filesystem::path& exeDir);

  // Creates the data, backup and attachment folders with their parents.
  Status ensure() const;
  // The data file's content; empty when it is missing or unreadable. No lock.
  std::string read() const;
  // `read` under the store lock; `revision`, when given, gets the name of the
  // version read (a new one for a file this store did not write or see).
  std::string load(std::string* revision = nullptr);
  // Validating, safe replacement of the data file. No lock: callers hold it.
  Status write(std::string_view bytes);
  // `write` under the store lock; `revision`, when given, gets the name of
  // the version written. With `ifRevision`, only when that is the name of the
  // stored version (a conflict otherwise, nothing written). With `proof`, a save
  // that changes account secrets (accounts.h) without the proof for it is refused.
  Status save(std::string_view bytes, std::string* revision = nullptr,
              std::string_view ifRevision = {}, const AccountProof* proof = nullptr);

  struct PatchResult {
    std::shared_ptr<const std::string> merged;  // the bytes written
    std::string revision;                       // of the version written
    std::string replacedRevision;               // of the version merged into
    // With `since`: the delta reply from that version (delta.h); null when the
    // changes since it are not known and the whole document must go back.
    std::shared_ptr<const std::string> delta;
  };
  // Merges a patch into the data file and stamps it, holding the store lock
  // from the read to the end of the write. With `ifRevision`, only into the
  // version of that name (a conflict otherwise, nothing written).
  // Whether replacing the stored document by `bytes` keeps the account
  // secrets or `proof` allows the change. No lock.
  Status checkAccountChange(std::string_view bytes, const AccountProof& proof) const;

  // With `proof`, as for save. With `since`, the version the client mirrors,
  // for a delta reply.
  Status patch(const Patch& patch, PatchResult* result, std::string_view ifRevision = {},
               const AccountProof* proof = nullptr, std::string_view since = {});

  // Serialises every read-modify-write of the data file.
  std::mutex& lock() { return *lock_; }

  const std::filesystem::path& baseDir() const { return baseDir_; }
  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& dataFile() const { return dataFile_; }
  const std::filesystem::path& bakFile() const { return bakFile_; }
  const std::filesystem::path& bakDir() const { return bakDir_; }
  const std::filesystem::path& attDir() const { return attDir_; }

 private:
  void dailyBackup(std::string_view bytes);
  // Replaces the data file with bytes that are valid or that `check`, run
  // once they are on disk and before the rename, finds valid.
  Status replaceDataFile(std::string_view bytes, std::function<Status()> check = {});

  // The last version this store wrote, with the identity of the file it went
  // to and a revision name unique to it; after a patch also its text,
  // indexed. While the data file is still that file, the next patch needs
  // neither to read nor to check it again, and a client that names the
  // revision it last saw learns whether anyone wrote in between.
  struct Cached;
  Status cachedDocument(std::shared_ptr<Cached>* cached);
  // After a save: the data file now holds a version known valid, under a new
  // revision name given to `revision` when asked.
  void rememberSaved(std::string* revision);
  // The name of the version the data file holds now; one is made up for a
  // file this store has not seen (missing file: empty).
  std::string currentRevision();
  std::shared_ptr<Cached> cached_;
  // What the merges since the last whole write changed, version by version.
  ChangeLog changes_;

  std::filesystem::path baseDir_, dir_, dataFile_, bakFile_, bakDir_, attDir_;
  std::unique_ptr<std::mutex> lock_ = std::make_unique<std::mutex>();
};

// Name of the daily copy for a local date, e.g. "orbela-2025-03-07.json".
std::string dailyCopyName(int year, int month, int day);

}  // namespace orbela::store
