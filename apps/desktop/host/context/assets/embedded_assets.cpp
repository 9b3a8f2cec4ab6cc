/*
 * Serves the built-in files by hashed look-up and Brotli decoding, with a background thread that
 * decodes the first page's files ahead. setup() queues the entry document; the thread decodes it
 * and queues the files it names. get() takes a finished result, waits for one in progress, or
 * decodes on the caller's own thread. Both sides meet in the shared Warmed record, whose mutex
 * guards the states and bytes but is not held while decoding.
 */
#include "context/assets/embedded_assets.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

#include "context/assets/brotli_decode.h"
#include "framework/core/asset_request.h"

namespace talvane {

// Files being decompressed ahead: queued, then being worked on, then done until taken.
struct EmbeddedAssets::Warmed {
  enum class State { queued, working, done };
  struct File {
    State state = State::queued;
    // Stays empty when the file is not in the table or does not decode; get() then passes that on
    // as nothing.
    std::optional<std::vector<std::uint8_t>> bytes;
  };
  std::mutex lock;
  std::condition_variable ready;
  // The transparent comparison lets get() search by string_view. Inserting other files leaves map
  // iterators valid, which get() needs while it waits holding one.
  std::map<std::string, File, std::less<>> files;
};

namespace {

// The file map and the per-page hash map are looked up alike.
template <class Map>
auto find_in(const Map& map, std::string_view path) -> decltype(map.entries.data()) {
  // An unknown path still lands on some slot, so only the full comparison below tells a hit from a
  // miss.
  const auto slot = phf_slot(path, map.key, map.pairs, map.entries.size());
  if (!slot) return nullptr;
  const auto& entry = map.entries[*slot];
  return as_text(entry.path) == path ? &entry : nullptr;
}

}  // namespace

std::vector<std::string> local_files_named_in(std::string_view html) {
  std::vector<std::string> paths;
  // The leading space keeps attributes such as data-src from matching; only double-quoted values
  // are found.
  for (std::string_view attribute : {" src=\"", " href=\""}) {
    for (std::size_t at = html.find(attribute); at != std::string_view::npos; at = html.find(attribute, at + 1)) {
      const std::size_t start = at + attribute.size();
      const std::size_t end = html.find('"', start);
      if (end == std::string_view::npos) break;
      std::string_view value = html.substr(start, end - start);
      // A path of this origin: one slash, not two (that would be another host).
      if (!value.starts_with('/') || value.starts_with("//")) continue;
      // "/logo.png?v=2" and "/logo.png#x" both become "/logo.png", the form the table uses. With
      // neither sign present the whole value is kept.
      value = value.substr(0, value.find_first_of("?#"));
      paths.emplace_back(value);
    }
  }
  // In the order the document names them: the page asks for them in that order too.
  std::sort(paths.begin(), paths.end(),
            [&](const std::string& a, const std::string& b) { return html.find(a) < html.find(b); });
  // unique drops only neighbouring repeats, so it has to follow the sort.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

EmbeddedAssets::EmbeddedAssets(EmbeddedFileMap files, std::span<const CspHash> global_hashes,
                               EmbeddedHashMap page_hashes)
    : files_(files), global_hashes_(global_hashes), page_hashes_(page_hashes), warmed_(std::make_shared<Warmed>()) {}
EmbeddedAssets::EmbeddedAssets(EmbeddedAssets&&) noexcept = default;
EmbeddedAssets& EmbeddedAssets::operator=(EmbeddedAssets&&) noexcept = default;
// Destroying the jthread requests a stop and joins it. The thread looks at the request between
// files, so a file already being decoded is finished first.
EmbeddedAssets::~EmbeddedAssets() = default;

const EmbeddedFile* EmbeddedAssets::find(std::string_view path) const { return find_in(files_, path); }

void EmbeddedAssets::setup() {
  // A second call does nothing, even after the thread has run out of work, because it stays
  // joinable. A moved-from object has no record and starts nothing.
  if (warmer_.joinable() || !warmed_) return;
  {
    std::lock_guard guard(warmed_->lock);
    warmed_->files[std::string(kEntryDocument)];
  }
  // Only the constant table and the shared record: this object may move or go meanwhile.
  warmer_ = std::jthread([files = files_, warmed = warmed_](std::stop_token stopping) {
    for (;;) {
      std::string path;
      {
        std::lock_guard guard(warmed->lock);
        auto next = std::find_if(warmed->files.begin(), warmed->files.end(),
                                 [](const auto& file) { return file.second.state == Warmed::State::queued; });
        // Once running, only this thread queues more files, so finding none queued means the work
        // is over.
        if (next == warmed->files.end() || stopping.stop_requested()) return;
        next->second.state = Warmed::State::working;
        path = next->first;
      }
      // Decoded outside the lock, so get() can serve other files meanwhile.
      const EmbeddedFile* entry = find_in(files, path);
      auto bytes = entry ? brotli_decompress(entry->stored) : std::nullopt;
      std::lock_guard guard(warmed->lock);
      // The named files are queued under the same lock that marks the entry document done, so
      // whoever receives the document finds its files already listed.
      if (path == kEntryDocument && bytes)
        for (const std::string& named : local_files_named_in(as_text(*bytes)))
          if (find_in(files, named)) warmed->files[named];
      auto& file = warmed->files[path];
      file.bytes = std::move(bytes);
      file.state = Warmed::State::done;
      warmed->ready.notify_all();
    }
  });
}

std::optional<std::vector<std::uint8_t>> EmbeddedAssets::get(std::string_view path) const {
  if (warmed_) {
    std::unique_lock guard(warmed_->lock);
    auto warm = warmed_->files.find(path);
    if (warm != warmed_->files.end()) {
      // Not started yet: decompressed right here rather than waited for.
      if (warm->second.state != Warmed::State::queued) {
        warmed_->ready.wait(guard, [&] { return warm->second.state == Warmed::State::done; });
        std::optional<std::vector<std::uint8_t>> bytes;
        if (warm->second.bytes) bytes.emplace(std::move(*warm->second.bytes));
        // The bytes were moved out, so the entry must go; a later request then decodes the stored
        // stream again.
        warmed_->files.erase(warm);
        return bytes;
      }
      // Removed so the thread does not decode it a second time. If this is the entry document, the
      // files it names are not queued either.
      warmed_->files.erase(warm);
    }
  }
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
  if (const EmbeddedPageHashes* page = find_in(page_hashes_, html_path))
    hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
  return hashes;
}

}  // namespace talvane
