#include "store/store.h"
#include "store/path_text.h"

#include "store/accounts.h"
#include "store/raw_json.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <future>
#include <system_error>
#include <vector>

#include "store/atomic_file.h"
#include "store/file_identity.h"
#include "store/json_check.h"
#include "store/layout.h"
#include "store/text.h"

namespace orbela::store {
namespace fs = std::filesystem;

namespace {

Status makeDirs(const fs::path& path) {
  std::error_code ec;
  const bool made = fs::create_directories(path, ec);
  if (ec) return Status::internal("mkdir " + pathText(path) + ": " + ec.message());
  // create_directories leaves the mode to the umask; folders are always 0755.
  // Only new ones: a chmod on every save changes the folder's inode, which the
  // save's directory sync then has to write out too.
  if (made) fs::permissions(path, layout::kDirPerms, ec);
  return Status::ok();
}

std::vector<std::string> dailyCopies(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) continue;
    std::string name = pathText(it->path().filename());
    if (startsWith(name, layout::kDailyPrefix) && endsWith(name, layout::kDailySuffix)) {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string dailyCopyName(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return std::string(layout::kDailyPrefix) + buf + std::string(layout::kDailySuffix);
}

Store Store::newStore(const fs::path& exeDir) {
  Store s;
  s.baseDir_ = fs::absolute(exeDir);
  s.dir_ = s.baseDir_ / layout::kDataDir;
  s.dataFile_ = s.dir_ / layout::kDataFile;
  s.bakFile_ = s.dir_ / (std::string(layout::kDataFile) + layout::kBakSuffix);
  s.bakDir_ = s.dir_ / layout::kBackupDir;
  s.attDir_ = s.dir_ / layout::kAttachmentDir;
  return s;
}

Status Store::ensure() const {
  for (const fs::path* p : {&dir_, &bakDir_, &attDir_}) {
    if (Status st = makeDirs(*p); !st) return st;
  }
  return Status::ok();
}

std::string Store::read() const {
  (void)ensure();
  std::optional<FileIdentity> unused;
  // A folder or a read error counts as no data.
  return readWithIdentity(dataFile_, layout::kReadPadding, &unused);
}

std::string Store::load(std::string* revision) {
  std::lock_guard guard(lock());
  if (revision) *revision = currentRevision();
  return read();
}

Status Store::write(std::string_view bytes) {
  // A whole write says nothing about which records changed.
  changes_.clear();
  if (bytes.size() < layout::kMinDocumentBytes) return Status::badInput("invalid json");
  // The check runs while the bytes go to disk, which takes longer; the data
  // file is only replaced once the check has passed.
  auto check = [bytes] { return isOneJsonValue(bytes); };
  std::future<bool> valid;
  try {
    valid = std::async(std::launch::async, check);
  } catch (const std::system_error&) {
    valid = std::async(std::launch::deferred, check);  // no thread to spare: check on the way
  }
  Status written = replaceDataFile(bytes, [&valid] {
    return valid.get() ? Status::ok() : Status::badInput("invalid json");
  });
  // A body that is not JSON is reported as such, also when the disk failed first.
  if (!written && valid.valid() && !valid.get()) return Status::badInput("invalid json");
  return written;
}

Status Store::replaceDataFile(std::string_view bytes, std::function<Status()> check) {
  cached_.reset();
  if (Status st = ensure(); !st) return st;
  AtomicWriteOptions options;
  options.tmpPath = withSuffix(dataFile_, layout::kTmpSuffix);
  options.keepPrevious = bakFile_;
  // A failed rename leaves the new version in the temporary file for recovery.
  options.keepTmpOnRenameFailure = true;
  options.beforeRename = std::move(check);
  if (Status st = atomicWrite(dataFile_, bytes, options); !st) return st;
  dailyBackup(bytes);
  return Status::ok();
}

namespace {
AccountSecrets secretsOfText(std::string text) {
  padForParsing(text);
  simdjson::ondemand::parser parser;
  RawMembers members;
  if (readRawMembers(parser, text, &members) != simdjson::SUCCESS) return {};
  auto member = [&](const char* name) {
    auto it = members.find(name);
    return it == members.end() ? std::string_view() : it->second;
  };
  return accountSecrets(member("users"), member("meta"));
}
}  // namespace

Status Store::checkAccountChange(std::string_view bytes, const AccountProof& proof) const {
  std::string current = read();
  if (current.empty()) return Status::ok();
  return store::checkAccountChange(secretsOfText(std::move(current)),
                                   secretsOfText(std::string(bytes)), proof);
}

Status Store::save(std::string_view bytes, std::string* revision, std::string_view ifRevision,
                   const AccountProof* proof) {
  std::lock_guard guard(lock());
  if (!ifRevision.empty() && currentRevision() != ifRevision) {
    return Status::conflict("revision changed");
  }
  if (proof) {
    if (Status allowed = checkAccountChange(bytes, *proof); !allowed) return allowed;
  }
  Status written = write(bytes);
  if (written) rememberSaved(revision);
  return written;
}

void Store::dailyBackup(std::string_view bytes) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  fs::path today = bakDir_ / dailyCopyName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  std::error_code ec;
  if (fs::exists(today, ec)) return;
  (void)writeNewFile(today, bytes);
  std::vector<std::string> names = dailyCopies(bakDir_);
  for (size_t i = 0; i + layout::kDailyCopiesKept < names.size(); ++i) {
    fs::remove(bakDir_ / names[i], ec);
  }
}

}  // namespace orbela::store
