#pragma once
// What the web-view framework asks of the application's files: set-up, one
// file by path, every file, and the script hashes of a page.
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

// A file a page may run, named as a content security policy names it.
struct CspHash {
  enum class Kind { script, style };
  Kind kind;
  std::string_view text;  // "'sha256-" + Base64 of the digest + "'"
};

class AssetProvider {
 public:
  virtual ~AssetProvider() = default;

  virtual void setup() = 0;
  // The file's contents, or nothing when it is absent or unreadable.
  virtual std::optional<std::vector<std::uint8_t>> get(std::string_view path) const = 0;
  virtual std::vector<AssetFile> iter() const = 0;
  // The hashes that belong to the HTML page at `html_path`: the global ones, then its own.
  virtual std::vector<CspHash> csp_hashes(std::string_view html_path) const = 0;
};

}  // namespace talvane
