#pragma once
// Native capture: the screens and windows that could be recorded, and the
// system's audio output streamed to the pages as events.
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "framework/core/event_sink.h"
#include "framework/core/result.h"

namespace talvane::screen_capture {

class LoopbackStream;

// The managed state of loopback capture: one per process, handed to the two
// audio commands. The EventSink given to start_system_audio must outlive it,
// because a running stream keeps emitting through that sink.
struct SystemAudioState {
  SystemAudioState();
  ~SystemAudioState();
  SystemAudioState(const SystemAudioState&) = delete;
  SystemAudioState& operator=(const SystemAudioState&) = delete;

  std::mutex lock;
  // Set when a command unwound while holding the lock; never cleared. Both
  // commands then answer "Lock failed" and leave the slot alone.
  bool poisoned = false;
  // The running capture stream, if any. Guarded by `lock`.
  std::unique_ptr<LoopbackStream> stream;
};

// Every screen (XRandR monitor), then every viewable top-level window that is
// not minimised, has a size and a title, as an array of objects with the keys
// id, name, source_type, thumbnail, width, height in that order (kept by
// ordered_json: converting to nlohmann::json would sort them).
Result<nlohmann::ordered_json> list_capture_sources();

// Finds the default output and captures its monitor source; a capture already running
// goes on until the new one runs, and is ended then. Emits "system-audio-config" once the
// new stream runs, before its first samples, and "system-audio-data" from the stream's own
// thread; that emit_all must not wait for the main thread, which may be stopping a stream
// at that moment. A start that fails emits nothing and leaves the running capture as it was.
Status start_system_audio(EventSink& events, SystemAudioState& state);

// Ends the running capture, if any; no data event of it follows the answer.
Status stop_system_audio(SystemAudioState& state);

}  // namespace talvane::screen_capture
