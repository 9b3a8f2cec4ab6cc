#pragma once
// Decides every framework and plugin command a page calls, from the grants
// resolved at start-up. Immutable once made, so concurrent checks are safe.
#include <string_view>

#include "framework/core/permissions/access_decision.h"
#include "framework/core/permissions/plugin_manifest.h"
#include "framework/core/permissions/resolved_grants.h"

namespace talvane::framework {

// The framework command through which a page fetches data sent to it over a
// channel. The data is already addressed to that page, so no grant is needed;
// pages from elsewhere still get nothing.
inline constexpr std::string_view kChannelFetchCommand = "plugin:channel|fetch";

class PermissionAuthority {
 public:
  PermissionAuthority(PluginCatalogue catalogue, ResolvedGrants grants);

  // Denied commands first, then allowed ones. A bare name (no "plugin:") is
  // not looked up unless the application declared permissions for its own commands.
  AccessDecision check(std::string_view command_key, std::string_view window_label, std::string_view webview_label,
                       const PageOrigin& origin) const;

  const PluginCatalogue& catalogue() const { return catalogue_; }
  const ResolvedGrants& grants() const { return grants_; }

 private:
  void add_scope_values(AccessDecision& decision, std::string_view command_key) const;

  PluginCatalogue catalogue_;
  ResolvedGrants grants_;
};

}  // namespace talvane::framework
