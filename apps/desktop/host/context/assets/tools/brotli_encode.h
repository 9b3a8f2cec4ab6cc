#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace talvane::embed {

// Quality 10: close to the best ratio at a fraction of quality 11's time on
// a multi-megabyte bundle.
inline constexpr int kBrotliQuality = 10;

std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> contents, int quality = kBrotliQuality);

}  // namespace talvane::embed
