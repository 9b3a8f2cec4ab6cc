#include "embedded_assets.h"

#include "brotli_decode.h"

namespace talvane {
namespace {

template <class Entry>
const Entry* phf_find(std::uint64_t key, std::span<const PhfPair> pairs,
                      std::span<const Entry> entries, std::string_view path) {
  const auto slot = phf_slot(path, key, pairs, entries.size());
  if (!slot) return nullptr;
  const Entry& entry = entries[*slot];
  return as_text(entry.path) == path ? &entry : nullptr;
}

}  // namespace

const EmbeddedFile* EmbeddedAssets::find(std::string_view path) const {
  return phf_find(files_.key, files_.pairs, files_.entries, path);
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

std::vector<CspHash> EmbeddedAssets::csp_hashes(std::string_view html_path) const {
  std::vector<CspHash> hashes(global_hashes_.begin(), global_hashes_.end());
  if (const PageHashes* page = phf_find(pages_.key, pages_.pairs, pages_.entries, html_path))
    hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
  return hashes;
}

}  // namespace talvane
