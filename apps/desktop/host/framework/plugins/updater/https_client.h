#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

struct HttpsRequest {
  std::string url;
  std::size_t max_bytes = 0;
  long total_timeout_seconds = 0;  // 0: no limit on the whole transfer
  std::string user_agent;
  std::string accept;
  // Tests trust their own certificate authority instead of the system's store.
  std::optional<std::string> ca_file;
  // Called once before the first chunk (with the announced length, if any), then per chunk.
  std::function<void(std::optional<std::uint64_t> content_length)> on_start;
  std::function<void(std::size_t chunk_length)> on_chunk;
  // When set, the transfer stops soon after this turns true (within about a second, even
  // while nothing arrives) and the request fails.
  const std::atomic<bool>* cancelled = nullptr;
};

// GET over HTTPS only (redirects too), with verified certificates; any status but 200 fails.
Result<std::string> https_get(const HttpsRequest& request);

}  // namespace talvane::framework
