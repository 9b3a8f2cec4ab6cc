/*
 * Issues and checks preview tokens that carry their own expiry, user and sign-in, so nothing is
 * stored per token. The podium is signed but not written into the token: the checker supplies it,
 * and both sides must build the same signed subject.
 */
#include "podiums/viewer_tokens.h"

#include <filesystem>
#include <vector>

#include "util/clock.h"
#include "util/text.h"

namespace talvane::podiums {

namespace {

std::string subject_of(const std::string& podium_id, const std::string& user_id, const std::string& family_id) {
  return "podium-preview:" + podium_id + ":" + user_id + ":" + family_id;
}

std::vector<std::string> split_dots(const std::string& text) {
  // Starts with one empty part, so empty text gives one part and "a..b" gives three, the middle
  // one empty.
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

}  // namespace

ViewerTokens::ViewerTokens(const Options& options)
    : signer_((std::filesystem::path(options.data_dir) / "podium-preview.key").string()),
      ttl_seconds_(options.preview_token_ttl_seconds) {}

std::string ViewerTokens::issue(const std::string& podium_id, const http::Caller& caller) const {
  // The clock counts milliseconds while grants expire in whole seconds.
  return issue({podium_id, caller.user_id, caller.family_id, now_ms() / 1000 + ttl_seconds_});
}

std::string ViewerTokens::issue(const ViewerGrant& grant) const {
  // "<expires>.<user>.<sign-in>.<signature>": ids are UUIDs and the signature URL-safe Base64.
  return std::to_string(grant.expires) + "." + grant.user_id + "." + grant.family_id + "." +
         signer_.sign(subject_of(grant.podium_id, grant.user_id, grant.family_id), grant.expires);
}

std::optional<ViewerGrant> ViewerTokens::check(const std::string& token, const std::string& podium_id) const {
  // Bounds the work done on unverified input before it is split.
  if (token.size() > 512) return std::nullopt;
  const auto parts = split_dots(token);
  if (parts.size() != 4 || !is_uuid(parts[1]) || !is_uuid(parts[2])) return std::nullopt;
  const auto expires = parse_whole_number(parts[0]);
  if (!expires) return std::nullopt;
  // The subject is rebuilt with the podium asked for, so a token issued for another podium fails
  // here on its signature.
  if (signer_.check(subject_of(podium_id, parts[1], parts[2]), parts[0], parts[3], now_ms() / 1000) !=
      uploads::UrlSigner::Check::Valid)
    return std::nullopt;
  return ViewerGrant{podium_id, parts[1], parts[2], *expires};
}

}  // namespace talvane::podiums
