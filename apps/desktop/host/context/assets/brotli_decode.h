#pragma once
// Decompresses one stored file.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace talvane {

// The whole Brotli stream decoded, or nothing when it is damaged, cut short
// or followed by stray bytes.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stored);

}  // namespace talvane
