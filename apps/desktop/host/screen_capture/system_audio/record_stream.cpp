/*
 * Holds the connecting, reading and closing steps of a record stream; the first expects the lock
 * held, the second runs on the loop thread, and the last takes the lock itself.
 */
#include "screen_capture/system_audio/record_stream.h"

namespace talvane::screen_capture {

Status connect_record_stream(PulseConnection& pulse, pa_stream* stream, const std::string& source,
                             uint64_t fragment_microseconds, pa_stream_flags_t flags) {
  pa_buffer_attr buffering{};
  // The value -1 leaves a field to the server's default. Only the fragment size is chosen: 10,000
  // microseconds of stereo float at 48,000 Hz is 480 frames of 8 bytes, or 3,840 bytes.
  buffering.maxlength = uint32_t(-1);
  buffering.tlength = uint32_t(-1);
  buffering.prebuf = uint32_t(-1);
  buffering.minreq = uint32_t(-1);
  buffering.fragsize = uint32_t(pa_usec_to_bytes(fragment_microseconds, pa_stream_get_sample_spec(stream)));
  if (pa_stream_connect_record(stream, source.c_str(), &buffering, flags) < 0) return error(pulse.last_error());
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) return ok();
    if (!PA_STREAM_IS_GOOD(state)) return error(pulse.last_error());
    // Woken by the stream's state callback, which the caller must have set before connecting.
    pa_threaded_mainloop_wait(pulse.loop());
  }
}

bool read_fragments(pa_stream* stream, const std::function<void(std::span<const std::byte>)>& keep) {
  while (pa_stream_readable_size(stream) > 0) {
    const void* data = nullptr;
    size_t length = 0;
    if (pa_stream_peek(stream, &data, &length) < 0) return false;
    // Zero length means nothing was peeked, so there is nothing to drop. A hole has a length but
    // no data and must still be dropped to move on.
    if (length == 0) return true;
    if (data) keep({static_cast<const std::byte*>(data), length});
    pa_stream_drop(stream);
  }
  return true;
}

void close_record_stream(std::unique_ptr<PulseConnection>& connection, StreamHandle& stream) {
  if (!connection) return;
  if (stream) {
    // The lock ends with this block, because stop_loop waits for a thread that needs it.
    LoopLock lock(connection->loop());
    pa_stream_set_read_callback(stream.get(), nullptr, nullptr);
    pa_stream_set_state_callback(stream.get(), nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream.get()))) pa_stream_disconnect(stream.get());
  }
  connection->stop_loop();
  // The stream goes while its context and loop still exist.
  stream.reset();
  connection.reset();
}

}  // namespace talvane::screen_capture
