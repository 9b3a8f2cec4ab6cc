/*
 * Turns a transcript into one MP3 file plus a list of timed words, and a short text into an MP3
 * held in memory. For a transcript, the words are flattened, cut into pieces and synthesised piece
 * by piece, and one encoder takes all the samples. Its output goes to a partial file that gets its
 * final name only at the end. A running offset turns the times within a piece into times within
 * the whole audio.
 */
#include "voices/voice_generator.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "voices/mp3_encoder.h"
#include "voices/speech_synth.h"

namespace talvane::voices {

namespace {

constexpr size_t kMaxWordsPerPiece = 40;

// Looks at the last byte only, so "Dr." ends a piece too, while a word with a closing quote after
// its full stop does not.
bool ends_sentence(const std::string& word) {
  return !word.empty() && (word.back() == '.' || word.back() == '?' || word.back() == '!');
}

struct Piece {
  size_t first = 0;  // index of its first transcript word
  std::vector<std::string> words;
};

// Cuts after a sentence's last word or at the 40th word, whichever comes first: 90 words without
// an end mark give pieces of 40, 40 and 10, with first at 0, 40 and 80.
std::vector<Piece> pieces_of(const std::vector<std::string>& words) {
  std::vector<Piece> pieces;
  Piece piece;
  for (size_t i = 0; i < words.size(); ++i) {
    if (piece.words.empty()) piece.first = i;
    piece.words.push_back(words[i]);
    if (ends_sentence(words[i]) || piece.words.size() >= kMaxWordsPerPiece) {
      pieces.push_back(std::move(piece));
      // The reset leaves words empty, which is what makes the next round record its first index.
      piece = {};
    }
  }
  if (!piece.words.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

void write_out(std::ofstream& out, const std::string& bytes, const std::string& path) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write the voice's audio to " + path);
}

}  // namespace

nlohmann::json read_aloud_to_file(const ReadingVoice& voice, const nlohmann::json& transcript_words,
                                  const std::string& mp3_path, const std::atomic<bool>& stop) {
  // A transcript word may hold spaces; each becomes one spoken word.
  std::vector<std::string> words;
  // Runs parallel to words: sources[k] is the transcript entry that words[k] came from. The
  // pointers reach into transcript_words.
  std::vector<const nlohmann::json*> sources;
  for (const auto& word : transcript_words) {
    if (!word.is_object() || !word.contains("text") || !word["text"].is_string()) continue;
    for (auto& part : split_words(word["text"].get<std::string>())) {
      words.push_back(std::move(part));
      sources.push_back(&word);
    }
  }
  if (words.empty()) throw std::runtime_error("The transcript has no words to read.");

  const std::string partial = mp3_path + ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + partial);
  std::unique_ptr<Mp3Encoder> encoder;
  int sample_rate = 0;
  double offset = 0;  // seconds of audio before the current piece
  nlohmann::json timed = nlohmann::json::array();
  try {
    for (const auto& piece : pieces_of(words)) {
      // Checked once per piece, so a stop waits for the piece being spoken.
      if (stop) throw std::runtime_error("the server is stopping");
      const Speech speech = synthesise(voice, joined(piece.words));
      // The rate is known only once something has been spoken. Since words is not empty there is
      // at least one piece, so the encoder exists by the time finish() is called.
      if (!encoder) {
        sample_rate = speech.sample_rate;
        encoder = std::make_unique<Mp3Encoder>(sample_rate);
      }
      encoder->add(speech.samples);
      write_out(out, encoder->take(), partial);
      // The speaker carries over only where the spoken words match the transcript's one for one.
      const bool matched = speech.words.size() == piece.words.size();
      for (size_t i = 0; i < speech.words.size(); ++i) {
        nlohmann::json word = {{"text", speech.words[i].text},
                               {"start", offset + speech.words[i].start},
                               {"end", offset + speech.words[i].end}};
        if (matched) {
          const auto& source = *sources[piece.first + i];
          if (source.contains("speaker_id")) word["speaker_id"] = source["speaker_id"];
        }
        timed.push_back(std::move(word));
      }
      // Counted from the samples rather than the last word's end, so silence after it is included:
      // 44100 samples at 22050 Hz add 2 seconds.
      offset += static_cast<double>(speech.samples.size()) / sample_rate;
    }
    write_out(out, encoder->finish(), partial);
    out.close();
    std::filesystem::rename(partial, mp3_path);
  } catch (...) {
    out.close();
    // With an error code the removal does not throw, so the first error is the one passed on.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    throw;
  }
  return timed;
}

std::string read_aloud_clip(const ReadingVoice& voice, const std::string& text) {
  const Speech speech = synthesise(voice, text);
  return encode_mp3(speech.sample_rate, speech.samples);
}

}  // namespace talvane::voices
