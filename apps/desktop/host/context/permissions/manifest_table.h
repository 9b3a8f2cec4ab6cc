#pragma once
// One manifest of the catalogue written as data.
#include <string_view>

#include "framework/core/permissions/plugin_manifest.h"

namespace talvane {

struct ManifestRow {
  std::string_view key;
  std::string_view default_commands;      // their allowing permissions open the default set, in this order
  std::string_view other_commands;        // the manifest's remaining commands
  std::string_view more_default_members;  // default-set members named as they are, after those
  void (*add_exceptions)(framework::PluginManifest&) = nullptr;  // permissions outside the command rule
};

// The default set, the command pairs, then the row's exceptions.
framework::PluginManifest build_manifest(const ManifestRow& row);

}  // namespace talvane
