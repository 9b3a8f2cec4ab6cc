#pragma once
// Every permission and permission set that the framework's command groups and
// plugins offer, as the program is built.
#include "framework/core/permissions/plugin_manifest.h"

namespace talvane {

// The framework's groups (`core:*`) and plugins, without the host's own additions.
framework::PluginCatalogue build_plugin_catalogue();

}  // namespace talvane
