#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "podiums/media_pipeline.h"

namespace talvane::podiums {

// Writes one recording: the camera's frames as VP8 and the microphone as
// Opus, in a WebM file. The caller stamps every frame and every stretch of
// sound with its time in the recording, so pauses leave no gap. Pushing
// never blocks: when the encoder falls seconds behind, the oldest frames
// waiting are dropped, never the sound.
class WebmRecorder {
 public:
  // Throws when GStreamer cannot start writing to `path`.
  explicit WebmRecorder(std::string path);

  void push_frame(GstBuffer* frame, int64_t pts_ns);
  void push_sound(const int16_t* samples, size_t count, int64_t pts_ns);
  // Closes both streams and waits for the file to be whole; false with
  // `error` filled when it could not be closed properly.
  bool finish(std::chrono::milliseconds limit, std::string& error);
  std::optional<std::string> take_error() const { return pipeline_.take_error(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  MediaPipeline pipeline_;
  GstElement* video_;
  GstElement* audio_;
};

}  // namespace talvane::podiums
