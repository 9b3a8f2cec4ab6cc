#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace talvane::voices {

enum class Engine { Flite, Espeak };

// A reading voice this server can speak with: its id in the API, what the
// client shows, and the synthesiser voice behind it.
struct ReadingVoice {
  std::string id;
  std::string name;
  std::string description;
  std::vector<std::string> accents;
  Engine engine;
  std::string engine_voice;  // flite's voice, or espeak-ng's voice name
};

// Every reading voice, in the order the client lists them.
const std::vector<ReadingVoice>& reading_voices();
// Null for an unknown id (and for "default", which is no reading voice).
const ReadingVoice* find_reading_voice(std::string_view id);

}  // namespace talvane::voices
