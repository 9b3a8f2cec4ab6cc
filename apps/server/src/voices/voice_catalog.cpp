/*
 * Holds the fixed table of reading voices and finds entries by id; an entry's engine field decides
 * which synthesiser is given its engine_voice.
 */
#include "voices/voice_catalog.h"

namespace talvane::voices {

// The table is built on the first call and is const from then on, so references and pointers into
// it stay valid while the program runs.
const std::vector<ReadingVoice>& reading_voices() {
  // A flite entry's last field must be a name flite_voice knows; an espeak-ng one is matched as a
  // language. It need not follow the id: flite-kal speaks with kal16.
  static const std::vector<ReadingVoice> voices = {
      {"flite-awb", "Alan", "A calm Scottish English man's voice", {"Scottish English"}, Engine::Flite, "awb"},
      {"flite-slt", "Sarah", "A clear American English woman's voice", {"American English"}, Engine::Flite, "slt"},
      {"flite-rms", "Richard", "A deep American English man's voice", {"American English"}, Engine::Flite, "rms"},
      {"flite-kal", "Kevin", "A brisk American English man's voice", {"American English"}, Engine::Flite, "kal16"},
      {"espeak-en-gb", "Oliver", "A British English voice", {"British English"}, Engine::Espeak, "en-gb"},
      {"espeak-en-us", "Jack", "An American English voice", {"American English"}, Engine::Espeak, "en-us"},
      {"espeak-en-gb-x-rp",
       "Henry",
       "Received Pronunciation",
       {"British English", "Received Pronunciation"},
       Engine::Espeak,
       "en-gb-x-rp"},
      {"espeak-en-gb-scotland",
       "Callum",
       "A Scottish English voice",
       {"Scottish English"},
       Engine::Espeak,
       "en-gb-scotland"},
      {"espeak-en-gb-x-gbcwmd",
       "Mason",
       "A West Midlands English voice",
       {"West Midlands English"},
       Engine::Espeak,
       "en-gb-x-gbcwmd"},
      {"espeak-en-029", "Andre", "A Caribbean English voice", {"Caribbean English"}, Engine::Espeak, "en-029"},
  };
  return voices;
}

// The id must match exactly, case included. The result points into the table, so the caller must
// not free it.
const ReadingVoice* find_reading_voice(std::string_view id) {
  for (const auto& voice : reading_voices())
    if (voice.id == id) return &voice;
  return nullptr;
}

}  // namespace talvane::voices
