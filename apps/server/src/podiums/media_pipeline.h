#pragma once
#include <gst/gst.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "util/gstreamer.h"

namespace talvane::podiums {

// What the podium's camera gives: 640×360 at 15 frames a second.
inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 360;
inline constexpr int kFramesPerSecond = 15;

struct SampleUnref {
  void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};
using Sample = std::unique_ptr<GstSample, SampleUnref>;

struct BufferUnref {
  void operator()(GstBuffer* buffer) const { gst_buffer_unref(buffer); }
};
using Buffer = std::unique_ptr<GstBuffer, BufferUnref>;

// A pipeline made from fixed launch text (never from outside input), stopped
// and freed when this goes. Its elements are looked up by name.
class MediaPipeline {
 public:
  // Throws std::runtime_error when GStreamer cannot make it.
  explicit MediaPipeline(const std::string& launch);
  MediaPipeline(const MediaPipeline&) = delete;
  MediaPipeline& operator=(const MediaPipeline&) = delete;
  ~MediaPipeline();

  // Borrowed: the pipeline holds it.
  GstElement* element(const char* name) const;
  // Throws with GStreamer's reason when the pipeline refuses to play.
  void play();
  void stop();
  // The first error posted since the last call, without waiting.
  std::optional<std::string> take_error() const;
  // Waits for the end of the streams; false with `error` filled on an error
  // or when `limit` passes first.
  bool wait_for_end(std::chrono::milliseconds limit, std::string& error) const;

 private:
  std::unique_ptr<GstElement, ObjectUnref> pipeline_;
};

}  // namespace talvane::podiums
