#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace talvane::uploads {

// Signs the storage links handed out by the API, so that a part upload or a
// download needs no bearer token: HMAC-SHA256 over what the link does and
// when it stops working, with a random key kept in the data folder.
class UrlSigner {
 public:
  // Reads the key file, or creates it (mode 0600) when it does not exist.
  explicit UrlSigner(const std::string& key_path);

  // The signature of `subject` ("part:<uploadId>:<n>") valid until `expires`
  // (Unix seconds), as URL-safe Base64.
  std::string sign(const std::string& subject, int64_t expires) const;

  enum class Check { Valid, Forged, Expired };
  Check check(const std::string& subject, const std::string& expires, const std::string& signature,
              int64_t now_seconds) const;

 private:
  std::array<unsigned char, 32> key_{};
};

}  // namespace talvane::uploads
