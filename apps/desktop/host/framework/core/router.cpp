#include "framework/core/router.h"

namespace talvane::framework {

Reply route_call(App& app, const std::vector<Plugin*>& plugins, const InvokeHandler& dispatcher,
                 const AccessChecker& access, Invocation call, bool from_app_pages) {
  if (!from_app_pages) return error("Calls are accepted only from the app's own pages");

  auto plugin_name = parse_plugin_command(call.command);
  if (!plugin_name) {
    if (dispatcher)
      if (auto reply = dispatcher(app, call)) return std::move(*reply);
    return error(command_not_found(call.command));
  }

  if (!access) return error(call.command + " not allowed: no permissions are configured");
  AccessCheck decision = access(call.command, call.window_label, from_app_pages);
  if (!decision.allowed) return error(decision.refusal);
  call.scope_allow = std::move(decision.scope_allow);
  call.scope_deny = std::move(decision.scope_deny);

  for (Plugin* plugin : plugins) {
    if (plugin->name() != plugin_name->ns) continue;
    if (auto reply = plugin->invoke(app, call, plugin_name->command)) return std::move(*reply);
    break;
  }
  return error(command_not_found(call.command));
}

}  // namespace talvane::framework
