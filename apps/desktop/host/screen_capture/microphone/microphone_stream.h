#pragma once
// The microphone taken straight from the sound server and encoded to Opus in the host, so a
// page records it without running an audio graph of its own. Packets wait here until the
// page takes them; none is dropped.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/result.h"
#include "screen_capture/microphone/opus_packetizer.h"
#include "screen_capture/system_audio/pulse_connection.h"
#include "screen_capture/system_audio/sample_gatherer.h"

namespace talvane::screen_capture {

struct MicrophonePackets {
  uint64_t first = 0;  // index of the first packet given, counted from the start of the take
  std::vector<std::string> packets;
  std::string failure;  // set once the stream or the encoder stopped on its own
};

class MicrophoneStream {
 public:
  // Records the source whose description is `label` (what the pages show a microphone as).
  static Result<std::unique_ptr<MicrophoneStream>> open(const std::string& label, int bits_per_second);
  // Stops capture and joins the loop thread: no callback runs after it returns.
  ~MicrophoneStream();
  MicrophoneStream(const MicrophoneStream&) = delete;
  MicrophoneStream& operator=(const MicrophoneStream&) = delete;

  std::string header() const { return header_; }
  // While paused the sound is not kept: the track goes on from where it stood.
  void set_paused(bool paused);
  MicrophonePackets take();
  // Ends the capture; what it gives is the rest of the packets, the part frame included.
  MicrophonePackets finish();

 private:
  MicrophoneStream(std::unique_ptr<PulseConnection> connection, OpusPacketizer packetizer);
  static void on_state(pa_stream* stream, void* self);
  static void on_read(pa_stream* stream, size_t readable, void* self);
  void end_stream();
  MicrophonePackets take_locked();

  std::unique_ptr<PulseConnection> connection_;
  StreamHandle stream_;
  std::string header_;

  std::mutex lock_;  // what follows is shared between the loop thread and the caller's
  OpusPacketizer packetizer_;
  SampleGatherer gatherer_;  // into the packetizer
  uint64_t taken_ = 0;
  bool paused_ = false;
  bool started_ = false;
  std::string failure_;
};

}  // namespace talvane::screen_capture
