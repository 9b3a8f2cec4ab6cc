/*
 * Makes the signed tokens that carry a document grant, and the key they are signed with. The key
 * lives as hex in a file of the data folder; callers hold the raw bytes and pass them in again for
 * each signature. A token is built in two steps, the grant's JSON into a Base64 body and then a
 * MAC over that body, and guest keys go through the same MAC with another input.
 */
#include "documents/document_tokens.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace talvane::documents {

namespace {

constexpr size_t kKeyBytes = crypto_auth_hmacsha256_KEYBYTES;

std::string base64url(const unsigned char* bytes, size_t size) {
  const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_encoded_len(size, variant), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, size, variant);
  // The encoded length counts the closing NUL, so the text is cut there: a MAC of 32 bytes gets a
  // buffer of 44 and ends as 43 characters.
  out.resize(out.find('\0'));
  return out;
}

std::string read_key(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string hex = text.str();
  while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
  std::string key(kKeyBytes, '\0');
  size_t length = 0;
  // A file that cannot be read leaves the text empty and fails here too, on its size.
  if (hex.size() != kKeyBytes * 2 ||
      sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex.data(), hex.size(), nullptr, &length,
                     nullptr) != 0 ||
      length != kKeyBytes)
    throw std::runtime_error("the collaboration key in " + path + " is not 64 hexadecimal digits");
  return key;
}

}  // namespace

const char* right_name(Right right) { return right == Right::Write ? "write" : "read"; }

std::string load_or_create_signing_key(const std::string& data_dir) {
  const std::string path = (std::filesystem::path(data_dir) / kSigningKeyFile).string();
  // O_EXCL lets one process make the file; another that comes later gets EEXIST and reads that
  // key, so an existing key is never overwritten.
  const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EEXIST) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    return read_key(path);
  }
  std::array<unsigned char, kKeyBytes> key{};
  randombytes_buf(key.data(), key.size());
  std::string hex(key.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  // sodium_bin2hex closes the 64 digits with a NUL, whose place the newline takes: 65 bytes are
  // written.
  hex.back() = '\n';
  const bool written = ::write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size()) && ::fsync(fd) == 0;
  ::close(fd);
  sodium_memzero(hex.data(), hex.size());
  if (!written) {
    // A half-written key must not stay, or the next start would find the file and fail on it
    // instead of making a new key.
    std::filesystem::remove(path);
    throw std::runtime_error("cannot write " + path);
  }
  std::string raw(reinterpret_cast<const char*>(key.data()), key.size());
  sodium_memzero(key.data(), key.size());
  return raw;
}

namespace {

std::string mac_of(const std::string& key, const std::string& text) {
  // The HMAC call takes no key length and reads 32 bytes, so a shorter string would be read past
  // its end.
  if (key.size() != kKeyBytes) throw std::logic_error("the document signing key has the wrong size");
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         reinterpret_cast<const unsigned char*>(key.data()));
  return base64url(mac.data(), mac.size());
}

}  // namespace

std::string sign_document_token(const std::string& key, const DocumentGrant& grant) {
  nlohmann::json payload = {{"v", 1},
                            {"sub", grant.user_id},
                            {"doc", grant.document},
                            {"right", right_name(grant.right)},
                            {"exp", grant.expires_at_ms},
                            {"iat", grant.issued_at_ms},
                            {"name", grant.name}};
  if (!grant.role.empty()) payload["role"] = grant.role;
  const std::string text = payload.dump();
  const std::string body = base64url(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return body + "." + mac_of(key, body);
}

// Nothing is stored for a guest: the same key and ids give the same text, so a claim can be
// checked by computing it again.
std::string guest_key(const std::string& key, const std::string& session_id, const std::string& guest_id) {
  // Tokens are "{base64url}.{mac}", so no token's MAC input starts with "guest\n".
  return mac_of(key, "guest\n" + session_id + "\n" + guest_id);
}

}  // namespace talvane::documents
