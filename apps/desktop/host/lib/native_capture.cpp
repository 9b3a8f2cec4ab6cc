#include "lib/native_capture.h"

#include "screen_capture/screen_capture.h"
#include "screen_capture/system_audio/window_events.h"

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
  // Commands run on the main thread, so the sink is made once, before any stream exists.
  if (!(*state)->events) (*state)->events = std::make_unique<screen_capture::WindowEvents>(app, "main");
  return screen_capture::start_system_audio(*(*state)->events, **state);
}

Status NativeCapture::stop_system_audio(framework::App& app) {
  auto state = audio_state(app);
  if (!state) return Error{state.error()};
  return screen_capture::stop_system_audio(**state);
}

Result<nlohmann::json> NativeCapture::start_screen_source(const std::string& source_id, unsigned frame_rate) {
  auto stream = screen_->start(source_id, frame_rate);
  if (!stream) return Error{stream.error()};
  return nlohmann::json{{"width", stream->width}, {"height", stream->height}, {"url", stream->url}};
}

Status NativeCapture::stop_screen_source() {
  screen_->stop();
  return ok();
}

}  // namespace talvane
