#pragma once
#include "framework/core/permissions/plugin_manifest.h"

namespace talvane {

// The file-system plugin's permissions beyond its command pairs: the grouped
// command permissions, the scope permissions of every base directory and the
// named sets that combine them.
void add_fs_permissions_and_sets(framework::PluginManifest& fs);

}  // namespace talvane
