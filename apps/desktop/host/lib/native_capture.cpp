#include "lib/native_capture.h"

#include "screen_capture/screen_capture.h"

namespace talvane {
namespace {

Result<screen_capture::SystemAudioState*> audio_state(framework::App& app) {
  auto* state = app.state().get<screen_capture::SystemAudioState>();
  if (!state) return error("Lock failed");
  return state;
}

}  // namespace

Result<nlohmann::ordered_json> NativeCapture::list_capture_sources() { return screen_capture::list_capture_sources(); }

Status NativeCapture::start_system_audio(framework::App& app) {
  auto state = audio_state(app);
  if (!state) return Error{state.error()};
  return screen_capture::start_system_audio(app, **state);
}

Status NativeCapture::stop_system_audio(framework::App& app) {
  auto state = audio_state(app);
  if (!state) return Error{state.error()};
  return screen_capture::stop_system_audio(**state);
}

}  // namespace talvane
