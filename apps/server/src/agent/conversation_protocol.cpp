/*
 * Translates between the conversation's JSON text frames and C++ values. Incoming text is parsed,
 * dispatched on its type and checked, and a frame that breaks a rule comes back as a BadFrame
 * value for the caller to report. Outgoing frames are built as JSON objects and all serialised
 * through one helper. Nothing here keeps state or touches the socket.
 */
#include "agent/conversation_protocol.h"

#include <glib.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "util/text.h"

namespace talvane::agent {

namespace {

// Invalid UTF-8 in a string is replaced with U+FFFD; the library's default handler would throw
// instead.
std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Standard Base64 with padding: GLib's decoder skips what it does not know,
// so the alphabet is checked first.
bool is_base64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool digit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    // An equals sign may stand in the last two places, and in the second to last only when another
    // follows: "QQ==" passes, "QQ=A" does not. Empty text passes here and is refused later for
    // having no samples.
    const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text.back() == '=');
    if (!digit && !padding) return false;
  }
  return true;
}

std::string base64(const void* data, size_t size) {
  // GLib allocates the text, so g_free must release it once it has been copied into the returned
  // string.
  const std::unique_ptr<gchar, decltype(&g_free)> encoded(g_base64_encode(static_cast<const guchar*>(data), size),
                                                          g_free);
  return encoded.get();
}

BadFrame bad(std::string error) { return {"bad_message", std::move(error)}; }

ClientFrame read_audio(const nlohmann::json& message) {
  const auto audio = message.find("audio_base_64");
  if (audio == message.end() || !audio->is_string()) return bad("The audio chunk has no audio_base_64 text.");
  const auto& text = audio->get_ref<const std::string&>();
  if (!is_base64(text)) return bad("audio_base_64 is not valid Base64.");
  gsize size = 0;
  const std::unique_ptr<guchar, decltype(&g_free)> bytes(g_base64_decode(text.c_str(), &size), g_free);
  UserAudio chunk;
  // A wrong size leaves the samples empty, which the check below turns into the refusal. The upper
  // bound is 16,000 samples of two bytes, 32,000 bytes.
  if (size % 2 == 0 && size > 0 && size <= kMaxChunkSamples * 2) {
    chunk.samples.resize(size / 2);
    // Samples arrive low byte first, whatever the host's own order: bytes 34 12 (hex) become
    // 0x1234, and FF FF becomes -1.
    for (size_t i = 0; i < chunk.samples.size(); ++i)
      chunk.samples[i] =
          static_cast<int16_t>(static_cast<uint16_t>(bytes.get()[2 * i]) |
                               static_cast<uint16_t>(static_cast<uint16_t>(bytes.get()[2 * i + 1]) << 8));
  }
  if (chunk.samples.empty())
    return bad("An audio chunk holds 1 to 16000 samples of 16-bit PCM (an even number of bytes, at most 32000).");
  return chunk;
}

ClientFrame read_message(const nlohmann::json& message) {
  const auto text = message.find("text");
  if (text == message.end() || !text->is_string()) return bad("The user message has no text.");
  std::string trimmed = trim(text->get_ref<const std::string&>());
  if (trimmed.empty()) return bad("The user message is empty.");
  // The limit applies after trimming, so surrounding blanks do not count towards it.
  if (utf8_length(trimmed) > kMaxMessageCharacters)
    return BadFrame{"message_too_long", "A user message can be at most 2,000 characters."};
  return UserMessage{std::move(trimmed)};
}

}  // namespace

ClientFrame read_client_frame(std::string_view text) {
  // With exceptions turned off, malformed JSON yields a discarded value, tested on the next line.
  const auto message = nlohmann::json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return bad("Messages must be JSON objects.");
  const auto type = message.find("type");
  if (type == message.end() || !type->is_string()) return bad("The message has no type.");
  // This refers to the string inside the parsed message, so the message must outlive it.
  const auto& name = type->get_ref<const std::string&>();
  if (name == "user_audio_chunk") return read_audio(message);
  if (name == "user_audio_end") return UserAudioEnd{};
  if (name == "user_message") return read_message(message);
  if (name == "user_activity") return UserActivity{};
  // The echoed name is cut to 64 bytes, which may split a multi-byte character; dump then replaces
  // the broken part.
  return bad("Unknown message type \"" + name.substr(0, 64) + "\".");
}

// The limits sent here use the same constants the reading functions enforce, so the client is told
// what will be accepted.
std::string started_frame(const std::string& conversation_id, const std::string& voice_id, int agent_sample_rate,
                          const ConversationLimits& limits) {
  return dump({{"type", "conversation_started"},
               {"conversation_id", conversation_id},
               {"voice_id", voice_id},
               {"user_audio", {{"encoding", "pcm_s16le"}, {"sample_rate", kUserSampleRate}, {"channels", 1}}},
               {"agent_audio", {{"encoding", "pcm_s16le"}, {"sample_rate", agent_sample_rate}, {"channels", 1}}},
               {"limits",
                {{"time_limit_seconds", limits.time_limit_seconds},
                 {"idle_timeout_seconds", limits.idle_timeout_seconds},
                 {"max_chunk_samples", kMaxChunkSamples},
                 {"max_message_characters", kMaxMessageCharacters}}}});
}

std::string mode_frame(std::string_view mode) { return dump({{"type", "mode"}, {"mode", mode}}); }

std::string vad_frame(double score) {
  // Rounds to three decimals: 0.12345 is sent as 0.123.
  return dump({{"type", "vad_score"}, {"vad_score", std::round(score * 1000.0) / 1000.0}});
}

std::string user_transcript_frame(const std::string& text) {
  return dump({{"type", "user_transcript"}, {"text", text}});
}

std::string agent_response_frame(uint64_t answer_id, const std::string& text) {
  return dump({{"type", "agent_response"}, {"answer_id", answer_id}, {"text", text}});
}

std::string audio_frame(uint64_t answer_id, int sample_rate, std::span<const int16_t> samples) {
  // Each sample is written low byte first, mirroring read_audio: -2 is 0xFFFE and goes out as FE
  // FF. No samples give an empty audio text.
  std::string bytes(samples.size() * 2, '\0');
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto value = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<char>(value & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(value >> 8);
  }
  return dump({{"type", "audio"},
               {"answer_id", answer_id},
               {"sample_rate", sample_rate},
               {"audio_base_64", base64(bytes.data(), bytes.size())}});
}

std::string interruption_frame(uint64_t answer_id) {
  return dump({{"type", "interruption"}, {"answer_id", answer_id}});
}

std::string error_frame(std::string_view code, const std::string& message) {
  return dump({{"type", "error"}, {"code", code}, {"message", message}});
}

// Builds the text alone; sending it and closing the connection are left to the caller.
std::string ended_frame(std::string_view reason, const std::string& message) {
  return dump({{"type", "conversation_ended"}, {"reason", reason}, {"message", message}});
}

}  // namespace talvane::agent
