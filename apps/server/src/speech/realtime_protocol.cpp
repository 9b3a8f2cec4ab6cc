/*
 * Reads and writes the messages of a live caption connection: settings from query parameters,
 * audio chunks from JSON text, and events back to JSON. Both readers return a variant that holds
 * either the result or the refusal to report, so malformed input does not surface as an exception.
 * The frame writers share dump, which gives them the same treatment of bad text.
 */
#include "speech/realtime_protocol.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace talvane::speech {

namespace {

constexpr double kMinSilence = 0.3;
constexpr double kMaxSilence = 3.0;

// Strict standard Base64 with padding; nullopt for anything else.
std::optional<std::vector<uint8_t>> decode_base64(std::string_view text) {
  // Empty text passes and decodes to no bytes; read_client_frame then refuses it by its size.
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding is counted in the last group alone; an "=" anywhere else has no digit value and
    // fails below.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    if (pad == 1 && text[i + 2] == '=') return std::nullopt;  // "x=y=" is not Base64
    int digits[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4 - pad; ++k) {
      digits[k] = value(text[i + static_cast<size_t>(k)]);
      if (digits[k] < 0) return std::nullopt;
    }
    // Four digits of 6 bits make 24 bits. "TWE=" has the digits 19, 22 and 4, which give 0x4D6100;
    // with one padding character the first two bytes, "Ma", are kept.
    const uint32_t triple = (static_cast<uint32_t>(digits[0]) << 18) | (static_cast<uint32_t>(digits[1]) << 12) |
                            (static_cast<uint32_t>(digits[2]) << 6) | static_cast<uint32_t>(digits[3]);
    out.push_back(static_cast<uint8_t>(triple >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(triple >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(triple));
  }
  return out;
}

double round_ms(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

std::string dump(const nlohmann::json& value) {
  // Invalid UTF-8 is written as the replacement character instead of making dump throw. The indent
  // of -1 keeps the message on one line.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::variant<StreamSettings, std::string> read_stream_settings(const std::map<std::string, std::string>& query) {
  StreamSettings settings;
  auto value = [&](const char* name) -> std::optional<std::string> {
    const auto found = query.find(name);
    if (found == query.end()) return std::nullopt;
    return found->second;
  };
  // A missing parameter is accepted; one that is given must name the supported value.
  if (const auto format = value("audio_format"); format && *format != "pcm_16000")
    return std::string("Only 16 kHz PCM audio (audio_format=pcm_16000) is supported.");
  if (const auto strategy = value("commit_strategy"); strategy && *strategy != "vad")
    return std::string("Only voice activity commits (commit_strategy=vad) are supported.");
  if (const auto threshold = value("vad_silence_threshold_secs")) {
    double seconds = 0;
    const auto* end = threshold->data() + threshold->size();
    // from_chars ignores the locale and stops at the first character it cannot use, so "1.5s"
    // leaves ptr short of the end and is refused. It does accept "nan", which the range test below
    // rejects because it is written as a negated "within range".
    const auto [ptr, ec] = std::from_chars(threshold->data(), end, seconds);
    if (threshold->empty() || ec != std::errc() || ptr != end || !(seconds >= kMinSilence && seconds <= kMaxSilence))
      return std::string("vad_silence_threshold_secs must be a number of seconds from 0.3 to 3.");
    settings.silence_threshold_seconds = seconds;
  }
  settings.requested_language = value("language_code").value_or("");
  return settings;
}

std::variant<AudioChunk, BadFrame> read_client_frame(std::string_view text) {
  nlohmann::json message;
  try {
    message = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    return BadFrame{"Messages must be JSON objects; this one is not JSON."};
  }
  if (!message.is_object()) return BadFrame{"Messages must be JSON objects."};
  const auto type = message.find("message_type");
  if (type == message.end() || !type->is_string()) return BadFrame{"The message has no message_type."};
  if (*type != "input_audio_chunk")
    return BadFrame{"Unknown message type \"" + type->get<std::string>() + "\"; only input_audio_chunk is accepted."};
  // The rate may be left out. The numbers 16000 and 16000.0 both pass, the string "16000" does
  // not.
  if (const auto rate = message.find("sample_rate"); rate != message.end() && !(rate->is_number() && *rate == 16000))
    return BadFrame{"Audio must be sampled at 16000 Hz."};
  const auto audio = message.find("audio_base_64");
  if (audio == message.end() || !audio->is_string()) return BadFrame{"The audio chunk has no audio_base_64 text."};
  const auto bytes = decode_base64(audio->get_ref<const std::string&>());
  if (!bytes) return BadFrame{"audio_base_64 is not valid Base64."};
  // The exact size also keeps the indexes of the loop below within `bytes`.
  if (bytes->size() != kChunkSamples * 2)
    return BadFrame{"Each audio chunk must hold 4096 samples of 16-bit PCM (8192 bytes); this one holds " +
                    std::to_string(bytes->size()) + " bytes."};
  AudioChunk chunk;
  chunk.samples.resize(kChunkSamples);
  // Samples arrive low byte first and are put together by hand, so the host's byte order does not
  // matter: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1.
  for (size_t i = 0; i < kChunkSamples; ++i)
    chunk.samples[i] = static_cast<int16_t>(static_cast<uint16_t>((*bytes)[2 * i]) |
                                            static_cast<uint16_t>(static_cast<uint16_t>((*bytes)[2 * i + 1]) << 8));
  return chunk;
}

std::string session_started_frame(const std::string& session_id) {
  return dump({{"message_type", "session_started"}, {"session_id", session_id}});
}

std::string partial_frame(const std::string& text) {
  return dump({{"message_type", "partial_transcript"}, {"text", text}});
}

std::string committed_frame(const std::string& text, const std::vector<RecognisedWord>& words) {
  nlohmann::json list = nlohmann::json::array();
  // Times are rounded to whole milliseconds: 1.23456 is sent as 1.235.
  for (const auto& word : words)
    list.push_back(
        {{"text", word.text}, {"start", round_ms(word.start)}, {"end", round_ms(word.end)}, {"type", "word"}});
  // Only an English model is installed: whatever was asked, this is English.
  return dump({{"message_type", "committed_transcript_with_timestamps"},
               {"text", text},
               {"words", std::move(list)},
               {"language_code", "en"}});
}

std::string error_frame(const std::string& message_type, const std::string& error) {
  return dump({{"message_type", message_type}, {"error", error}});
}

}  // namespace talvane::speech
