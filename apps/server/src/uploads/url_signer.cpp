/*
 * Makes and checks keyed signatures for links that expire. The constructor fills key_ from the key
 * file, creating that file first when it is absent. sign and check both pass subject and expiry
 * through message_of and mac_of, so a signature matches when the same key saw the same two values.
 * No link is recorded anywhere, so a changed key file makes earlier links Forged from the next
 * start on.
 */
#include "uploads/url_signer.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "util/unique_fd.h"

namespace talvane::uploads {

namespace {

std::string message_of(const std::string& subject, int64_t expires) { return subject + "\n" + std::to_string(expires); }

std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac_of(const std::array<unsigned char, 32>& key,
                                                               const std::string& message) {
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         key.data());
  return mac;
}

}  // namespace

UrlSigner::UrlSigner(const std::string& key_path) {
  UniqueFd file(::open(key_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0 && errno == ENOENT) {
    randombytes_buf(key_.data(), key_.size());
    // O_EXCL: two servers starting on one folder must not write two keys.
    UniqueFd created(::open(key_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (created.get() >= 0) {
      const ssize_t written = ::write(created.get(), key_.data(), key_.size());
      // A leftover partial key would make later starts fail at the read below, so a short write or
      // failed fsync removes the file.
      if (written != static_cast<ssize_t>(key_.size()) || ::fsync(created.get()) != 0) {
        ::unlink(key_path.c_str());
        throw std::runtime_error("cannot write the storage key " + key_path);
      }
      return;
    }
    // EEXIST means another process created the file first: its key is read below over the random
    // bytes in key_, so both sign alike.
    if (errno != EEXIST) throw std::runtime_error("cannot create the storage key " + key_path + ": " + strerror(errno));
    file = UniqueFd(::open(key_path.c_str(), O_RDONLY | O_CLOEXEC));
  }
  if (file.get() < 0) throw std::runtime_error("cannot read the storage key " + key_path + ": " + strerror(errno));
  struct stat info {};
  // Any group or other permission bit refuses the key: 0640 & 077 leaves 040.
  if (::fstat(file.get(), &info) != 0 || (info.st_mode & 077) != 0)
    throw std::runtime_error("the storage key " + key_path + " must be readable by its owner only (mode 0600)");
  if (::read(file.get(), key_.data(), key_.size()) != static_cast<ssize_t>(key_.size()))
    throw std::runtime_error("the storage key " + key_path + " is not 32 bytes long");
}

std::string UrlSigner::sign(const std::string& subject, int64_t expires) const {
  const auto mac = mac_of(key_, message_of(subject, expires));
  const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_encoded_len(mac.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), mac.data(), mac.size(), variant);
  // The encoded length counts a closing NUL: 32 bytes give 43 characters plus the NUL, which must
  // not end up in the link.
  out.resize(out.find('\0'));
  return out;
}

UrlSigner::Check UrlSigner::check(const std::string& subject, const std::string& expires, const std::string& signature,
                                  int64_t now_seconds) const {
  int64_t expiry = 0;
  try {
    size_t used = 0;
    expiry = std::stoll(expires, &used);
    // stoll stops quietly at a stray character: "12x" gives 12 with used at 2 of 3, and is
    // refused.
    if (used != expires.size() || expires.empty()) return Check::Forged;
  } catch (const std::exception&) {
    return Check::Forged;
  }
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> given{};
  size_t length = 0;
  // With no end pointer given, stray trailing characters fail the decoding; shorter input leaves
  // length below 32.
  if (sodium_base642bin(given.data(), given.size(), signature.data(), signature.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      length != given.size())
    return Check::Forged;
  const auto expected = mac_of(key_, message_of(subject, expiry));
  // Compares in constant time, so the duration does not show how many bytes matched.
  if (crypto_verify_32(given.data(), expected.data()) != 0) return Check::Forged;
  // Only a genuine link is told that it has expired.
  return now_seconds >= expiry ? Check::Expired : Check::Valid;
}

}  // namespace talvane::uploads
