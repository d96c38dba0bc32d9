// The two hashes the account check needs, from the system's own cryptography
// (OpenSSL on Linux, CNG on Windows).
#pragma once

#include <string_view>
#include <vector>

namespace orbela::store {

std::vector<unsigned char> sha256(std::string_view bytes);
// PBKDF2 with HMAC-SHA-256; false when the library refused.
bool pbkdf2Sha256(std::string_view password, const std::vector<unsigned char>& salt,
                  unsigned iterations, std::vector<unsigned char>* out);

}  // namespace orbela::store
