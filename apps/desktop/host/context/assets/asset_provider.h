#pragma once
// What the web-view framework asks of the application's files: set-up, one
// file by path, every file, and the script hashes that belong to a page.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace talvane {

enum class CspHashKind { script, style };

// A content-security-policy source text such as "'sha256-…'".
struct CspHash {
  CspHashKind kind;
  std::string_view text;
};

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
  virtual std::vector<CspHash> csp_hashes(std::string_view html_path) const = 0;
};

}  // namespace talvane
