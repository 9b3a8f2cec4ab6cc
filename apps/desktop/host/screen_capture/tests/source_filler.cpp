/*
 * Opens corked record streams on one source until the server refuses one, and keeps those that
 * succeeded so that their places stay taken. The PulseAudio loop runs on its own thread, so the
 * streams are opened and disconnected under LoopLock, and the state callback signals the loop to
 * wake whoever waits on it.
 */
#include "screen_capture/tests/source_filler.h"

#include "screen_capture/system_audio/record_stream.h"

namespace talvane::screen_capture::testing {

namespace {

// Far above any server's limit: a server that takes them all fails the test, not hangs it.
constexpr size_t most_streams = 4096;

void on_state(pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

}  // namespace

SourceFiller::SourceFiller(const std::string& source) {
  auto connection = PulseConnection::open();
  if (!connection) {
    refusal_ = "no connection: " + connection.error();
    return;
  }
  connection_ = std::move(*connection);
  LoopLock lock(connection_->loop());
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 48000, 2};
  // Reaching the cap ends the loop with refusal_ still empty, which tells a test that no limit was
  // met.
  while (streams_.size() < most_streams) {
    // Declared after the lock and so destroyed before it: a stream that is refused is released
    // while the loop is still locked.
    StreamHandle stream(pa_stream_new(connection_->context(), "Filler", &spec, nullptr));
    if (!stream) {
      refusal_ = connection_->last_error();
      return;
    }
    pa_stream_set_state_callback(stream.get(), on_state, connection_->loop());
    // Corked: they hold their place without taking any samples.
    if (auto connected = connect_record_stream(*connection_, stream.get(), source, 10'000, PA_STREAM_START_CORKED);
        !connected) {
      refusal_ = connected.error();
      pa_stream_set_state_callback(stream.get(), nullptr, nullptr);
      return;
    }
    streams_.push_back(std::move(stream));
  }
}

SourceFiller::~SourceFiller() {
  // Without a connection the constructor opened no streams.
  if (!connection_) return;
  {
    LoopLock lock(connection_->loop());
    for (auto& stream : streams_) {
      // Cleared before disconnecting, so the state change that follows no longer reaches on_state.
      pa_stream_set_state_callback(stream.get(), nullptr, nullptr);
      pa_stream_disconnect(stream.get());
    }
  }
  // The lock is released by now, as the loop's thread needs it to finish. Once the loop has
  // stopped, the streams can go without a lock, and they go before the connection whose context
  // they were made in.
  connection_->stop_loop();
  streams_.clear();
  connection_.reset();
}

}  // namespace talvane::screen_capture::testing
