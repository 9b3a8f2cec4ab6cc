#pragma once
// Permissions of the host's own plugins, kept apart from the framework's.
#include "framework/core/permissions/plugin_manifest.h"
#include "framework/core/permissions/resolved_grants.h"

namespace talvane {

// The secret-storage plugin `secrets`: `get`, `set`, `delete` for `main` and
// `panel-*`. Pop-outs call the server too and need the tokens.
framework::CommandGrants host_additional_grants();

// The manifests of those plugins, keyed like the catalogue's.
framework::PluginCatalogue host_additional_manifests();

}  // namespace talvane
