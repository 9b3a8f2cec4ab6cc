/*
 * Decodes a recording to mono 16-bit samples with a GStreamer pipeline and hands them to a
 * callback. The pipeline starts as two separate halves, source with decoder and converter to
 * appsink; on_pad_added joins them when decodebin offers a raw audio pad. The decodebin callbacks
 * run on GStreamer's own threads and report through the flags in Wiring. Meanwhile the calling
 * thread pulls samples in a loop that also watches for errors, the end of the stream, missing
 * audio and stalls.
 */
#include "speech/audio_file_decoder.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "speech/recogniser.h"
#include "util/gstreamer.h"

namespace talvane::speech {

namespace {

struct MessageUnref {
  void operator()(GstMessage* message) const { gst_message_unref(message); }
};
struct SampleUnref {
  void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};

// decodebin's answer to "autoplug-select"; the enum is not in a public header.
constexpr int kAutoplugTry = 0;
constexpr int kAutoplugExpose = 1;
// Decoding runs far faster than real time: this long without audio is a stuck file.
constexpr auto kStall = std::chrono::seconds(60);

// What the decodebin callbacks share with the pulling thread.
struct Wiring {
  // Both pointers are borrowed and are set before the pad callbacks are connected, so the
  // streaming threads can read them without a lock. The flags change while the pipeline runs and
  // are therefore atomic.
  GstElement* pipeline = nullptr;
  GstElement* audio_in = nullptr;  // the converter's sink side
  std::atomic<bool> audio_linked{false};
  std::atomic<bool> no_more_pads{false};
};

// Video is never decoded: its encoded stream is exposed and thrown away.
int skip_video_decoders(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer) {
  // The class is a slash-separated text: "Codec/Decoder/Video" is exposed undecoded, while
  // "Codec/Demuxer" and "Codec/Decoder/Audio" are tried as usual.
  const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
  const std::string kind = klass != nullptr ? klass : "";
  const bool decoder = kind.find("Decoder") != std::string::npos;
  const bool picture = kind.find("Video") != std::string::npos || kind.find("Image") != std::string::npos;
  return decoder && picture ? kAutoplugExpose : kAutoplugTry;
}

void discard(Wiring& wiring, GstPad* pad) {
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  if (sink == nullptr) return;
  // Without sync the sink drops data as fast as it comes instead of by timestamp; without async,
  // adding it does not make the pipeline wait for its first buffer.
  g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
  gst_bin_add(GST_BIN(wiring.pipeline), sink);
  // An element added to a running bin does not take on the bin's state by itself, and a sink left
  // in its initial state would not accept data.
  gst_element_sync_state_with_parent(sink);
  std::unique_ptr<GstPad, ObjectUnref> sink_pad(gst_element_get_static_pad(sink, "sink"));
  gst_pad_link(pad, sink_pad.get());
}

void on_pad_added(GstElement*, GstPad* pad, gpointer data) {
  auto& wiring = *static_cast<Wiring*>(data);
  std::unique_ptr<GstCaps, CapsUnref> caps(gst_pad_get_current_caps(pad));
  // A new pad may have no negotiated caps yet; the caps it could produce are used then.
  if (!caps) caps.reset(gst_pad_query_caps(pad, nullptr));
  const GstStructure* structure = caps ? gst_caps_get_structure(caps.get(), 0) : nullptr;
  const std::string name = structure != nullptr ? gst_structure_get_name(structure) : "";
  // exchange claims the one audio place: the first raw audio pad reads false and is linked, a
  // later one reads true and is discarded.
  if (name.rfind("audio/x-raw", 0) == 0 && !wiring.audio_linked.exchange(true)) {
    std::unique_ptr<GstPad, ObjectUnref> sink_pad(gst_element_get_static_pad(wiring.audio_in, "sink"));
    if (gst_pad_link(pad, sink_pad.get()) == GST_PAD_LINK_OK) return;
    // Frees the place for another audio pad and lets the pulling loop see that no audio is linked;
    // this pad goes on to discard.
    wiring.audio_linked = false;
  }
  // A second audio stream, video, subtitles: unlinked pads would stop the pipeline.
  discard(wiring, pad);
}

void on_no_more_pads(GstElement*, gpointer data) { static_cast<Wiring*>(data)->no_more_pads = true; }

GstElement* make(const char* factory) {
  GstElement* element = gst_element_factory_make(factory, nullptr);
  if (element == nullptr) throw std::runtime_error(std::string("the GStreamer element ") + factory + " is missing");
  return element;
}

class Pipeline {
 public:
  Pipeline() : pipeline_(gst_pipeline_new(nullptr)) {}
  // Runs before pipeline_ drops its reference: an element must be in the NULL state when it is
  // destroyed, and the change stops the streaming threads that use Wiring.
  ~Pipeline() { gst_element_set_state(pipeline_.get(), GST_STATE_NULL); }
  GstElement* get() const { return pipeline_.get(); }

 private:
  std::unique_ptr<GstElement, ObjectUnref> pipeline_;
};

}  // namespace

double decode_audio_file(const std::string& path,
                         const std::function<void(std::span<const int16_t>, const DecodeProgress&)>& take,
                         const std::function<bool()>& keep_going) {
  if (!gstreamer_ready()) throw std::runtime_error("GStreamer could not start on this computer");
  // The wiring outlives the pipeline: its streaming threads call back into it until it stops.
  Wiring wiring;
  Pipeline pipeline;
  wiring.pipeline = pipeline.get();

  GstElement* source = make("filesrc");
  GstElement* decoder = make("decodebin");
  GstElement* convert = make("audioconvert");
  GstElement* resample = make("audioresample");
  GstElement* sink = make("appsink");
  // The bin takes over the new elements' floating references, so these raw pointers stay valid as
  // long as the pipeline does.
  gst_bin_add_many(GST_BIN(pipeline.get()), source, decoder, convert, resample, sink, nullptr);
  // The path is a property value, never part of a pipeline description.
  g_object_set(source, "location", path.c_str(), nullptr);
  std::unique_ptr<GstCaps, CapsUnref> caps(
      gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
                          "rate", G_TYPE_INT, kSampleRate, "channels", G_TYPE_INT, 1, nullptr));
  // At 64 waiting buffers the decoder is held back, so a slow `take` does not let decoded audio
  // pile up in memory.
  g_object_set(sink, "caps", caps.get(), "sync", FALSE, "max-buffers", 64, nullptr);
  if (!gst_element_link(source, decoder) || !gst_element_link_many(convert, resample, sink, nullptr))
    throw std::runtime_error("the audio decoding pipeline could not be built");
  wiring.audio_in = convert;
  g_signal_connect(decoder, "autoplug-select", G_CALLBACK(skip_video_decoders), nullptr);
  g_signal_connect(decoder, "pad-added", G_CALLBACK(on_pad_added), &wiring);
  g_signal_connect(decoder, "no-more-pads", G_CALLBACK(on_no_more_pads), &wiring);

  // The state change usually completes later, so passing this test does not prove the file
  // readable; later failures arrive on the bus.
  if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
    throw DecodeError("The recording could not be opened.");

  std::unique_ptr<GstBus, ObjectUnref> bus(gst_element_get_bus(pipeline.get()));
  auto* appsink = GST_APP_SINK(sink);
  DecodeProgress progress;
  size_t total_samples = 0;
  auto last_sample = std::chrono::steady_clock::now();
  while (keep_going()) {
    std::unique_ptr<GstMessage, MessageUnref> message(
        gst_bus_pop_filtered(bus.get(), static_cast<GstMessageType>(GST_MESSAGE_ERROR)));
    if (message) {
      GError* raw = nullptr;
      gst_message_parse_error(message.get(), &raw, nullptr);
      std::unique_ptr<GError, ErrorFree> error(raw);
      throw DecodeError(std::string("The recording could not be decoded: ") +
                        (error ? error->message : "unknown error"));
    }
    // The wait is limited to 0.1 s so that keep_going, the bus and the stall limit are looked at
    // even when no audio comes.
    std::unique_ptr<GstSample, SampleUnref> sample(gst_app_sink_try_pull_sample(appsink, 100 * GST_MSECOND));
    if (!sample) {
      if (gst_app_sink_is_eos(appsink)) break;
      // With nothing linked to it, the appsink would never see the end of the stream, so this case
      // needs its own test.
      if (wiring.no_more_pads && !wiring.audio_linked) throw DecodeError("The recording has no audio.");
      // A file that neither plays nor fails must not keep its upload "processing" for ever.
      if (std::chrono::steady_clock::now() - last_sample > kStall)
        throw DecodeError("The recording could not be decoded: it stopped giving audio.");
      continue;
    }
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstMapInfo map;
    if (buffer == nullptr || !gst_buffer_map(buffer, &map, GST_MAP_READ)) continue;
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(map.data), map.size / sizeof(int16_t));
    total_samples += samples.size();
    // The duration may not be known at first, so it is asked for with each piece until there is an
    // answer. It comes in nanoseconds: 90,500,000,000 gives 90.5 seconds.
    if (!progress.total_seconds) {
      gint64 duration = 0;
      if (gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &duration) && duration > 0)
        progress.total_seconds = static_cast<double>(duration) / GST_SECOND;
    }
    progress.decoded_seconds = static_cast<double>(total_samples) / kSampleRate;
    // `samples` points into the mapped buffer, so `take` must copy whatever it wants to keep. The
    // mapping has no owner that would release it, hence the unmap on both paths.
    try {
      take(samples, progress);
    } catch (...) {
      gst_buffer_unmap(buffer, &map);
      throw;
    }
    gst_buffer_unmap(buffer, &map);
    // After `take`, which may wait for the recognisers.
    last_sample = std::chrono::steady_clock::now();
  }
  return static_cast<double>(total_samples) / kSampleRate;
}

}  // namespace talvane::speech
