#pragma once
#include <memory>
#include <string>

#include "framework/core/asset_provider.h"
#include "framework/core/config.h"
#include "framework/core/ipc.h"

namespace talvane::framework {

// Everything the framework runs with, built once before any window exists.
struct Context {
  AppConfig config;
  std::unique_ptr<AssetProvider> assets;
  IconImage default_window_icon;
  PackageInfo package_info;
  // Consulted for every plugin command; without one, every plugin command is refused.
  AccessChecker access;
  // Run by every page of the app's own origin at document start, after the bridge; empty for none.
  std::string app_page_script;
};

}  // namespace talvane::framework
