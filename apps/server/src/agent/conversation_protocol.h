#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace talvane::agent {

// The study agent's WebSocket protocol: JSON text frames, each an object
// with a "type". apps/server/README.md describes it for clients.

inline constexpr int kUserSampleRate = 16000;
inline constexpr size_t kMaxChunkSamples = 16000;  // 1 s
inline constexpr size_t kMaxMessageCharacters = 2000;

struct UserAudio {
  std::vector<int16_t> samples;
};
struct UserAudioEnd {};
struct UserMessage {
  std::string text;  // trimmed, not empty
};
struct UserActivity {};
struct BadFrame {
  std::string code;  // bad_message or message_too_long
  std::string error;
};
using ClientFrame = std::variant<UserAudio, UserAudioEnd, UserMessage, UserActivity, BadFrame>;

ClientFrame read_client_frame(std::string_view text);

struct ConversationLimits {
  int64_t time_limit_seconds = 0;
  int64_t idle_timeout_seconds = 0;
};

std::string started_frame(const std::string& conversation_id, const std::string& voice_id, int agent_sample_rate,
                          const ConversationLimits& limits);
std::string mode_frame(std::string_view mode);  // "speaking" or "listening"
std::string vad_frame(double score);
std::string user_transcript_frame(const std::string& text);
std::string agent_response_frame(uint64_t answer_id, const std::string& text);
std::string audio_frame(uint64_t answer_id, int sample_rate, std::span<const int16_t> samples);
std::string interruption_frame(uint64_t answer_id);
std::string error_frame(std::string_view code, const std::string& message);
std::string ended_frame(std::string_view reason, const std::string& message);

}  // namespace talvane::agent
