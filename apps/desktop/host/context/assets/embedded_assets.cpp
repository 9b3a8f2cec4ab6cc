#include "context/assets/embedded_assets.h"

#include "context/assets/brotli_decode.h"

namespace talvane {
const EmbeddedFile* EmbeddedAssets::find(std::string_view path) const {
  const auto slot = phf_slot(path, files_.key, files_.pairs, files_.entries.size());
  if (!slot) return nullptr;
  const EmbeddedFile& entry = files_.entries[*slot];
  return as_text(entry.path) == path ? &entry : nullptr;
}

std::optional<std::vector<std::uint8_t>> EmbeddedAssets::get(std::string_view path) const {
  const EmbeddedFile* file = find(path);
  if (!file) return std::nullopt;
  return brotli_decompress(file->stored);
}

std::vector<AssetFile> EmbeddedAssets::iter() const {
  std::vector<AssetFile> files;
  files.reserve(files_.entries.size());
  for (const EmbeddedFile& e : files_.entries) files.push_back({as_text(e.path), e.stored});
  return files;
}

}  // namespace talvane
