/*
 * Both hashes through the Windows CNG provider. A provider is opened and closed on each call.
 */
#include "store/digest.h"

#include <windows.h>
#include <bcrypt.h>

namespace orbela::store {

namespace {
constexpr ULONG kSha256Length = 32;
}

std::vector<unsigned char> sha256(std::string_view bytes) {
  std::vector<unsigned char> out(kSha256Length);
  BCRYPT_ALG_HANDLE alg = nullptr;
  // When the provider cannot be opened, the result is empty instead of 32 bytes.
  if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return {};
  // The API takes non-const input pointers, hence the const_cast.
  BCryptHash(alg, nullptr, 0, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
             static_cast<ULONG>(bytes.size()), out.data(), kSha256Length);
  BCryptCloseAlgorithmProvider(alg, 0);
  return out;
}

bool pbkdf2Sha256(std::string_view password, const std::vector<unsigned char>& salt,
                  unsigned iterations, std::vector<unsigned char>* out) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  // The HMAC flag lets this provider serve as PBKDF2's pseudo-random function.
  if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr,
                                  BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0) {
    return false;
  }
  // The key length is out->size(), so `out` must be sized by the caller.
  NTSTATUS st = BCryptDeriveKeyPBKDF2(
      alg, reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())),
      static_cast<ULONG>(password.size()), const_cast<PUCHAR>(salt.data()),
      static_cast<ULONG>(salt.size()), iterations, out->data(), static_cast<ULONG>(out->size()), 0);
  BCryptCloseAlgorithmProvider(alg, 0);
  // Zero is the success status.
  return st == 0;
}

}  // namespace orbela::store
