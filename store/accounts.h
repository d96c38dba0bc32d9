// Account secrets in the data document: the users' password hashes and roles,
// and the password-reset code. Sign-in happens in the page, which needs them;
// the host only makes sure that a request which changes them proves it may.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "store/status.h"

namespace orbela::store {

// What a request brings to vouch for a change of account secrets: a user's id
// with that user's current password, or the reset code.
struct AccountProof {
  std::string user;
  std::string password;
  std::string resetCode;
};

struct AccountUser {
  std::string passHash;
  std::string role;
  bool operator==(const AccountUser&) const = default;
};

struct AccountSecrets {
  std::map<std::string, AccountUser> users;  // by id
  std::string resetCode;
  bool operator==(const AccountSecrets&) const = default;
};

// From the texts of the document's `users` and `meta` members (either may be
// empty or not what it should be: it then counts as no users, no code).
AccountSecrets accountSecrets(std::string_view usersText, std::string_view metaText);

// Whether `password` matches a stored hash: "pbkdf2-sha256$N$SALT$HASH" (hex)
// or the older bare SHA-256 hex.
bool passwordMatches(std::string_view password, std::string_view stored);

// Ok when `after` keeps the secrets of `before`, or the proof allows the
// difference: an administrator's password allows any; a user's own password
// allows a new hash for that user only; the reset code allows one user's new
// hash. A document without users has nobody to prove anything.
Status checkAccountChange(const AccountSecrets& before, const AccountSecrets& after,
                          const AccountProof& proof);

}  // namespace orbela::store
