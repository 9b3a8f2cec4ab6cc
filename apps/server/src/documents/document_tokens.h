#pragma once
#include <cstdint>
#include <string>

namespace talvane::documents {

enum class Right { Read, Write };

const char* right_name(Right right);

// What one token lets one user do with one collaboration document, until when.
struct DocumentGrant {
  std::string user_id;
  std::string document;
  Right right = Right::Read;
  int64_t expires_at_ms = 0;
  std::string name;          // the name others see in the document's presence
  std::string role;          // "captioner" or "guest" in a caption room or chat, else empty
  int64_t issued_at_ms = 0;  // the stamp withdrawals are weighed against (rights_withdrawn.h)
};

inline constexpr const char* kSigningKeyFile = "collab-secret";

// The key shared with the collaboration server: 32 random bytes kept as hex in
// the data folder (mode 0600), made on first start. Returns the raw bytes.
std::string load_or_create_signing_key(const std::string& data_dir);

// "{payload}.{mac}": the grant as JSON and its HMAC-SHA-256 under the key,
// each in URL-safe Base64 without padding. The MAC covers the payload's text.
std::string sign_document_token(const std::string& key, const DocumentGrant& grant);

// The secret that lets a guest keep its id on a session: the HMAC of the
// session and guest ids under the key, in URL-safe Base64 without padding.
std::string guest_key(const std::string& key, const std::string& session_id, const std::string& guest_id);

}  // namespace talvane::documents
