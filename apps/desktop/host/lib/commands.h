#pragma once
#include <optional>

#include "framework/core/plugin.h"
#include "lib/capture_service.h"

namespace talvane {

// The host's own commands, open to every window of the app. Nothing = not a
// command of the host (the caller then answers "Command … not found").
std::optional<framework::Reply> dispatch_command(framework::App& app, const framework::Invocation& call,
                                                 CaptureService& capture);

}  // namespace talvane
