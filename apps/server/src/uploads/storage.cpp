/*
 * Puts the stored files and the signing key's file side by side in the data folder and takes both
 * limits from the options.
 */
#include "uploads/storage.h"

#include <filesystem>

namespace talvane::uploads {

Storage::Storage(const Options& options)
    : files((std::filesystem::path(options.data_dir) / "storage").string()),
      signer((std::filesystem::path(options.data_dir) / "storage.key").string()),
      link_ttl_seconds(options.signed_url_ttl_seconds),
      max_upload_bytes(options.max_upload_bytes) {}

}  // namespace talvane::uploads
