/*
 * Both hashes through OpenSSL's one-shot calls.
 */
#include "store/digest.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace orbela::store {

std::vector<unsigned char> sha256(std::string_view bytes) {
  // Always 32 bytes.
  std::vector<unsigned char> out(SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
  return out;
}

bool pbkdf2Sha256(std::string_view password, const std::vector<unsigned char>& salt,
                  unsigned iterations, std::vector<unsigned char>* out) {
  // The derived key's length is out->size(), so the caller sizes `out` first. Sizes and the count
  // are cast to int. The call returns 1 on success.
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                           static_cast<int>(salt.size()), static_cast<int>(iterations),
                           EVP_sha256(), static_cast<int>(out->size()), out->data()) == 1;
}

}  // namespace orbela::store
