/*
 * Runs a GStreamer test source as a podium's camera and hands out its pictures in two forms. The
 * source is split into a branch of raw frames, pulled one at a time, and a branch of JPEG images
 * behind a valve, which the preview switch opens. Both branches drop old pictures when nobody
 * collects them, so a slow reader loses frames but never stalls the source.
 */
#include "podiums/camera.h"

#include <gst/app/gstappsink.h>

namespace talvane::podiums {

namespace {

std::string launch_text() {
  const std::string size = "width=" + std::to_string(kFrameWidth) + ",height=" + std::to_string(kFrameHeight) +
                           ",framerate=" + std::to_string(kFramesPerSecond) + "/1";
  // The valve starts shut, so nothing is encoded until a preview is wanted. async=false lets the
  // sinks change state without waiting for a first buffer, which the shut valve would withhold
  // from `jpegs`.
  return "videotestsrc name=source is-live=true ! video/x-raw,format=I420," + size +
         " ! clockoverlay time-format=\"%H:%M:%S\" halignment=right valignment=top font-desc=\"Sans Bold 20\" "
         "shaded-background=true ! tee name=split "
         "split. ! queue max-size-buffers=3 leaky=downstream ! appsink name=frames max-buffers=3 drop=true sync=false "
         "async=false "
         "split. ! queue max-size-buffers=2 leaky=downstream ! valve name=preview drop=true ! jpegenc quality=75 ! "
         "appsink name=jpegs max-buffers=4 drop=true sync=false async=false";
}

}  // namespace

Camera::Camera(int64_t position)
    : pipeline_(launch_text()),
      source_(pipeline_.element("source")),
      frames_(pipeline_.element("frames")),
      valve_(pipeline_.element("preview")),
      jpegs_(pipeline_.element("jpegs")) {
  // The picture is chosen before playing so that the first frame already shows it.
  select(position);
  pipeline_.play();
}

void Camera::select(int64_t position) {
  // Each camera of a podium shows a picture of its own, and each one moves.
  if (position % 2 == 0) {
    gst_util_set_object_arg(G_OBJECT(source_), "pattern", "ball");
    g_object_set(source_, "horizontal-speed", 0, nullptr);
  } else {
    gst_util_set_object_arg(G_OBJECT(source_), "pattern", "smpte");
    g_object_set(source_, "horizontal-speed", 4, nullptr);
  }
}

void Camera::set_preview(bool on) { g_object_set(valve_, "drop", on ? FALSE : TRUE, nullptr); }

Buffer Camera::next_frame(std::chrono::milliseconds wait) {
  Sample sample(
      gst_app_sink_try_pull_sample(GST_APP_SINK(frames_), static_cast<GstClockTime>(wait.count()) * GST_MSECOND));
  if (!sample) return nullptr;
  GstBuffer* buffer = gst_sample_get_buffer(sample.get());
  // The sample owns the buffer and is released on return, so the caller gets a reference of its
  // own.
  return Buffer(buffer != nullptr ? gst_buffer_ref(buffer) : nullptr);
}

std::vector<std::string> Camera::take_jpegs() {
  std::vector<std::string> images;
  // A zero timeout takes what is ready and stops at the first empty pull. An image that cannot be
  // mapped is skipped.
  while (Sample sample{gst_app_sink_try_pull_sample(GST_APP_SINK(jpegs_), 0)}) {
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstMapInfo map;
    if (buffer == nullptr || !gst_buffer_map(buffer, &map, GST_MAP_READ)) continue;
    images.emplace_back(reinterpret_cast<const char*>(map.data), map.size);
    gst_buffer_unmap(buffer, &map);
  }
  return images;
}

}  // namespace talvane::podiums
