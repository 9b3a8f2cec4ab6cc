#pragma once
#include <string>

namespace talvane {

// Call once before any other function here.
void init_crypto();

// A random version-4 UUID in lower case.
std::string new_uuid();

// 32 random bytes as URL-safe Base64 without padding.
std::string new_secret_token();

// The hex BLAKE2b-256 digest under which a token is stored.
std::string token_digest(const std::string& token);

}  // namespace talvane
