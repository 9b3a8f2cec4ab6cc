#pragma once
#include <cstdint>
#include <string>

#include "config/options.h"
#include "uploads/file_storage.h"
#include "uploads/url_signer.h"

namespace talvane::uploads {

// The server is its own storage: parts and files in the data folder, and
// the key that signs the links to them.
struct Storage {
  explicit Storage(const Options& options);

  FileStorage files;
  UrlSigner signer;
  int64_t link_ttl_seconds;
  int64_t max_upload_bytes;
};

// The client's parts are 5 MiB; a little more is allowed for slack.
inline constexpr int64_t kMaxPartBytes = 5 * 1024 * 1024 + 1024;
inline constexpr int kMaxPartNumber = 10000;

}  // namespace talvane::uploads
