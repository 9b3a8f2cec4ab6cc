#pragma once
// The per-window permissions the host runs with: the plugin catalogue beside
// the grants that decide each call.
#include "framework/core/permissions/permission_authority.h"
#include "framework/core/permissions/plugin_manifest.h"
#include "framework/core/permissions/resolved_grants.h"

namespace talvane {

struct PermissionManifest {
  framework::PluginCatalogue catalogue;
  framework::ResolvedGrants grants;
};

// The framework's catalogue and the window grants, each with the host's
// additions merged in. Throws on a broken fixed value (a pattern that does not
// compile, a key given twice); start-up treats that as fatal.
PermissionManifest build_permission_manifest();

// The authority made from build_permission_manifest(), both halves moved in.
framework::PermissionAuthority make_permission_authority();

}  // namespace talvane
