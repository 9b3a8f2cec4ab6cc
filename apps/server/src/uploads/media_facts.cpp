/*
 * Decides which uploads merit probing, and probes a file with GStreamer's discoverer for its
 * duration and container. A probe that fails returns nullopt, but a single missing fact just
 * leaves its field empty. The GLib objects sit in unique_ptrs with matching deleters, so the early
 * returns release them.
 */
#include "uploads/media_facts.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <memory>
#include <string>

#include "util/gstreamer.h"
#include "util/log.h"

namespace talvane::uploads {

namespace {

// The longest one discovery may hold up the calling thread.
constexpr GstClockTime kProbeTimeout = 20 * GST_SECOND;

struct TextFree {
  void operator()(gchar* text) const { g_free(text); }
};
struct StreamInfoUnref {
  void operator()(GstDiscovererStreamInfo* info) const { gst_discoverer_stream_info_unref(info); }
};

}  // namespace

bool is_media_upload(const std::string& type, const std::string& mime_type) {
  if (type == "qv-desktop-recording" || type == "qv-video" || type == "qv-instant-session" ||
      type == "qv-mobile-recording")
    return true;
  // rfind from position 0 is a prefix test: "audio/webm" matches, "x-audio/webm" does not.
  return mime_type.rfind("audio/", 0) == 0 || mime_type.rfind("video/", 0) == 0;
}

std::optional<MediaFacts> read_media_facts(const std::string& path) {
  if (!gstreamer_ready()) return std::nullopt;
  GError* raw = nullptr;
  std::unique_ptr<GstDiscoverer, ObjectUnref> discoverer(gst_discoverer_new(kProbeTimeout, &raw));
  std::unique_ptr<GError, ErrorFree> error(raw);
  if (!discoverer) {
    log_line(std::string("media facts: no discoverer: ") + std::string(error ? error->message : "?"));
    return std::nullopt;
  }
  // GLib wants the error slot null before a call; the failure above has returned, so `raw` still
  // is.
  std::unique_ptr<gchar, TextFree> uri(gst_filename_to_uri(path.c_str(), &raw));
  error.reset(raw);
  if (!uri) return std::nullopt;
  std::unique_ptr<GstDiscovererInfo, ObjectUnref> info(gst_discoverer_discover_uri(discoverer.get(), uri.get(), &raw));
  error.reset(raw);
  // The discoverer can return an info object even for a failed probe, such as a timeout, so its
  // result is checked too.
  if (!info || gst_discoverer_info_get_result(info.get()) != GST_DISCOVERER_OK) {
    log_line(std::string("media facts: ") + path +
             " is not readable media: " + std::string(error ? error->message : "no result"));
    return std::nullopt;
  }

  MediaFacts facts;
  const GstClockTime duration = gst_discoverer_info_get_duration(info.get());
  // Adding half a millisecond rounds to the nearest: 1.6 ms becomes 2. An unknown or zero duration
  // stays empty.
  if (GST_CLOCK_TIME_IS_VALID(duration) && duration > 0)
    facts.duration_ms = static_cast<int64_t>((duration + GST_MSECOND / 2) / GST_MSECOND);
  std::unique_ptr<GstDiscovererStreamInfo, StreamInfoUnref> top(gst_discoverer_info_get_stream_info(info.get()));
  if (top) {
    std::unique_ptr<GstCaps, CapsUnref> caps(gst_discoverer_stream_info_get_caps(top.get()));
    // The name belongs to the caps, so it is copied into the string before they are released.
    if (caps && gst_caps_get_size(caps.get()) > 0)
      facts.container = gst_structure_get_name(gst_caps_get_structure(caps.get(), 0));
  }
  return facts;
}

}  // namespace talvane::uploads
