/*
 * Reads minisign key and signature files and checks a download against them with libsodium. A key
 * is parsed once into its id and key bytes; verify_minisign then checks format, key id, data
 * signature and comment signature in that order, and returns the trusted comment once all have
 * passed. That comment is what check_trusted_comment should be given, since its text means nothing
 * until it has been verified.
 */
#include "framework/plugins/updater/minisign.h"

#include <sodium.h>

#include <optional>
#include <vector>

#include "framework/core/base64.h"

namespace talvane::framework {
namespace {

constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// Accepts both line endings, and a final newline adds no empty line, so the line counts checked
// below are those of real lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool sodium_ready() {
  // sodium_init answers 0 the first time and 1 if already done, and both count as ready. The
  // static runs it once, even with several threads.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(const std::string& encoded) {
  auto file = base64_decode(encoded);
  if (!file) return error("The update key is not valid Base64");
  auto lines = lines_of(*file);
  if (lines.size() < 2 || lines[0].rfind("untrusted comment:", 0) != 0)
    return error("The update key is not a minisign public key");
  auto raw = base64_decode(lines[1]);
  // The 42 bytes are 2 of algorithm, 8 of key id and 32 of key, which gives the offsets 2 and 10
  // used below.
  if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0)
    return error("The update key is not a minisign public key");
  MinisignPublicKey key;
  std::copy(raw->begin() + 2, raw->begin() + 10, key.key_id.begin());
  std::copy(raw->begin() + 10, raw->end(), key.key.begin());
  return key;
}

Result<std::string> verify_minisign(const MinisignPublicKey& key, const std::string& encoded_signature,
                                    std::string_view data) {
  if (!sodium_ready()) return error("The signature check could not start");
  auto file = base64_decode(encoded_signature);
  if (!file) return error("The update's signature is not valid Base64");
  auto lines = lines_of(*file);
  // The four lines are an untrusted comment, the signature, the trusted comment and the signature
  // over that comment.
  if (lines.size() < 4 || lines[0].rfind("untrusted comment:", 0) != 0 || lines[2].rfind(kTrustedPrefix, 0) != 0)
    return error("The update's signature is malformed");
  auto signature = base64_decode(lines[1]);
  auto global = base64_decode(lines[3]);
  // The 74 bytes are 2 of algorithm, 8 of key id and 64 of signature. The last line holds a bare
  // 64-byte signature.
  if (!signature || signature->size() != 74 || !global || global->size() != crypto_sign_BYTES)
    return error("The update's signature is malformed");
  std::string algorithm = signature->substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") return error("The update's signature uses an unknown algorithm");
  // The id is merely a label, compared first for a clearer message; the signature check below is
  // what proves the key.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), reinterpret_cast<const std::uint8_t*>(signature->data() + 2)))
    return error("The update was signed with another key");
  const auto* sig = reinterpret_cast<const unsigned char*>(signature->data() + 10);

  int verified;
  if (algorithm == "ED") {
    // The full 64 bytes are needed, because minisign signs a BLAKE2b hash of that length.
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
                       0);
    verified = crypto_sign_verify_detached(sig, digest, sizeof digest, key.key.data());
  } else {
    verified = crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                           key.key.data());
  }
  if (verified != 0) return error("The update's signature does not match the download");

  // The trusted comment is signed together with the signature it travels with.
  std::string trusted = lines[2].substr(kTrustedPrefix.size());
  // Joins the 64 raw signature bytes, without algorithm and key id, to the comment without its
  // prefix. A comment moved over from another signature therefore fails.
  std::string signed_comment = signature->substr(10, 64) + trusted;
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()), signed_comment.size(),
                                  key.key.data()) != 0)
    return error("The update's trusted comment signature does not match");
  return trusted;
}

Status check_trusted_comment(std::string_view trusted, const std::string& version, const std::string& file) {
  std::optional<std::string_view> signed_version, signed_file;
  // Cuts one field off the front per turn. "version:0.2.0", a tab and "file:a.sh" yield 0.2.0 and
  // a.sh; fields with other names are skipped, and a repeated field keeps its last value.
  while (!trusted.empty()) {
    auto start = trusted.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    trusted.remove_prefix(start);
    auto end = trusted.find_first_of(" \t");
    std::string_view field = trusted.substr(0, end);
    trusted.remove_prefix(end == std::string_view::npos ? trusted.size() : end);
    if (field.starts_with("version:"))
      signed_version = field.substr(8);
    else if (field.starts_with("file:"))
      signed_file = field.substr(5);
  }
  if (!signed_version || !signed_file)
    return error("The update's signature does not name its version and package file");
  // Compared as exact text, so "1.0" does not match "1.0.0".
  if (*signed_version != version)
    return error("The update's signature is for version " + std::string(*signed_version) + ", not " + version);
  if (*signed_file != file)
    return error("The update's signature is for the package " + std::string(*signed_file) + ", not " + file);
  return ok();
}

}  // namespace talvane::framework
