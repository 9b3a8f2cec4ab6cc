#pragma once
// What the web-view framework asks of the application's files: set-up, one
// file by path and every file.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace talvane {

// A stored file: its path and its bytes as kept in the program (compressed).
struct AssetFile {
  std::string_view path;
  std::span<const std::uint8_t> stored;
};

class AssetProvider {
 public:
  virtual ~AssetProvider() = default;

  virtual void setup() = 0;
  // The file's contents, or nothing when it is absent or unreadable.
  virtual std::optional<std::vector<std::uint8_t>> get(std::string_view path) const = 0;
  virtual std::vector<AssetFile> iter() const = 0;
};

}  // namespace talvane
