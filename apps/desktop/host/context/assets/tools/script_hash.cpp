/*
 * Hashes a script with OpenSSL's SHA-256 and wraps the Base64 digest in the quoted form that a
 * content security policy expects.
 */
#include "script_hash.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace talvane::embed {

std::string script_hash_text(std::span<const std::uint8_t> contents) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digest_len = 0;
  if (EVP_Digest(contents.data(), contents.size(), digest.data(), &digest_len, EVP_sha256(),
                 nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");

  // EVP_EncodeBlock adds a terminating zero, hence the extra byte, but leaves it out of the
  // returned count: a 32-byte digest gives 44.
  std::array<unsigned char, 4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1> base64{};
  const int written = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest_len));
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), written) + "'";
}

}  // namespace talvane::embed
