#pragma once
// A record stream on an output's monitor source: what the system plays.
// Its callbacks run on the connection's loop thread and emit
// "system-audio-data" through the sink it was given.
#include <functional>
#include <memory>

#include "framework/core/event_sink.h"
#include "framework/core/result.h"
#include "screen_capture/system_audio/audio_format.h"
#include "screen_capture/system_audio/pulse_connection.h"
#include "screen_capture/system_audio/sample_gatherer.h"

namespace talvane::screen_capture {

class LoopbackStream {
 public:
  // Sets up a stream that delivers nothing until start(); the error text is the server's.
  static Result<std::unique_ptr<LoopbackStream>> build(std::unique_ptr<PulseConnection> connection,
                                                       const OutputDevice& device, EventSink& events);
  // Stops capture and joins the loop thread: no callback runs after it returns.
  ~LoopbackStream();
  LoopbackStream(const LoopbackStream&) = delete;
  LoopbackStream& operator=(const LoopbackStream&) = delete;

  // What the server set up, which is what the samples will be.
  AudioFormat format() const { return format_; }

  // Lets the samples flow. `on_started` runs once the server runs the stream, with the loop
  // locked, so that nothing it emits can come after this stream's first samples.
  Status start(const std::function<void()>& on_started);

  // From its return on, this stream hands no more samples on, though it still runs.
  void stop_delivering();

 private:
  LoopbackStream(std::unique_ptr<PulseConnection> connection, AudioFormat format, EventSink& events);
  static void on_state(pa_stream* stream, void* self);
  static void on_read(pa_stream* stream, size_t readable, void* self);
  void deliver(std::span<const float> samples);

  std::unique_ptr<PulseConnection> connection_;
  StreamHandle stream_;
  AudioFormat format_;
  EventSink& events_;
  SampleGatherer gatherer_;
  bool started_ = false;    // written and read with the loop locked
  bool delivering_ = true;  // likewise
};

}  // namespace talvane::screen_capture
