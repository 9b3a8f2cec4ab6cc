/*
 * Records one microphone through PulseAudio and hands out Opus packets. The loop thread's read
 * callback passes fragments to the gatherer, whose samples go into the packetizer, and the caller
 * collects the packets with take or finish. lock_ guards what both threads touch; where the loop
 * lock is needed too, it is taken first, as in the callbacks. The first failure is kept and
 * travels with each later answer.
 */
#include "screen_capture/microphone/microphone_stream.h"

#include <cstddef>

#include "framework/core/callback_guard.h"
#include "screen_capture/system_audio/record_stream.h"

namespace talvane::screen_capture {

namespace {

// Long enough that the host wakes rarely, short enough that a pause or a stop keeps what was
// said just before it.
constexpr uint64_t fragment_microseconds = 40'000;

}  // namespace

// The header is read before the packetizer is moved from, which holds because header_ is declared
// ahead of packetizer_. The append result can be ignored, as the packetizer remembers its failure
// and on_read picks it up.
MicrophoneStream::MicrophoneStream(std::unique_ptr<PulseConnection> connection, OpusPacketizer packetizer)
    : connection_(std::move(connection)),
      header_(packetizer.header()),
      packetizer_(std::move(packetizer)),
      gatherer_(1, [this](std::span<const float> samples) { (void)packetizer_.append(samples); }) {}

Result<std::unique_ptr<MicrophoneStream>> MicrophoneStream::open(const std::string& label, int bits_per_second) {
  auto connection = PulseConnection::open();
  if (!connection) return error("cannot reach the sound server: " + connection.error());
  auto source = (*connection)->source_described_as(label);
  if (!source) return Error{source.error()};
  auto packetizer = OpusPacketizer::create(bits_per_second);
  if (!packetizer) return Error{packetizer.error()};

  std::unique_ptr<MicrophoneStream> capture(new MicrophoneStream(std::move(*connection), std::move(*packetizer)));
  PulseConnection& pulse = *capture->connection_;
  // Declared after capture, so an early return releases the loop before capture's destructor shuts
  // the stream down.
  LoopLock loop(pulse.loop());
  const pa_sample_spec wanted{PA_SAMPLE_FLOAT32NE, OpusPacketizer::sample_rate, 1};
  capture->stream_.reset(pa_stream_new(pulse.context(), "Microphone", &wanted, nullptr));
  if (!capture->stream_) return error(pulse.last_error());
  pa_stream* stream = capture->stream_.get();
  pa_stream_set_state_callback(stream, &MicrophoneStream::on_state, capture.get());
  pa_stream_set_read_callback(stream, &MicrophoneStream::on_read, capture.get());

  // Not movable: if the microphone goes away the recording says so rather than drift to another.
  // The server converts to the rate and channels asked for, as the pages' own capture does.
  const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
  // The fragment of 40 ms is 1920 samples at 48 kHz, two Opus frames.
  if (auto connected = connect_record_stream(pulse, stream, *source, fragment_microseconds, flags); !connected)
    return Error{connected.error()};
  const pa_sample_spec* granted = pa_stream_get_sample_spec(stream);
  if (granted->rate != wanted.rate || granted->channels != 1 || granted->format != wanted.format)
    return error("the sound server gives the microphone in another format");
  std::lock_guard guard(capture->lock_);
  // Until this is set on_state records no failure, because errors while connecting are returned
  // from here instead.
  capture->started_ = true;
  return capture;
}

MicrophoneStream::~MicrophoneStream() { end_stream(); }

void MicrophoneStream::end_stream() { close_record_stream(connection_, stream_); }

void MicrophoneStream::set_paused(bool paused) {
  std::lock_guard guard(lock_);
  paused_ = paused;
}

// The caller must hold lock_. With 10 packets taken and 5 waiting, the answer has first = 10 and
// taken_ becomes 15.
MicrophonePackets MicrophoneStream::take_locked() {
  MicrophonePackets answer{taken_, packetizer_.take(), failure_};
  taken_ += answer.packets.size();
  return answer;
}

MicrophonePackets MicrophoneStream::take() {
  std::lock_guard guard(lock_);
  return take_locked();
}

MicrophonePackets MicrophoneStream::finish() {
  // Ended before lock_ is taken: a callback may be waiting for that lock, and joining its thread
  // while holding it would deadlock.
  end_stream();
  std::lock_guard guard(lock_);
  // Flushed before the packetizer finishes, so samples still in the gatherer come ahead of the
  // padding of the last frame.
  gatherer_.flush();
  if (!packetizer_.finish() && failure_.empty()) failure_ = packetizer_.failure();
  return take_locked();
}

void MicrophoneStream::on_state(pa_stream* stream, void* self) {
  auto* capture = static_cast<MicrophoneStream*>(self);
  guarded("microphone stream state", [&] {
    std::lock_guard guard(capture->lock_);
    if (capture->started_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) && capture->failure_.empty())
      capture->failure_ = "The microphone stopped: " + capture->connection_->last_error();
  });
  // Wakes a thread waiting on the loop for this state change.
  pa_threaded_mainloop_signal(capture->connection_->loop(), 0);
}

void MicrophoneStream::on_read(pa_stream* stream, size_t, void* self) {
  auto* capture = static_cast<MicrophoneStream*>(self);
  // Nothing may unwind through the server library's frames; a fragment that cannot be held
  // (out of memory) is lost alone.
  const bool read = read_fragments(stream, [&](std::span<const std::byte> bytes) {
    guarded("microphone stream read", [&] {
      std::lock_guard guard(capture->lock_);
      // Fragments are read from the server during a pause too, but dropped here.
      if (!capture->paused_) capture->gatherer_.append(bytes);
    });
  });
  // Runs after the whole read and leaves an earlier failure in place, so the first cause is the
  // one reported.
  guarded("microphone stream read", [&] {
    std::lock_guard guard(capture->lock_);
    if (!capture->failure_.empty()) return;
    if (!read)
      capture->failure_ = "The microphone stopped: " + capture->connection_->last_error();
    else if (!capture->packetizer_.failure().empty())
      capture->failure_ = capture->packetizer_.failure();
  });
}

}  // namespace talvane::screen_capture
