/*
 * Carries out the capture commands by passing them to the screen_capture code and shaping what
 * comes back as JSON for the page. System audio keeps its state in the app's managed state, while
 * the screen source and the microphone are held by this object. There is at most one microphone
 * stream, owned by the window that started it. Taking packets, pausing and stopping all go through
 * microphone_of, which turns other windows away.
 */
#include "lib/native_capture.h"

#include "framework/core/base64.h"
#include "screen_capture/screen_capture.h"

namespace talvane {
namespace {

// The page's own encoder records at this rate too, so both make the same file.
constexpr int microphone_bits_per_second = 64000;

// Packets are raw bytes, which JSON strings cannot carry, so each one is sent as Base64 in the
// order taken.
nlohmann::json packets_payload(screen_capture::MicrophonePackets taken) {
  auto packets = nlohmann::json::array();
  for (const auto& packet : taken.packets) packets.push_back(base64_encode(packet));
  // An empty failure text means none and is sent as null, so the page can test for it directly.
  return {{"first", taken.first},
          {"packets", std::move(packets)},
          {"failure", taken.failure.empty() ? nlohmann::json(nullptr) : nlohmann::json(taken.failure)}};
}

// Gives a borrowed pointer into the managed state, or an error when no such state has been placed
// there; callers must not delete it.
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
  // To every window; the app outlives its managed state, so a running stream never outlives it.
  return screen_capture::start_system_audio(app, **state);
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

// The pointer is tested first because microphone_window_ keeps its old label after a stop. If
// "main" is recording, a call from "settings" gets the same error as when nothing records.
Result<screen_capture::MicrophoneStream*> NativeCapture::microphone_of(const std::string& window) {
  if (!microphone_ || microphone_window_ != window) return error("the microphone is not recording");
  return microphone_.get();
}

Result<nlohmann::json> NativeCapture::start_microphone(const std::string& window, const std::string& label) {
  // Only another window is refused. A second start from the owner goes on and replaces its own
  // stream.
  if (microphone_ && microphone_window_ != window) return error("the microphone is already recording");
  // The window that started it has been loaded again: the page that took its packets is gone.
  microphone_.reset();
  // The old stream is already gone at this point, so a failed open leaves no recording at all, not
  // the earlier one.
  auto stream = screen_capture::MicrophoneStream::open(label, microphone_bits_per_second);
  if (!stream) return Error{stream.error()};
  microphone_ = std::move(*stream);
  // Set only once a stream is open, so the owner's label changes together with the stream it
  // belongs to.
  microphone_window_ = window;
  return nlohmann::json{{"sampleRate", screen_capture::OpusPacketizer::sample_rate},
                        {"channels", 1},
                        {"frameSamples", screen_capture::OpusPacketizer::frame_samples},
                        {"header", base64_encode(microphone_->header())}};
}

Result<nlohmann::json> NativeCapture::take_microphone_packets(const std::string& window) {
  auto microphone = microphone_of(window);
  if (!microphone) return Error{microphone.error()};
  return packets_payload((*microphone)->take());
}

Status NativeCapture::pause_microphone(const std::string& window, bool paused) {
  auto microphone = microphone_of(window);
  if (!microphone) return Error{microphone.error()};
  (*microphone)->set_paused(paused);
  return ok();
}

Result<nlohmann::json> NativeCapture::stop_microphone(const std::string& window) {
  auto microphone = microphone_of(window);
  if (!microphone) return Error{microphone.error()};
  // The last packets must be collected before the reset destroys the stream. After that, taking,
  // pausing or stopping fails until a new start.
  auto rest = (*microphone)->finish();
  microphone_.reset();
  return packets_payload(std::move(rest));
}

}  // namespace talvane
