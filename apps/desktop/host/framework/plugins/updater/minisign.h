#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/result.h"

namespace talvane::framework {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// `encoded` is the Base64 of a minisign public-key file (comment line, key line).
Result<MinisignPublicKey> parse_minisign_public_key(const std::string& encoded);

// `encoded_signature` is the Base64 of a minisign signature file. Checks the key id,
// the signature of the data (plain "Ed" or BLAKE2b-512 prehashed "ED") and the
// signature over the trusted comment; answers the trusted comment.
Result<std::string> verify_minisign(const MinisignPublicKey& key, const std::string& encoded_signature,
                                    std::string_view data);

// A release's trusted comment names what was signed, in fields of the form name:value
// separated by blanks: `version:<version>` and `file:<package file name>` (minisign's
// own default comment already carries the file). Both must be those the manifest offers,
// or an older signed package could be passed off under a newer version.
Status check_trusted_comment(std::string_view trusted, const std::string& version, const std::string& file);

}  // namespace talvane::framework
