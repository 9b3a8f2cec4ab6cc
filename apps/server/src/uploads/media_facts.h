#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace talvane::uploads {

// What GStreamer's discoverer reads from a stored media file.
struct MediaFacts {
  std::optional<int64_t> duration_ms;
  std::optional<std::string> container;  // the top-level caps: "audio/webm", "video/quicktime", …
};

// Blocks while the file is probed: call it off the main loop. Nullopt when
// the file is not media GStreamer can read; the reason goes to the log.
std::optional<MediaFacts> read_media_facts(const std::string& path);

// Uploads worth probing: recordings, videos, and files that say they are audio or video.
bool is_media_upload(const std::string& type, const std::string& mime_type);

}  // namespace talvane::uploads
