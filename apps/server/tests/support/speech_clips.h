#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvane::test {

// A private temp folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs a program (no shell) and throws with its output when it fails.
void run_program(const std::vector<std::string>& argv);

// Speech made by flite from the sentences, one after another, each followed
// by `pause_seconds` of silence, resampled by sox to 16 kHz mono 16-bit WAV.
// Returns the WAV's path in the folder. With TALVANE_TEST_SPEECH_PATH=opus-16k the
// speech goes through Opus at 16 kbit/s and the lowest complexity first, so that a
// second run of the speech tests hears other words, as it may on another CPU.
std::string speak(const TempFolder& folder, const std::vector<std::string>& sentences, double pause_seconds,
                  const std::string& voice = "awb");

// The same audio as WebM/Opus, as the desktop records it (GStreamer).
std::string to_webm(const TempFolder& folder, const std::string& wav);

// A whole file's bytes.
std::string read_file(const std::string& path);

// The WAV's samples.
std::vector<int16_t> read_samples(const TempFolder& folder, const std::string& wav);

// One input_audio_chunk frame of the live-caption protocol: `count` samples
// from `from` (silence past the end), as Base64 PCM16.
std::string audio_chunk_frame(const std::vector<int16_t>& samples, size_t from, size_t count = 4096);

// Lower-case letters and digits of a word ("Budget." gives "budget").
std::string plain_word(const std::string& word);

// The length of the longest common subsequence of two word lists.
size_t words_in_order(const std::vector<std::string>& expected, const std::vector<std::string>& heard);

}  // namespace talvane::test
