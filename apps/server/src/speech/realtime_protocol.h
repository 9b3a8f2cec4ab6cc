#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "speech/recogniser.h"

namespace talvane::speech {

// The streaming speech-to-text protocol: the query of the connection, the
// client's audio frames and the server's answers, all as JSON text.

inline constexpr size_t kChunkSamples = 4096;

struct StreamSettings {
  double silence_threshold_seconds = 1.5;
  std::string requested_language;  // as asked; recognition is English either way
};

// The query of the upgrade request, checked; the error text otherwise.
std::variant<StreamSettings, std::string> read_stream_settings(const std::map<std::string, std::string>& query);

struct AudioChunk {
  std::vector<int16_t> samples;
};
struct BadFrame {
  std::string error;
};

// One text frame from the client: an audio chunk of exactly kChunkSamples
// samples, or the reason it is refused.
std::variant<AudioChunk, BadFrame> read_client_frame(std::string_view text);

std::string session_started_frame(const std::string& session_id);
std::string partial_frame(const std::string& text);
std::string committed_frame(const std::string& text, const std::vector<RecognisedWord>& words);
// message_type is one of error, auth_error, rate_limited, session_time_limit_exceeded.
std::string error_frame(const std::string& message_type, const std::string& error);

}  // namespace talvane::speech
