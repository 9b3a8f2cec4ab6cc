#pragma once
#include <optional>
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

// Seals text so that only a holder of `token` can open it: the key comes from
// the token itself (and is unrelated to its stored digest), so what is stored
// tells nothing without the token.
std::string seal_for_token(const std::string& token, const std::string& text);
// The sealed text, or nullopt when the token does not open it.
std::optional<std::string> open_with_token(const std::string& token, const std::string& sealed);

}  // namespace talvane
