#pragma once
// Permissions of the host's own plugins, kept apart from the framework's.
#include "framework/core/permissions/plugin_manifest.h"
#include "framework/core/permissions/resolved_grants.h"

namespace talvane {

// The secret-storage plugin `secrets`: `get`, `replace` and `delete` for `main` and
// `panel-*`, `set` for `main` alone. Pop-outs call the server too: they read the run's
// tokens, store a refresh of them and end the sign-in when the server refuses it, but
// only the main window signs in.
framework::CommandGrants host_additional_grants();

// The manifests of those plugins, keyed like the catalogue's.
framework::PluginCatalogue host_additional_manifests();

}  // namespace talvane
