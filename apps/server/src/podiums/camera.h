#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "podiums/media_pipeline.h"

namespace talvane::podiums {

// The podium's camera: a moving test picture with the time of day drawn on
// it, live at the camera's rate. Its frames are taken one by one; while the
// preview is on, each is also made into a JPEG image.
class Camera {
 public:
  // `position` picks the picture of the podium's n-th camera. Throws when
  // GStreamer cannot start it.
  explicit Camera(int64_t position);

  void select(int64_t position);
  void set_preview(bool on);
  // The next frame (I420), waiting at most `wait`; null when none came.
  Buffer next_frame(std::chrono::milliseconds wait);
  // The JPEG images made since the last call, oldest first.
  std::vector<std::string> take_jpegs();
  std::optional<std::string> take_error() const { return pipeline_.take_error(); }

 private:
  MediaPipeline pipeline_;
  GstElement* source_;
  GstElement* frames_;
  GstElement* valve_;
  GstElement* jpegs_;
};

}  // namespace talvane::podiums
