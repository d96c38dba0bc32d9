/*
 * Parses the data document's users and meta texts into account secrets and decides whether a
 * stated change to them is allowed. accountSecrets skips anything malformed instead of failing.
 * passwordMatches checks a password against either stored hash form. checkAccountChange compares
 * the stored secrets with the stated ones and accepts a difference only when the proof covers it.
 */
#include "store/accounts.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <vector>

#include "store/digest.h"

namespace orbela::store {

namespace {

using Json = nlohmann::json;

// Above what any installation sets: a forged count cannot make a check run long.
constexpr long kMaxIterations = 10000000;

std::string stringMember(const Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Rejects empty or odd-length text, and any pair that is not fully hex: for "0g", from_chars stops
// before 'g', so the end pointer check fails.
bool hexBytes(std::string_view hex, std::vector<unsigned char>* out) {
  if (hex.empty() || hex.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned v = 0;
    auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
    if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return false;
    out->push_back(static_cast<unsigned char>(v));
  }
  return true;
}

// Every byte is visited whatever the differences, so the time spent does not show where two
// equal-length values first differ. Only a length mismatch returns early.
bool sameBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
  return diff == 0;
}

bool sameText(std::string_view a, std::string_view b) {
  return sameBytes(std::vector<unsigned char>(a.begin(), a.end()),
                   std::vector<unsigned char>(b.begin(), b.end()));
}

// The users whose secrets differ, counting added and removed ones.
std::vector<std::string> changedUsers(const AccountSecrets& a, const AccountSecrets& b) {
  // Ids that are missing from b or differ there come first, then ids found only in b. The second
  // loop skips ids already in a, so no id is listed twice.
  std::vector<std::string> ids;
  for (const auto& [id, user] : a.users) {
    auto it = b.users.find(id);
    if (it == b.users.end() || !(it->second == user)) ids.push_back(id);
  }
  for (const auto& [id, user] : b.users) {
    if (!a.users.count(id)) ids.push_back(id);
  }
  return ids;
}

// Only the hash of one user who exists on both sides changed.
bool onlyHashOf(const AccountSecrets& before, const AccountSecrets& after, const std::string& id) {
  // A changed reset code, a second changed user or a changed role all rule this out, so only
  // passHash may differ.
  if (before.resetCode != after.resetCode) return false;
  std::vector<std::string> changed = changedUsers(before, after);
  if (changed.size() != 1 || changed[0] != id) return false;
  auto a = before.users.find(id);
  auto b = after.users.find(id);
  return a != before.users.end() && b != after.users.end() && a->second.role == b->second.role;
}

}  // namespace

AccountSecrets accountSecrets(std::string_view usersText, std::string_view metaText) {
  AccountSecrets s;
  Json users = Json::parse(usersText.begin(), usersText.end(), nullptr, false);
  if (users.is_array()) {
    for (const Json& u : users) {
      if (!u.is_object()) continue;
      std::string id = stringMember(u, "id");
      if (id.empty()) continue;
      s.users[id] = {stringMember(u, "passHash"), stringMember(u, "role")};
    }
  }
  Json meta = Json::parse(metaText.begin(), metaText.end(), nullptr, false);
  if (meta.is_object()) s.resetCode = stringMember(meta, "resetCode");
  return s;
}

bool passwordMatches(std::string_view password, std::string_view stored) {
  std::vector<unsigned char> want;
  // Sixty-four hex characters are the bare SHA-256 form, which decodes to 32 bytes.
  if (stored.size() == 64 && hexBytes(stored, &want)) {
    return sameBytes(sha256(password), want);
  }
  constexpr std::string_view kScheme = "pbkdf2-sha256$";
  if (stored.substr(0, kScheme.size()) != kScheme) return false;
  std::string_view rest = stored.substr(kScheme.size());
  size_t d1 = rest.find('$');
  // d2 stays npos when there is no first '$', so one check covers both separators.
  size_t d2 = d1 == std::string_view::npos ? d1 : rest.find('$', d1 + 1);
  if (d2 == std::string_view::npos) return false;
  long iterations = 0;
  auto r = std::from_chars(rest.data(), rest.data() + d1, iterations);
  // The count must use every character before the first '$' and lie in 1..kMaxIterations, so
  // "pbkdf2-sha256$0$..." fails.
  if (r.ec != std::errc() || r.ptr != rest.data() + d1 || iterations < 1 || iterations > kMaxIterations) {
    return false;
  }
  std::vector<unsigned char> salt;
  if (!hexBytes(rest.substr(d1 + 1, d2 - d1 - 1), &salt) || !hexBytes(rest.substr(d2 + 1), &want)) {
    return false;
  }
  // The derived key is as long as the stored hash, so the comparison checks every stored byte.
  std::vector<unsigned char> got(want.size());
  if (!pbkdf2Sha256(password, salt, static_cast<unsigned>(iterations), &got)) return false;
  return sameBytes(got, want);
}

Status checkAccountChange(const AccountSecrets& before, const AccountSecrets& stated,
                          const AccountProof& proof) {
  // Without a stored code the page falls back on the installation's default,
  // which every copy of the page carries: storing one reveals nothing new.
  AccountSecrets after = stated;
  if (before.resetCode.empty()) after.resetCode.clear();
  // Identical secrets need no proof. A document with no users yet accepts any change, so the first
  // accounts can be created.
  if (before == after || before.users.empty()) return Status::ok();
  if (!proof.user.empty()) {
    auto it = before.users.find(proof.user);
    if (it != before.users.end() && passwordMatches(proof.password, it->second.passHash)) {
      // An administrator's password allows any change; any other user's password allows only that
      // user's own new hash.
      if (it->second.role == "admin" || onlyHashOf(before, after, proof.user)) return Status::ok();
    }
  }
  if (!proof.resetCode.empty() && !before.resetCode.empty() &&
      sameText(proof.resetCode, before.resetCode)) {
    // The reset code allows exactly one existing user's new hash, with that user's role and every
    // other user left unchanged.
    std::vector<std::string> changed = changedUsers(before, after);
    if (changed.size() == 1 && onlyHashOf(before, after, changed[0])) return Status::ok();
  }
  return Status::forbidden("changing passwords, roles or the reset code needs the administrator's password");
}

}  // namespace orbela::store
