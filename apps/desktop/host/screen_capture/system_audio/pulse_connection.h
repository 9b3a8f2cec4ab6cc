#pragma once
// A connection to the sound server (PulseAudio, or PipeWire speaking its
// protocol) with a main loop on a thread of its own: the thread on which a
// stream's callbacks run.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/result.h"
#include "screen_capture/system_audio/audio_format.h"
#include "screen_capture/system_audio/pulse_handles.h"

namespace talvane::screen_capture {

struct OutputDevice {
  std::string sink_name;
  std::string monitor_source;  // what the sink plays, as a source to record
  AudioFormat format;
};

class PulseConnection {
 public:
  // The server named by PULSE_SERVER or the session's default; never spawns one.
  static Result<std::unique_ptr<PulseConnection>> open();
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_threaded_mainloop* loop() const { return loop_.get(); }
  pa_context* context() const { return context_.get(); }

  // The server's description of the last failure on this connection.
  std::string last_error() const;

  // The default sink; nothing when the server has no output.
  Result<std::optional<OutputDevice>> default_output();

  // The name of the one source whose description is `description`: a page knows a
  // microphone by that label alone. Two sources of one description are refused.
  Result<std::string> source_described_as(const std::string& description);

  // Waits, with the loop locked, until the operation is no longer running;
  // true when it completed.
  bool wait_for(pa_operation* operation);

  // Ends the loop's thread; no callback of this connection runs afterwards.
  void stop_loop();

 private:
  PulseConnection() = default;
  static void on_context_state(pa_context* context, void* self);

  MainloopHandle loop_;
  ContextHandle context_;
  bool loop_running_ = false;
};

}  // namespace talvane::screen_capture
