/*
 * Wraps libsodium for random ids, secret tokens and text sealed under a token. A token feeds two
 * BLAKE2b hashes, an unkeyed one in token_digest and one keyed with a context in sealing_key, so
 * the digest cannot serve as the sealing key. seal_for_token writes nonce, authentication tag and
 * ciphertext as one string, and open_with_token reads the same layout back.
 */
#include "util/crypto.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace talvane {

void init_crypto() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string new_uuid() {
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // The high four bits become version 4 and, in byte 8, the top two become the variant 10: 0xff
  // turns into 0x4f here and 0xbf there.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(hex[bytes[i] >> 4]);
    out.push_back(hex[bytes[i] & 0x0f]);
  }
  return out;
}

std::string new_secret_token() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), variant);
  out.resize(out.find('\0'));
  // Wipes the raw bytes from the stack; unlike a plain memset, this call is not optimised away.
  sodium_memzero(bytes.data(), bytes.size());
  return out;
}

std::string token_digest(const std::string& token) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  // sodium_bin2hex needs room for a NUL: 65 characters for 32 bytes, cut to 64 here.
  hex.pop_back();
  return hex;
}

}  // namespace talvane

namespace talvane {

namespace {
std::array<unsigned char, crypto_secretbox_KEYBYTES> sealing_key(const std::string& token) {
  // A keyed hash under a fixed context, so the key differs from token_digest.
  static const unsigned char kContext[] = "talvane: seal for a token holder";
  std::array<unsigned char, crypto_secretbox_KEYBYTES> key{};
  // The context goes in as the hash key, without its NUL; changing it would leave text sealed
  // earlier impossible to open.
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     kContext, sizeof kContext - 1);
  return key;
}
}  // namespace

std::string seal_for_token(const std::string& token, const std::string& text) {
  auto key = sealing_key(token);
  // 24 nonce bytes, 16 tag bytes, then the text: "hello" seals to 45 bytes.
  std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // Each call needs a fresh nonce, since the same token gives the same key; it is not secret and
  // travels in front.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(text.data()),
                        text.size(), nonce, key.data());
  sodium_memzero(key.data(), key.size());
  return sealed;
}

std::optional<std::string> open_with_token(const std::string& token, const std::string& sealed) {
  // Shorter input would make the size subtraction below wrap round to a huge number.
  if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  auto key = sealing_key(token);
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  std::string text(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const int opened =
      crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, nonce, key.data());
  sodium_memzero(key.data(), key.size());
  // A wrong token and altered bytes both fail the tag check and look the same to the caller.
  if (opened != 0) return std::nullopt;
  return text;
}

}  // namespace talvane
