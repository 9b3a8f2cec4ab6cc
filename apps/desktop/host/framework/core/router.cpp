/*
 * Routes a page's call in two stages: find_route either settles it with a reply or picks a plugin
 * and its bare command, and route_call delivers the outcome through the completion. The scopes
 * granted by the access check are written into the call on the way, so the plugin receives them
 * with its arguments. A plugin is offered the command asynchronously first and synchronously
 * second; if it declines both, the caller gets the not-found error.
 */
#include "framework/core/router.h"

namespace talvane::framework {
namespace {

// Where a call goes: settled by the checks or the host's dispatcher, or on to a plugin command.
struct Route {
  std::optional<Reply> settled;
  Plugin* plugin = nullptr;
  std::string command;
};

Route settled(Reply reply) {
  Route route;
  route.settled = std::move(reply);
  return route;
}

Route find_route(App& app, const std::vector<Plugin*>& plugins, const InvokeHandler& dispatcher,
                 const AccessChecker& access, Invocation& call, bool from_app_pages) {
  // This comes first so that a call from a foreign page reaches neither the dispatcher nor a
  // plugin.
  if (!from_app_pages) return settled(error("Calls are accepted only from the app's own pages"));

  auto plugin_name = parse_plugin_command(call.command);
  if (!plugin_name) {
    if (dispatcher)
      if (auto reply = dispatcher(app, call)) return settled(std::move(*reply));
    return settled(error(command_not_found(call.command)));
  }

  if (!access) return settled(error(call.command + " not allowed: no permissions are configured"));
  AccessCheck decision = access(call.command, call.window_label, from_app_pages);
  if (!decision.allowed) return settled(error(decision.refusal));
  call.scope_allow = std::move(decision.scope_allow);
  call.scope_deny = std::move(decision.scope_deny);

  for (Plugin* plugin : plugins)
    if (plugin->name() == plugin_name->ns) {
      Route route;
      route.plugin = plugin;
      route.command = std::move(plugin_name->command);
      return route;
    }
  return settled(error(command_not_found(call.command)));
}

}  // namespace

void route_call(App& app, const std::vector<Plugin*>& plugins, const InvokeHandler& dispatcher,
                const AccessChecker& access, Invocation call, bool from_app_pages, const Completion& done) {
  Route route = find_route(app, plugins, dispatcher, access, call, from_app_pages);
  if (route.settled) return done(std::move(*route.settled));
  // True means the plugin has taken over the completion, so going on to invoke here would answer
  // the same call twice.
  if (route.plugin->invoke_async(app, call, route.command, done)) return;
  if (auto reply = route.plugin->invoke(app, call, route.command)) return done(std::move(*reply));
  done(error(command_not_found(call.command)));
}

}  // namespace talvane::framework
