/*
 * Wraps a GStreamer pipeline so that its lifetime follows a C++ object and its failures arrive as
 * exceptions or text. The constructor parses the launch text, callers look up elements and then
 * play, and errors raised while streaming are collected from the pipeline's bus by polling or by
 * waiting for the end. Both ways of reading the bus remove messages from it, so what one takes the
 * other does not see.
 */
#include "podiums/media_pipeline.h"

#include <stdexcept>

namespace talvane::podiums {

namespace {

struct MessageUnref {
  void operator()(GstMessage* message) const { gst_message_unref(message); }
};
struct TextFree {
  void operator()(gchar* text) const { g_free(text); }
};

std::string error_text(GstMessage* message) {
  GError* raw = nullptr;
  gchar* debug = nullptr;
  gst_message_parse_error(message, &raw, &debug);
  // Parsing hands over both the error and the debug text, so both are freed here although only the
  // error is reported.
  std::unique_ptr<GError, ErrorFree> error(raw);
  std::unique_ptr<gchar, TextFree> details(debug);
  const char* source = GST_MESSAGE_SRC_NAME(message);
  return std::string(source != nullptr ? source : "pipeline") + ": " + (error ? error->message : "unknown error");
}

}  // namespace

MediaPipeline::MediaPipeline(const std::string& launch) {
  if (!gstreamer_ready()) throw std::runtime_error("GStreamer did not start");
  GError* raw = nullptr;
  GstElement* pipeline = gst_parse_launch(launch.c_str(), &raw);
  std::unique_ptr<GError, ErrorFree> error(raw);
  // gst_parse_launch() returns a floating reference; sinking it makes this object a real owner.
  if (pipeline != nullptr) pipeline_.reset(GST_ELEMENT(gst_object_ref_sink(pipeline)));
  // GStreamer can return a partly built pipeline together with an error, so either sign counts as
  // failure.
  if (!pipeline_ || error)
    throw std::runtime_error(std::string("GStreamer cannot make the pipeline: ") +
                             (error ? error->message : "no pipeline"));
}

MediaPipeline::~MediaPipeline() { stop(); }

GstElement* MediaPipeline::element(const char* name) const {
  GstElement* found = gst_bin_get_by_name(GST_BIN(pipeline_.get()), name);
  if (found == nullptr) throw std::logic_error(std::string("the pipeline has no element ") + name);
  gst_object_unref(found);  // the bin keeps its own reference
  return found;
}

void MediaPipeline::play() {
  if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    // The state change only says that it failed; the reason, if there is one, is waiting on the
    // bus.
    const auto error = take_error();
    throw std::runtime_error(error.value_or("the pipeline does not play"));
  }
}

void MediaPipeline::stop() {
  // GStreamer needs an element in the NULL state before its last reference goes, so the destructor
  // comes through here first.
  if (pipeline_) gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
}

std::optional<std::string> MediaPipeline::take_error() const {
  std::unique_ptr<GstBus, ObjectUnref> bus(gst_element_get_bus(pipeline_.get()));
  // Popping with a filter discards the other messages it passes, an end-of-stream included, so
  // polling here before wait_for_end() can make that wait run out.
  std::unique_ptr<GstMessage, MessageUnref> message(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
  if (!message) return std::nullopt;
  return error_text(message.get());
}

bool MediaPipeline::wait_for_end(std::chrono::milliseconds limit, std::string& error) const {
  std::unique_ptr<GstBus, ObjectUnref> bus(gst_element_get_bus(pipeline_.get()));
  const auto timeout = static_cast<GstClockTime>(limit.count()) * GST_MSECOND;
  std::unique_ptr<GstMessage, MessageUnref> message(
      gst_bus_timed_pop_filtered(bus.get(), timeout, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
  if (!message) {
    error = "the streams did not end in time";
    return false;
  }
  if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
    error = error_text(message.get());
    return false;
  }
  return true;
}

}  // namespace talvane::podiums
