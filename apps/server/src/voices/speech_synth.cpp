/*
 * Turns text into mono samples with word times, through flite or espeak-ng. synthesise splits the
 * text on whitespace and passes text and tokens to one engine's function, which holds that
 * engine's mutex for the whole run. flite yields a finished utterance whose tokens are walked
 * afterwards; espeak-ng calls espeak_collect during synthesis, and the word events gathered there
 * are matched to tokens by character position. Both paths clamp the times so that they do not run
 * backwards.
 */
#include "voices/speech_synth.h"

#include <espeak-ng/speak_lib.h>
#include <flite/flite.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

extern "C" {
// Declared by hand with C linkage, to match the symbols in flite's voice libraries.
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

namespace talvane::voices {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// flite and espeak-ng keep global state: one caller at a time for each.
std::mutex& flite_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::mutex& espeak_mutex() {
  static std::mutex mutex;
  return mutex;
}

// Call it with flite_mutex held: the map and the flag are plain statics without a lock of their
// own. A voice is registered on first use and kept for the life of the process.
cst_voice* flite_voice(const std::string& name) {
  static std::map<std::string, cst_voice*> voices;
  static bool initialised = false;
  if (!initialised) {
    flite_init();
    initialised = true;
  }
  if (auto found = voices.find(name); found != voices.end()) return found->second;
  cst_voice* voice = nullptr;
  if (name == "awb") voice = register_cmu_us_awb(nullptr);
  if (name == "slt") voice = register_cmu_us_slt(nullptr);
  if (name == "rms") voice = register_cmu_us_rms(nullptr);
  if (name == "kal16") voice = register_cmu_us_kal16(nullptr);
  // An unknown name throws before it is stored, so the map holds no null voice.
  if (voice == nullptr) throw std::runtime_error("flite has no voice " + name);
  voices[name] = voice;
  return voice;
}

struct UtteranceDeleter {
  void operator()(cst_utterance* utterance) const { delete_utterance(utterance); }
};

Speech flite_speech(const ReadingVoice& voice, const std::string& text, const std::vector<std::string>& tokens) {
  std::lock_guard lock(flite_mutex());
  std::unique_ptr<cst_utterance, UtteranceDeleter> utterance(
      flite_synth_text(text.c_str(), flite_voice(voice.engine_voice)));
  if (!utterance) throw std::runtime_error("flite could not speak the text");
  const cst_wave* wave = utt_wave(utterance.get());
  if (wave == nullptr) throw std::runtime_error("flite made no audio");
  Speech speech;
  speech.sample_rate = cst_wave_sample_rate(wave);
  // Copied, because the wave belongs to the utterance, which is deleted on return.
  speech.samples.assign(wave->samples, wave->samples + cst_wave_num_samples(wave));
  // flite reads a token ("21") as one or more words ("twenty one"): the token's time spans them.
  std::vector<SpokenWord> spoken;
  double last_end = 0;
  for (cst_item* token = relation_head(utt_relation(utterance.get(), "Token")); token; token = item_next(token)) {
    // A token that flite reads as no words keeps this empty span at the previous token's end.
    SpokenWord word{item_feat_string(token, "name"), last_end, last_end};
    bool first = true;
    for (cst_item* part = item_daughter(token); part; part = item_next(part)) {
      // A word starts where the segment before its first one ends (p.end), and it ends with the
      // last segment of its last syllable.
      const double start = ffeature_float(part, "R:Word.R:SylStructure.daughter1.daughter1.R:Segment.p.end");
      const double end = ffeature_float(part, "R:Word.R:SylStructure.daughtern.daughtern.R:Segment.end");
      // The token's first word sets its start, held at last_end or later: 0.48 after a token
      // ending at 0.50 becomes 0.50.
      if (first) word.start = std::max(start, last_end);
      word.end = std::max(end, word.start);
      first = false;
    }
    last_end = word.end;
    spoken.push_back(std::move(word));
  }
  // flite may divide the text differently. With equal counts its token names give way one for one
  // to the words as written; otherwise its own names stand.
  if (spoken.size() == tokens.size())
    for (size_t i = 0; i < tokens.size(); ++i) spoken[i].text = tokens[i];
  speech.words = std::move(spoken);
  return speech;
}

struct EspeakRun {
  std::vector<int16_t>* samples;
  std::vector<std::pair<int, int>> word_events;  // character position (1-based), milliseconds
};

int espeak_collect(short* wav, int count, espeak_EVENT* events) {
  if (events == nullptr) return 0;
  auto* run = static_cast<EspeakRun*>(events->user_data);
  if (run == nullptr) return 0;
  if (wav != nullptr && count > 0) run->samples->insert(run->samples->end(), wav, wav + count);
  // The event list carries no count; a terminator event marks its end.
  for (espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event)
    if (event->type == espeakEVENT_WORD) run->word_events.emplace_back(event->text_position, event->audio_position);
  // Zero tells espeak-ng to go on; 1 would stop the synthesis.
  return 0;
}

int espeak_rate() {
  static int rate = [] {
    // Synchronous output makes espeak_Synth return after its callbacks are done, so the caller's
    // EspeakRun can live on the stack. If this block throws, the static stays unset and the next
    // call tries again.
    const int sample_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (sample_rate <= 0) throw std::runtime_error("espeak-ng could not start");
    espeak_SetSynthCallback(espeak_collect);
    return sample_rate;
  }();
  return rate;
}

// Where each token starts, in characters (code points) from the text's start.
std::vector<size_t> token_starts(const std::string& text) {
  std::vector<size_t> starts;
  size_t characters = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    // Continuation bytes do not count as characters: "né à" gives starts 0 and 3, although the
    // last word begins at byte 4.
    if (continuation) continue;
    if (is_space(c)) {
      in_word = false;
    } else if (!in_word) {
      starts.push_back(characters);
      in_word = true;
    }
    ++characters;
  }
  return starts;
}

Speech espeak_speech(const ReadingVoice& voice, const std::string& text, const std::vector<std::string>& tokens) {
  std::lock_guard lock(espeak_mutex());
  Speech speech;
  speech.sample_rate = espeak_rate();
  // By language: espeak-ng's names for its accents are not all file names.
  espeak_VOICE wanted{};
  wanted.languages = voice.engine_voice.c_str();
  if (espeak_SetVoiceByProperties(&wanted) != EE_OK)
    throw std::runtime_error("espeak-ng has no voice " + voice.engine_voice);
  // Reaches espeak_collect as user_data; samples points into speech, so the audio is appended
  // straight to the result.
  EspeakRun run{&speech.samples, {}};
  // Plain characters only: the text is never read as SSML.
  const espeak_ERROR result =
      espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &run);
  if (result != EE_OK) throw std::runtime_error("espeak-ng could not speak the text");
  const double total = static_cast<double>(speech.samples.size()) / speech.sample_rate;
  const auto starts = token_starts(text);
  // A token starts at the first word event inside it; tokens without one start where the previous ended.
  std::vector<double> begin(tokens.size(), -1);
  for (const auto& [position, ms] : run.word_events) {
    const size_t at = position > 0 ? static_cast<size_t>(position - 1) : 0;
    // Finds the first start beyond the event, so the token before it contains the event: with
    // starts 0 and 6, position 9 becomes 8 and picks token 1.
    const auto next = std::upper_bound(starts.begin(), starts.end(), at);
    if (next == starts.begin()) continue;
    const size_t index = static_cast<size_t>(next - starts.begin()) - 1;
    // Later events in the same token, as when a number is read as several words, do not move its
    // start.
    if (index < begin.size() && begin[index] < 0) begin[index] = std::min(ms / 1000.0, total);
  }
  double last = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // This also replaces the -1 marks: {0, -1, 0.8} becomes {0, 0, 0.8}, so the first token gets
    // no length and the second runs from 0 to 0.8.
    if (begin[i] < last) begin[i] = last;
    last = begin[i];
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    const double end = i + 1 < tokens.size() ? begin[i + 1] : total;
    speech.words.push_back({tokens[i], begin[i], std::max(end, begin[i])});
  }
  return speech;
}

}  // namespace

std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (is_space(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has unspecified content, so it is cleared before reuse.
      word.clear();
    } else {
      word += c;
    }
  }
  // Text that does not end in whitespace still holds its last word here.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

Speech synthesise(const ReadingVoice& voice, const std::string& text) {
  const auto tokens = split_words(text);
  return voice.engine == Engine::Flite ? flite_speech(voice, text, tokens) : espeak_speech(voice, text, tokens);
}

}  // namespace talvane::voices
