/*
 * Wraps another asset provider and passes setup and listing on to it; without one, setup does
 * nothing and the listing is empty.
 */
#include "screen_capture/screen_source/screen_frame_assets.h"

namespace talvane::screen_capture {

ScreenFrameAssets::ScreenFrameAssets(std::unique_ptr<AssetProvider> files, std::shared_ptr<const ScreenSource> source)
    : files_(std::move(files)), source_(std::move(source)) {}

void ScreenFrameAssets::setup() {
  if (files_) files_->setup();
}

std::optional<std::vector<std::uint8_t>> ScreenFrameAssets::get(std::string_view path) const {
  // Compared before the files, so a file at this path would be hidden.
  if (path == screen_frame_path) return source_->latest_frame();
  if (!files_) return std::nullopt;
  return files_->get(path);
}

std::vector<AssetFile> ScreenFrameAssets::iter() const { return files_ ? files_->iter() : std::vector<AssetFile>{}; }

}  // namespace talvane::screen_capture
