/*
 * Matches a page's command name to a call on the capture service or the pop-out relay and turns
 * the outcome into a Reply. Commands with arguments go through a run_ helper, which checks them
 * before anything native is called. The answer() overloads fold statuses and JSON results into the
 * same reply shape. An empty optional means the name is not handled here, which differs from an
 * error reply to a known command.
 */
#include "lib/commands.h"

#include <string_view>

#include "framework/core/args.h"
#include "lib/popout_relay.h"

namespace talvane {
namespace {

using framework::Reply;
using nlohmann::json;

// Success without a value becomes JSON null, so the page still gets an answer.
Reply answer(const Status& status) {
  if (!status) return Error{status.error()};
  return json(nullptr);
}

Reply answer(Result<json> result) {
  if (!result) return Error{result.error()};
  return std::move(*result);
}

// Arguments are checked in order, so a call lacking both is refused for its event. The sender's
// label comes from the call, not from the arguments.
Reply run_popout_emit(framework::App& app, const framework::Invocation& call) {
  auto event = framework::string_arg(call, "event");
  if (!event) return Error{event.error()};
  auto payload = framework::required_arg(call, "payload");
  if (!payload) return Error{payload.error()};
  return answer(popout_emit(app, call.window_label, {*event, *payload}));
}

// Pages ask for frames at the view's rate; the source refuses other rates itself.
Reply run_start_screen_source(const framework::Invocation& call, CaptureService& capture) {
  auto source = framework::string_arg(call, "sourceId");
  if (!source) return Error{source.error()};
  auto rate = framework::required_arg(call, "frameRate");
  if (!rate) return Error{rate.error()};
  // Accepts 0 to 1000, which also keeps the cast to unsigned lossless. 30.5 and 60.0 are floats
  // and are refused. 18446744073709551615 is an integer to the JSON library but becomes -1 as a
  // long long, so the negative test catches it.
  if (!rate->is_number_integer() || rate->get<long long>() < 0 || rate->get<long long>() > 1000)
    return Error{
        framework::invalid_args(call, "frameRate", "invalid type: expected a whole number of frames a second")};
  return answer(capture.start_screen_source(*source, unsigned(rate->get<long long>())));
}

Reply run_start_microphone(const framework::Invocation& call, CaptureService& capture) {
  auto label = framework::string_arg(call, "label");
  if (!label) return Error{label.error()};
  // The recording is tied to the calling window's label; an argument cannot name another window.
  return answer(capture.start_microphone(call.window_label, *label));
}

}  // namespace

std::optional<Reply> dispatch_command(framework::App& app, const framework::Invocation& call, CaptureService& capture) {
  const std::string_view name = call.command;
  // Exact, case-sensitive names; the length picks the one candidate.
  switch (name.size()) {
    // Each case must equal the length of the names inside it: "popout_emit" has 11 characters. A
    // name placed under another length would never match.
    case 11:
      if (name == "popout_emit") return run_popout_emit(app, call);
      break;
    case 17:
      if (name == "stop_system_audio") return answer(capture.stop_system_audio(app));
      break;
    case 18:
      if (name == "start_system_audio") return answer(capture.start_system_audio(app));
      if (name == "stop_screen_source") return answer(capture.stop_screen_source());
      break;
    case 19:
      if (name == "start_screen_source") return run_start_screen_source(call, capture);
      break;
    case 23:
      if (name == "take_microphone_packets") return answer(capture.take_microphone_packets(call.window_label));
      if (name == "stop_microphone_capture") return answer(capture.stop_microphone(call.window_label));
      break;
    case 24:
      if (name == "start_microphone_capture") return run_start_microphone(call, capture);
      // Pausing and resuming share one service method: true here, false for
      // resume_microphone_capture.
      if (name == "pause_microphone_capture") return answer(capture.pause_microphone(call.window_label, true));
      break;
    case 25:
      if (name == "resume_microphone_capture") return answer(capture.pause_microphone(call.window_label, false));
      break;
    case 20:
      if (name == "list_capture_sources") {
        auto sources = capture.list_capture_sources();
        if (!sources) return Error{sources.error()};
        // The list is ordered JSON, which neither answer() overload is written for, so it is
        // unwrapped by hand.
        return std::move(*sources);
      }
      break;
    case 30:
      // Answers success without doing anything, so pages can send it on this platform too.
      if (name == "open_screen_recording_settings") return json(nullptr);
      break;
    case 31:
      // A constant: no permission is looked up.
      if (name == "system_audio_permission_granted") return json(true);
      break;
  }
  // Reached by unlisted lengths and by names that share a length with a command but differ from
  // it.
  return std::nullopt;
}

}  // namespace talvane
