#pragma once
#include <memory>
#include <vector>

#include "framework/core/builder.h"
#include "framework/core/ipc.h"

namespace talvane::framework {

// Decides and carries out one call from a page:
// - only the app's own pages may call at all;
// - a plugin command is checked against the grants before its plugin sees it;
// - any other name goes to the host's dispatcher, whichever window it comes from.
// The answer goes to `done`: at once for a refusal or a synchronous command, later
// (on the main thread) for a plugin command that answers asynchronously.
void route_call(App& app, const std::vector<Plugin*>& plugins, const InvokeHandler& dispatcher,
                const AccessChecker& access, Invocation call, bool from_app_pages, const Completion& done);

}  // namespace talvane::framework
