#pragma once
// The application's files, plus the screen source's newest frame at
// screen_frame_path, so a page of the app's own origin fetches frames as bytes.
#include <memory>
#include <string_view>

#include "framework/core/asset_provider.h"
#include "screen_capture/screen_source/screen_source.h"

namespace talvane::screen_capture {

inline constexpr std::string_view screen_frame_path = "/__screen-source/frame";

class ScreenFrameAssets final : public AssetProvider {
 public:
  ScreenFrameAssets(std::unique_ptr<AssetProvider> files, std::shared_ptr<const ScreenSource> source);

  void setup() override;
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const override;
  std::vector<AssetFile> iter() const override;

 private:
  std::unique_ptr<AssetProvider> files_;
  std::shared_ptr<const ScreenSource> source_;
};

}  // namespace talvane::screen_capture
