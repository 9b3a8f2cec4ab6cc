#include "podiums/webm_repair.h"

#include <chrono>
#include <mutex>

#include "podiums/media_pipeline.h"

namespace talvane::podiums {

namespace {

constexpr std::chrono::minutes kRewriteLimit{10};

struct Rewrite {
  GstElement* pipeline;
  GstElement* mux;
  std::mutex mutex;
  int streams = 0;
};

// Each stream of the cut-off file goes through a queue (and a parser for
// Opus, whose caps the muxer needs in full) into the new file's muxer.
void link_stream(GstElement*, GstPad* pad, gpointer data) {
  auto& rewrite = *static_cast<Rewrite*>(data);
  std::unique_ptr<GstCaps, CapsUnref> caps(gst_pad_get_current_caps(pad));
  if (!caps) caps.reset(gst_pad_query_caps(pad, nullptr));
  const std::string kind = gst_structure_get_name(gst_caps_get_structure(caps.get(), 0));
  const bool video = kind.rfind("video/", 0) == 0;
  if (!video && kind != "audio/x-opus") return;

  std::lock_guard lock(rewrite.mutex);
  GstElement* queue = gst_element_factory_make("queue", nullptr);
  // Unbounded: the muxer waits for both streams, and one may begin seconds later in the
  // file (frames a busy machine could not encode in time); a full queue would stall the
  // demuxer before the other stream's first piece, and the rewrite would never end.
  g_object_set(queue, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time", static_cast<guint64>(0), nullptr);
  GstElement* parser = video ? nullptr : gst_element_factory_make("opusparse", nullptr);
  gst_bin_add(GST_BIN(rewrite.pipeline), queue);
  if (parser != nullptr) gst_bin_add(GST_BIN(rewrite.pipeline), parser);
  GstElement* last = parser != nullptr ? parser : queue;
  if (parser != nullptr) gst_element_link(queue, parser);
  GstPad* target = gst_element_request_pad_simple(rewrite.mux, video ? "video_%u" : "audio_%u");
  std::unique_ptr<GstPad, ObjectUnref> out(gst_element_get_static_pad(last, "src"));
  std::unique_ptr<GstPad, ObjectUnref> in(gst_element_get_static_pad(queue, "sink"));
  if (target != nullptr && gst_pad_link(out.get(), target) == GST_PAD_LINK_OK &&
      gst_pad_link(pad, in.get()) == GST_PAD_LINK_OK)
    ++rewrite.streams;
  if (target != nullptr) gst_object_unref(target);
  if (parser != nullptr) gst_element_sync_state_with_parent(parser);
  gst_element_sync_state_with_parent(queue);
}

}  // namespace

bool rewrite_webm(const std::string& from, const std::string& to, std::string& error) {
  MediaPipeline pipeline("filesrc name=source ! matroskademux name=demux webmmux name=mux ! filesink name=file");
  g_object_set(pipeline.element("source"), "location", from.c_str(), nullptr);
  g_object_set(pipeline.element("file"), "location", to.c_str(), nullptr);
  Rewrite rewrite;
  GstElement* demux = pipeline.element("demux");
  rewrite.mux = pipeline.element("mux");
  rewrite.pipeline = GST_ELEMENT(gst_element_get_parent(demux));
  gst_object_unref(rewrite.pipeline);  // the pipeline outlives the rewrite
  g_signal_connect(demux, "pad-added", G_CALLBACK(link_stream), &rewrite);
  try {
    pipeline.play();
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
  const bool ended = pipeline.wait_for_end(kRewriteLimit, error);
  pipeline.stop();
  g_signal_handlers_disconnect_by_data(demux, &rewrite);
  if (rewrite.streams == 0) {
    if (ended) error = "no stream to keep";
    return false;
  }
  return ended;
}

}  // namespace talvane::podiums
