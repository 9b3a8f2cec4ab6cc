#pragma once
#include <memory>

#include "context/assets/asset_provider.h"
#include "framework/core/config.h"

namespace talvane::framework {

// Everything the framework runs with, built once before any window exists.
struct Context {
  AppConfig config;
  std::unique_ptr<AssetProvider> assets;
  IconImage default_window_icon;
  PackageInfo package_info;
};

}  // namespace talvane::framework
