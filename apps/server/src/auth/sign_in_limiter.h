#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "http/response.h"

namespace talvane::auth {

// Counts failed password checks per account and per client address over a
// sliding window; past a limit, further attempts wait (429) until the oldest
// failure leaves the window. Nothing is hashed for a refused attempt.
class SignInLimiter {
 public:
  SignInLimiter(int64_t account_limit, int64_t client_limit, int64_t window_seconds);

  // Seconds to wait before `account` (a normalised address) may be tried
  // again from `client`; nullopt when it may be tried now.
  std::optional<int64_t> wait_for(const std::string& account, const std::string& client);
  void failed(const std::string& account, const std::string& client);
  // A right password clears the account's failures (not the client's).
  void succeeded(const std::string& account);
  // Forgets every failure (the test controls' reset).
  void clear();

 private:
  using Failures = std::unordered_map<std::string, std::deque<int64_t>>;
  std::optional<int64_t> wait_in(Failures& failures, const std::string& key, int64_t limit, int64_t now);
  void forget_old(Failures& failures, int64_t now);

  const int64_t account_limit_;
  const int64_t client_limit_;
  const int64_t window_ms_;
  std::mutex mutex_;
  Failures accounts_;
  Failures clients_;
};

// The 429 of a refused attempt, with the seconds to wait in `Retry-After`.
http::Response too_many_attempts(int64_t wait_seconds);

}  // namespace talvane::auth
