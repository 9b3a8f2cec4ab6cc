#pragma once
// The front end's files, compressed and built into the program, with a
// perfect-hash index over their paths.
// The table refers to constant data; nothing of it is copied or freed.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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

// The hashes of one HTML page's own scripts.
struct EmbeddedPageHashes {
  std::span<const std::uint8_t> path;
  std::span<const CspHash> hashes;
};

// From HTML path to its own hashes, indexed as the file map is.
struct EmbeddedHashMap {
  std::uint64_t key;
  std::span<const PhfPair> pairs;
  std::span<const EmbeddedPageHashes> entries;
};

class EmbeddedAssets final : public AssetProvider {
 public:
  // `global_hashes`: one per script of the build, for every page; `page_hashes`: each page's own.
  explicit EmbeddedAssets(EmbeddedFileMap files, std::span<const CspHash> global_hashes = {},
                          EmbeddedHashMap page_hashes = {});
  EmbeddedAssets(EmbeddedAssets&&) noexcept;
  EmbeddedAssets& operator=(EmbeddedAssets&&) noexcept;
  ~EmbeddedAssets() override;

  // Starts decompressing, on a thread of its own, the entry document and the files it names
  // (its scripts, style sheets and icon), so that the first page finds them ready while the
  // web view is still starting; each is handed out once, and decompressed afresh after that.
  void setup() override;
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const override;
  std::vector<AssetFile> iter() const override;
  std::vector<CspHash> csp_hashes(std::string_view html_path) const override;

  // The stored entry for `path`, if the table holds exactly that path.
  const EmbeddedFile* find(std::string_view path) const;

 private:
  struct Warmed;

  EmbeddedFileMap files_;
  std::span<const CspHash> global_hashes_;
  EmbeddedHashMap page_hashes_;
  std::shared_ptr<Warmed> warmed_;
  std::jthread warmer_;
};

inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The paths of the app's own files an HTML document names in src and href attributes
// ("/assets/index.js"), in the order they appear; addresses elsewhere are left out.
std::vector<std::string> local_files_named_in(std::string_view html);

}  // namespace talvane
