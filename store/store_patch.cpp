// Store::patch: the read-merge-write of a patch under the store lock.
#include <chrono>

#include "store/accounts.h"
#include "store/file_identity.h"
#include "store/json_check.h"
#include "store/layout.h"
#include "store/patch.h"
#include "store/revision.h"
#include "store/stamp.h"
#include "store/store.h"

namespace orbela::store {

struct Store::Cached {
  FileIdentity file;
  std::string revision;
  bool checked = true;  // known to be valid JSON (written by us, or checked whole)
  IndexedDoc doc;  // without text until a patch needs it
};

std::string Store::currentRevision() {
  const std::optional<FileIdentity> id = identityOf(dataFile_);
  if (!id) return {};
  if (cached_ && cached_->file == *id) return cached_->revision;
  // Someone else wrote the file: it gets a name of its own, not yet checked,
  // and what the merges before it changed no longer leads to it.
  changes_.clear();
  auto seen = std::make_shared<Cached>();
  seen->file = *id;
  seen->revision = newRevision();
  seen->checked = false;
  cached_ = seen;
  return seen->revision;
}

void Store::rememberSaved(std::string* revision) {
  auto saved = std::make_shared<Cached>();
  saved->revision = newRevision();
  if (revision) *revision = saved->revision;
  if (std::optional<FileIdentity> id = identityOf(dataFile_)) {
    saved->file = *id;
    changes_.restart(saved->revision);
    cached_ = std::move(saved);
  }
}

Status Store::cachedDocument(std::shared_ptr<Cached>* cached) {
  const bool same = cached_ && identityOf(dataFile_) == cached_->file;
  if (same && cached_->doc.text) {
    *cached = cached_;
    return Status::ok();
  }
  // Still the file a save wrote: valid, and known under its revision.
  const std::shared_ptr<Cached> saved = same ? cached_ : nullptr;
  cached_.reset();
  (void)ensure();
  std::optional<FileIdentity> id;
  auto bytes = std::make_shared<std::string>(readWithIdentity(dataFile_, layout::kReadPadding, &id));
  if (bytes->empty()) return Status::notFound("no data");
  const bool known = saved && id == saved->file;
  // Someone else may have written this file: it is checked whole once, so
  // that what a merge carries over unread is known to be valid.
  if (!(known && saved->checked) && !isOneJsonValue(*bytes)) {
    return Status::badInput("bad stored json");
  }
  padForParsing(*bytes);
  auto fresh = std::make_shared<Cached>();
  if (Status status = indexDocument(std::move(bytes), &fresh->doc); !status) return status;
  fresh->revision = known ? saved->revision : newRevision();
  // A file changed while it was read serves this merge but is not kept.
  if (id) {
    fresh->file = *id;
    cached_ = fresh;
  }
  *cached = std::move(fresh);
  return Status::ok();
}

namespace {
AccountSecrets secretsOf(const IndexedDoc& doc) {
  auto member = [&](const char* name) {
    auto it = doc.members.find(name);
    return it == doc.members.end() ? std::string_view() : it->second;
  };
  return accountSecrets(member("users"), member("meta"));
}
}  // namespace

Status Store::patch(const Patch& patch, PatchResult* out, std::string_view ifRevision,
                    const AccountProof* proof, std::string_view since) {
  std::lock_guard guard(lock());
  // Settled before the file is read: a stale resend learns that, whatever the file holds.
  if (!ifRevision.empty() && currentRevision() != ifRevision) {
    return Status::conflict("revision changed");
  }
  std::shared_ptr<Cached> stored;
  if (Status status = cachedDocument(&stored); !status) return status;
  const std::string stamp = formatStamp(std::chrono::system_clock::now());
  auto result = std::make_shared<Cached>();
  if (Status status = mergeIndexed(stored->doc, patch, stamp, &result->doc); !status) return status;
  if (proof) {
    if (Status allowed = store::checkAccountChange(secretsOf(stored->doc), secretsOf(result->doc), *proof);
        !allowed) {
      return allowed;
    }
  }
  // The merge only joins texts that are valid JSON, so the result needs no
  // second check.
  cached_.reset();
  if (Status status = replaceDataFile(*result->doc.text); !status) {
    changes_.clear();
    return status;
  }
  result->revision = newRevision();
  if (std::optional<FileIdentity> id = identityOf(dataFile_)) {
    result->file = *id;
    cached_ = result;
    changes_.add(stored->revision, result->revision, ChangeSet::of(patch));
  } else {
    changes_.clear();  // the next patch will not know this version
  }
  ChangeSet delta;
  if (!since.empty() && cached_ == result && changes_.since(since, &delta)) {
    auto text = std::make_shared<std::string>();
    if (deltaReply(result->doc, delta, since, result->revision, text.get())) out->delta = std::move(text);
  }
  out->merged = result->doc.text;
  out->revision = result->revision;
  out->replacedRevision = stored->revision;
  return Status::ok();
}

}  // namespace orbela::store
