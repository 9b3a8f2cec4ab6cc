#include <string>

#include "screen_capture/log.h"
#include "screen_capture/screen_capture.h"
#include "screen_capture/system_audio/audio_events.h"
#include "screen_capture/system_audio/loopback_stream.h"
#include "screen_capture/system_audio/poison_on_unwind.h"
#include "screen_capture/system_audio/pulse_connection.h"

namespace talvane::screen_capture {

namespace {

void announce(EventSink& events, AudioFormat format) {
  // The pages learn the format from this event alone; a sink that refuses it
  // does not stop the capture.
  try {
    events.emit_all(system_audio_config_event, config_payload(format));
  } catch (const std::exception& failure) {
    log_line(LogLevel::warn, std::string("[SystemAudio] Could not announce the format: ") + failure.what());
  }
}

Status start_loopback_capture(std::unique_ptr<LoopbackStream>& slot, EventSink& events) {
  auto connection = PulseConnection::open();
  if (!connection) {
    log_line(LogLevel::warn, "[SystemAudio] Cannot reach the sound server: " + connection.error());
    return error("No output device available for loopback");
  }
  auto device = (*connection)->default_output();
  if (!device) return error("Failed to get default output config: " + device.error());
  if (!*device) return error("No output device available for loopback");
  const OutputDevice& output = **device;

  log_line(LogLevel::info, "[SystemAudio] Starting loopback capture: " + std::to_string(output.format.sample_rate) +
                               "Hz, " + std::to_string(output.format.channels) + " channels");

  // Until the new stream runs, a stream already running goes on as it was: a start that
  // fails leaves the capture and the pages' format untouched.
  auto stream = LoopbackStream::build(std::move(*connection), output, events);
  if (!stream) return error("Failed to build loopback stream: " + stream.error());
  const AudioFormat granted = (*stream)->format();
  auto started = (*stream)->start([&] {
    // Before the new stream's first samples, and after the old one's last: no sample is
    // emitted after a format that is not its own.
    if (slot) slot->stop_delivering();
    announce(events, granted);
  });
  if (!started) return error("Failed to start loopback stream: " + started.error());
  slot = std::move(*stream);
  return ok();
}

void stop_loopback_capture(std::unique_ptr<LoopbackStream>& slot) {
  slot.reset();
  log_line(LogLevel::info, "[SystemAudio] Loopback capture stopped");
}

}  // namespace

SystemAudioState::SystemAudioState() = default;
SystemAudioState::~SystemAudioState() = default;

Status start_system_audio(EventSink& events, SystemAudioState& state) {
  std::lock_guard guard(state.lock);
  if (state.poisoned) return error("Lock failed");
  PoisonOnUnwind poison(state.poisoned);
  return start_loopback_capture(state.stream, events);
}

Status stop_system_audio(SystemAudioState& state) {
  std::lock_guard guard(state.lock);
  if (state.poisoned) return error("Lock failed");
  PoisonOnUnwind poison(state.poisoned);
  stop_loopback_capture(state.stream);
  return ok();
}

}  // namespace talvane::screen_capture
