#pragma once
// The front end's files, compressed and built into the program, with a
// perfect-hash index over their paths.
// Everything here refers to constant data; nothing is copied or freed.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "context/assets/phf.h"
#include "framework/core/asset_provider.h"

namespace talvane {

struct EmbeddedFile {
  std::span<const std::uint8_t> path;
  std::span<const std::uint8_t> stored;  // one Brotli stream
};

struct EmbeddedFileMap {
  std::uint64_t key;
  std::span<const PhfPair> pairs;
  std::span<const EmbeddedFile> entries;
};

class EmbeddedAssets final : public AssetProvider {
 public:
  explicit EmbeddedAssets(EmbeddedFileMap files) : files_(files) {}

  void setup() override {}
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const override;
  std::vector<AssetFile> iter() const override;

  // The stored entry for `path`, if the table holds exactly that path.
  const EmbeddedFile* find(std::string_view path) const;

 private:
  EmbeddedFileMap files_;
};

inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace talvane
