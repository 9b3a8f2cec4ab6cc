#include "screen_capture/system_audio/loopback_stream.h"

#include <cstddef>
#include <string>

#include "framework/core/callback_guard.h"
#include "screen_capture/log.h"
#include "screen_capture/system_audio/audio_events.h"
#include "screen_capture/system_audio/record_stream.h"

namespace talvane::screen_capture {

namespace {

// The server's own default fragment is about two seconds, which would put the
// system's sound that far behind the screen; ask for a short period instead.
constexpr uint64_t fragment_microseconds = 10'000;

void on_cork_done(pa_stream*, int success, void* data) {
  auto* result = static_cast<std::pair<pa_threaded_mainloop*, int>*>(data);
  result->second = success;
  pa_threaded_mainloop_signal(result->first, 0);
}

}  // namespace

LoopbackStream::LoopbackStream(std::unique_ptr<PulseConnection> connection, AudioFormat format, EventSink& events)
    : connection_(std::move(connection)),
      format_(format),
      events_(events),
      gatherer_(format.channels, [this](std::span<const float> samples) { deliver(samples); }) {}

Result<std::unique_ptr<LoopbackStream>> LoopbackStream::build(std::unique_ptr<PulseConnection> connection,
                                                              const OutputDevice& device, EventSink& events) {
  std::unique_ptr<LoopbackStream> capture(new LoopbackStream(std::move(connection), device.format, events));
  PulseConnection& pulse = *capture->connection_;
  LoopLock lock(pulse.loop());

  const pa_sample_spec wanted{PA_SAMPLE_FLOAT32NE, device.format.sample_rate, uint8_t(device.format.channels)};
  // An empty name would record the default source: a microphone, not the output.
  if (device.monitor_source.empty()) return error("the output has no monitor source");
  if (!pa_sample_spec_valid(&wanted))
    return error("the output's format is not usable: " + std::to_string(wanted.rate) + " Hz, " +
                 std::to_string(wanted.channels) + " channels");
  capture->stream_.reset(pa_stream_new(pulse.context(), "System audio", &wanted, nullptr));
  if (!capture->stream_) return error(pulse.last_error());
  pa_stream* stream = capture->stream_.get();
  pa_stream_set_state_callback(stream, &LoopbackStream::on_state, capture.get());
  pa_stream_set_read_callback(stream, &LoopbackStream::on_read, capture.get());

  // Corked: no sample flows before the format is announced. Not movable: if
  // the output goes away the stream fails rather than drift to a microphone.
  const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
  if (auto connected = connect_record_stream(pulse, stream, device.monitor_source, fragment_microseconds, flags);
      !connected)
    return Error{connected.error()};

  const pa_sample_spec* granted = pa_stream_get_sample_spec(stream);
  const AudioFormat granted_format{granted->rate, granted->channels};
  if (granted_format != capture->format_) {
    capture->format_ = granted_format;
    capture->gatherer_ = SampleGatherer(
        granted_format.channels, [raw = capture.get()](std::span<const float> samples) { raw->deliver(samples); });
  }
  return capture;
}

LoopbackStream::~LoopbackStream() { close_record_stream(connection_, stream_); }

Status LoopbackStream::start(const std::function<void()>& on_started) {
  PulseConnection& pulse = *connection_;
  LoopLock lock(pulse.loop());
  started_ = true;
  std::pair<pa_threaded_mainloop*, int> result{pulse.loop(), 0};
  pa_operation* uncork = pa_stream_cork(stream_.get(), 0, on_cork_done, &result);
  if (!uncork || !pulse.wait_for(uncork) || !result.second) {
    started_ = false;
    return error(pulse.last_error());
  }
  // The read callback runs on the loop thread, which waits for this lock.
  on_started();
  return ok();
}

void LoopbackStream::stop_delivering() {
  LoopLock lock(connection_->loop());
  delivering_ = false;
}

void LoopbackStream::on_state(pa_stream* stream, void* self) {
  auto* capture = static_cast<LoopbackStream*>(self);
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (capture->started_ && !PA_STREAM_IS_GOOD(state)) {
    // Only logged: the stream stays stored until it is stopped or replaced.
    guarded("audio stream state",
            [&] { log_line(LogLevel::error, "[SystemAudio] Stream error: " + capture->connection_->last_error()); });
  }
  pa_threaded_mainloop_signal(capture->connection_->loop(), 0);
}

void LoopbackStream::on_read(pa_stream* stream, size_t, void* self) {
  auto* capture = static_cast<LoopbackStream*>(self);
  // Nothing may unwind through the server library's frames; a fragment that cannot be held
  // (out of memory) is lost alone.
  const bool read = read_fragments(stream, [&](std::span<const std::byte> bytes) {
    guarded("audio stream read", [&] { capture->gatherer_.append(bytes); });
  });
  if (!read)
    guarded("audio stream read",
            [&] { log_line(LogLevel::error, "[SystemAudio] Stream error: " + capture->connection_->last_error()); });
}

void LoopbackStream::deliver(std::span<const float> samples) {
  if (!delivering_) return;
  // A sink that cannot take the event loses this run only, as with any event.
  guarded("audio data event", [&] { events_.emit_all(system_audio_data_event, chunk_payload(samples)); });
}

}  // namespace talvane::screen_capture
