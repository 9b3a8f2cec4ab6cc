#include "auth/sign_in_limiter.h"

#include <algorithm>

#include "util/clock.h"

namespace talvane::auth {

namespace {
// Past this many tracked names, names with no failure in the window go.
constexpr size_t kTrackedNames = 10000;
}  // namespace

SignInLimiter::SignInLimiter(int64_t account_limit, int64_t client_limit, int64_t window_seconds)
    : account_limit_(account_limit), client_limit_(client_limit), window_ms_(window_seconds * 1000) {}

std::optional<int64_t> SignInLimiter::wait_in(Failures& failures, const std::string& key, int64_t limit, int64_t now) {
  auto found = failures.find(key);
  if (found == failures.end()) return std::nullopt;
  auto& times = found->second;
  while (!times.empty() && times.front() <= now - window_ms_) times.pop_front();
  if (times.empty()) {
    failures.erase(found);
    return std::nullopt;
  }
  if (static_cast<int64_t>(times.size()) < limit) return std::nullopt;
  // Whole seconds, rounded up, until the oldest failure that counts is out.
  const int64_t index = static_cast<int64_t>(times.size()) - limit;
  const int64_t wait_ms = times[static_cast<size_t>(index)] + window_ms_ - now;
  return wait_ms <= 0 ? 1 : (wait_ms + 999) / 1000;
}

std::optional<int64_t> SignInLimiter::wait_for(const std::string& account, const std::string& client) {
  const int64_t now = now_ms();
  std::lock_guard lock(mutex_);
  const auto by_account = wait_in(accounts_, account, account_limit_, now);
  const auto by_client = wait_in(clients_, client, client_limit_, now);
  if (by_account && by_client) return std::max(*by_account, *by_client);
  return by_account ? by_account : by_client;
}

void SignInLimiter::forget_old(Failures& failures, int64_t now) {
  if (failures.size() < kTrackedNames) return;
  std::erase_if(failures, [&](const auto& entry) { return entry.second.back() <= now - window_ms_; });
}

void SignInLimiter::failed(const std::string& account, const std::string& client) {
  const int64_t now = now_ms();
  std::lock_guard lock(mutex_);
  forget_old(accounts_, now);
  forget_old(clients_, now);
  auto record = [&](Failures& failures, const std::string& key, int64_t limit) {
    auto& times = failures[key];
    times.push_back(now);
    // Only the newest `limit` failures matter.
    while (static_cast<int64_t>(times.size()) > limit) times.pop_front();
  };
  record(accounts_, account, account_limit_);
  record(clients_, client, client_limit_);
}

void SignInLimiter::succeeded(const std::string& account) {
  std::lock_guard lock(mutex_);
  accounts_.erase(account);
}

void SignInLimiter::clear() {
  std::lock_guard lock(mutex_);
  accounts_.clear();
  clients_.clear();
}

http::Response too_many_attempts(int64_t wait_seconds) {
  http::Response response =
      http::error_response(429, "Too many attempts. Please wait and try again.", "too-many-attempts");
  response.headers["Retry-After"] = std::to_string(wait_seconds);
  return response;
}

}  // namespace talvane::auth
