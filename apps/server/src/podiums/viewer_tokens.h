#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "config/options.h"
#include "http/request.h"
#include "uploads/url_signer.h"

namespace talvane::podiums {

// Who may watch which podium's preview, until when (Unix seconds).
struct ViewerGrant {
  std::string podium_id;
  std::string user_id;
  std::string family_id;  // the sign-in it was given to
  int64_t expires = 0;
};

// Short-lived tokens that open one podium's preview feed: the grant and an
// HMAC-SHA-256 over it (and the podium) with a key of their own in the data
// folder, so the feed checks them without a lookup.
class ViewerTokens {
 public:
  explicit ViewerTokens(const Options& options);

  std::string issue(const std::string& podium_id, const http::Caller& caller) const;
  std::string issue(const ViewerGrant& grant) const;
  // The grant when the token is genuine, for this very podium, and unexpired.
  std::optional<ViewerGrant> check(const std::string& token, const std::string& podium_id) const;
  int64_t ttl_seconds() const { return ttl_seconds_; }

 private:
  uploads::UrlSigner signer_;
  int64_t ttl_seconds_;
};

}  // namespace talvane::podiums
