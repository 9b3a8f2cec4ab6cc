#include "lib/commands.h"

#include <string_view>

#include "framework/core/args.h"
#include "lib/popout_relay.h"

namespace talvane {
namespace {

using framework::Reply;
using nlohmann::json;

Reply answer(const Status& status) {
  if (!status) return Error{status.error()};
  return json(nullptr);
}

Reply run_popout_emit(framework::App& app, const framework::Invocation& call) {
  auto event = framework::string_arg(call, "event");
  if (!event) return Error{event.error()};
  auto payload = framework::required_arg(call, "payload");
  if (!payload) return Error{payload.error()};
  return answer(popout_emit(app, call.window_label, {*event, *payload}));
}

}  // namespace

std::optional<Reply> dispatch_command(framework::App& app, const framework::Invocation& call,
                                      CaptureService& capture) {
  const std::string_view name = call.command;
  // Exact, case-sensitive names; the length picks the one candidate.
  switch (name.size()) {
    case 11:
      if (name == "popout_emit") return run_popout_emit(app, call);
      break;
    case 17:
      if (name == "stop_system_audio") return answer(capture.stop_system_audio(app));
      break;
    case 18:
      if (name == "start_system_audio") return answer(capture.start_system_audio(app));
      break;
    case 20:
      if (name == "list_capture_sources") {
        auto sources = capture.list_capture_sources();
        if (!sources) return Error{sources.error()};
        return std::move(*sources);
      }
      break;
    case 30:
      if (name == "open_screen_recording_settings") return json(nullptr);
      break;
    case 31:
      if (name == "system_audio_permission_granted") return json(true);
      break;
  }
  return std::nullopt;
}

}  // namespace talvane
