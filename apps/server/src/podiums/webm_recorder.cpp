/*
 * Encodes raw camera frames and mono microphone samples into one WebM file through a GStreamer
 * pipeline, where each source has its own encoder and both meet in the muxer. The constructor
 * creates the file and starts the pipeline, the push methods queue stamped buffers, and finish
 * ends both streams and waits.
 */
#include "podiums/webm_recorder.h"

#include <fcntl.h>
#include <gst/app/gstappsrc.h>

#include <stdexcept>

#include "podiums/lecture.h"
#include "util/unique_fd.h"

namespace talvane::podiums {

namespace {

// With the byte and buffer limits at 0, only time bounds the queues: 3 s of video and 30 s of
// sound. Pushing doesn't block; a full queue drops its oldest buffers instead.
std::string launch_text() {
  const std::string video_caps = "video/x-raw,format=I420,width=" + std::to_string(kFrameWidth) +
                                 ",height=" + std::to_string(kFrameHeight) +
                                 ",framerate=" + std::to_string(kFramesPerSecond) + "/1";
  const std::string audio_caps =
      "audio/x-raw,format=S16LE,layout=interleaved,channels=1,rate=" + std::to_string(kMicrophoneRate);
  // Both sources keep what waits for the encoders within a few seconds.
  return "appsrc name=video format=time block=false leaky-type=downstream max-bytes=0 max-buffers=0 "
         "max-time=3000000000 caps=\"" +
         video_caps +
         "\" ! vp8enc deadline=1 cpu-used=16 threads=2 keyframe-max-dist=30 lag-in-frames=0 target-bitrate=600000 ! "
         "queue ! "
         "webmmux name=mux ! filesink name=file sync=false buffer-mode=unbuffered "
         "appsrc name=audio format=time block=false leaky-type=downstream max-bytes=0 max-buffers=0 "
         "max-time=30000000000 caps=\"" +
         audio_caps + "\" ! audioconvert ! audioresample ! opusenc bitrate=32000 ! queue ! mux.";
}

}  // namespace

WebmRecorder::WebmRecorder(std::string path)
    : path_(std::move(path)),
      pipeline_(launch_text()),
      video_(pipeline_.element("video")),
      audio_(pipeline_.element("audio")) {
  // The file is its owner's alone from the start, like every stored file.
  const UniqueFd file(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (file.get() < 0) throw std::runtime_error("cannot create " + path_);
  // Set before playing, since the sink opens its file on starting; it reuses the file created
  // above, which keeps its 0600 mode.
  g_object_set(pipeline_.element("file"), "location", path_.c_str(), nullptr);
  pipeline_.play();
}

void WebmRecorder::push_frame(GstBuffer* frame, int64_t pts_ns) {
  // A new buffer over the same memory: the camera's frame is not copied.
  GstBuffer* stamped = gst_buffer_copy(frame);
  GST_BUFFER_PTS(stamped) = static_cast<GstClockTime>(pts_ns);
  GST_BUFFER_DTS(stamped) = GST_CLOCK_TIME_NONE;
  GST_BUFFER_DURATION(stamped) = GST_SECOND / kFramesPerSecond;
  // The push takes ownership of the stamped buffer, while the caller keeps its reference to the
  // frame.
  gst_app_src_push_buffer(GST_APP_SRC(video_), stamped);
}

void WebmRecorder::push_sound(const int16_t* samples, size_t count, int64_t pts_ns) {
  if (count == 0) return;
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, count * sizeof(int16_t), nullptr);
  gst_buffer_fill(buffer, 0, samples, count * sizeof(int16_t));
  GST_BUFFER_PTS(buffer) = static_cast<GstClockTime>(pts_ns);
  // Multiplies before dividing without overflowing 64 bits, so half a second's worth of samples
  // gives 500,000,000 ns.
  GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(count, GST_SECOND, kMicrophoneRate);
  gst_app_src_push_buffer(GST_APP_SRC(audio_), buffer);
}

bool WebmRecorder::finish(std::chrono::milliseconds limit, std::string& error) {
  // Both sources must end, because the muxer completes the file only once each of its inputs has.
  // The pipeline is stopped even when the wait fails, and false then tells the caller that the
  // file may be incomplete.
  gst_app_src_end_of_stream(GST_APP_SRC(video_));
  gst_app_src_end_of_stream(GST_APP_SRC(audio_));
  const bool ended = pipeline_.wait_for_end(limit, error);
  pipeline_.stop();
  return ended;
}

}  // namespace talvane::podiums
