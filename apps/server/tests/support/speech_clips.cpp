/*
 * Makes speech recordings with command-line tools and turns them into what a caption test sends
 * and compares. speak() has flite and sox write a WAV, to_webm() repacks it, and read_samples()
 * with audio_chunk_frame() cuts it into the protocol's frames. The tools pass their results on as
 * files in a TempFolder, which must outlive the paths returned from it. run_program() waits for
 * each tool to finish, so a step can rely on the file before it. plain_word() and words_in_order()
 * then measure how much of an expected text was heard.
 */
#include "support/speech_clips.h"

#include <fcntl.h>
#include <glib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace talvane::test {

TempFolder::TempFolder() {
  char pattern[] = "/tmp/talvane-speech-test.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The form with an error code does not throw, as a destructor must not.
  std::filesystem::remove_all(path_, ignored);
}

void run_program(const std::vector<std::string>& argv) {
  // A copy, because the spawn call wants writable char pointers and the caller's strings are
  // const.
  std::vector<std::string> args = argv;
  std::vector<char*> raw;
  for (auto& arg : args) raw.push_back(arg.data());
  raw.push_back(nullptr);
  char log_pattern[] = "/tmp/talvane-program-log.XXXXXX";
  const int log = mkstemp(log_pattern);
  if (log < 0) throw std::runtime_error("mkstemp failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams share one open file and so one write position, which keeps their output from
  // overwriting each other. A file, unlike a pipe, cannot fill up and block the program while this
  // waits for it.
  posix_spawn_file_actions_adddup2(&actions, log, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  close(log);
  std::ifstream file(log_pattern);
  std::stringstream output;
  output << file.rdbuf();
  std::filesystem::remove(log_pattern);
  // A program that could not start, was ended by a signal or returned a non-zero code counts as
  // failed alike.
  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " failed: " + output.str());
}

namespace {

// gst-launch's arguments for a pipeline written out on one line (its paths hold no spaces).
std::vector<std::string> gst_launch(const std::string& pipeline) {
  std::vector<std::string> argv = {"gst-launch-1.0", "-q"};
  std::istringstream words(pipeline);
  for (std::string word; words >> word;) argv.push_back(word);
  return argv;
}

bool other_speech_path() {
  const char* path = std::getenv("TALVANE_TEST_SPEECH_PATH");
  if (path == nullptr || *path == '\0') return false;
  // Any other value throws, so a misspelt setting cannot quietly run the ordinary path.
  if (std::string(path) != "opus-16k")
    throw std::runtime_error(std::string("TALVANE_TEST_SPEECH_PATH is \"opus-16k\" or unset, not \"") + path + "\"");
  return true;
}

}  // namespace

std::string speak(const TempFolder& folder, const std::vector<std::string>& sentences, double pause_seconds,
                  const std::string& voice) {
  // Grows into one command, "sox a b out": sox joins its inputs in order into the last name.
  std::vector<std::string> joined = {"sox"};
  for (size_t i = 0; i < sentences.size(); ++i) {
    const std::string raw = folder.file("sentence-" + std::to_string(i) + ".wav");
    const std::string even = folder.file("sentence-" + std::to_string(i) + "-16k.wav");
    run_program({"flite", "-voice", voice, "-t", sentences[i], "-o", raw});
    // sox joins only inputs of the same rate and channel count, so each sentence is first brought
    // to 16 kHz mono. "pad 0 N" adds no silence before and N seconds after it.
    run_program({"sox", raw, "-r", "16000", "-c", "1", "-b", "16", even, "pad", "0", std::to_string(pause_seconds)});
    joined.push_back(even);
  }
  const std::string out = folder.file("speech.wav");
  if (!other_speech_path()) {
    joined.push_back(out);
    run_program(joined);
    return out;
  }
  const std::string before = folder.file("speech-before-opus.wav");
  joined.push_back(before);
  run_program(joined);
  // Encodes and at once decodes again, so what remains is the codec's loss. The caps near the end
  // bring the sound back to 16 kHz mono 16-bit, so callers get the same format on both paths.
  run_program(gst_launch("filesrc location=" + before +
                         " ! wavparse ! audioconvert ! audioresample ! opusenc bitrate=16000 complexity=0 ! opusdec ! "
                         "audioconvert ! audioresample ! audio/x-raw,rate=16000,channels=1,format=S16LE ! wavenc ! "
                         "filesink location=" +
                         out));
  return out;
}

std::string to_webm(const TempFolder& folder, const std::string& wav) {
  const std::string out = folder.file("speech.webm");
  run_program({"gst-launch-1.0", "-q", "filesrc", "location=" + wav, "!", "wavparse", "!", "audioconvert", "!",
               "audioresample", "!", "opusenc", "!", "webmmux", "!", "filesink", "location=" + out});
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<int16_t> read_samples(const TempFolder& folder, const std::string& wav) {
  const std::string raw = folder.file("samples.raw");
  // Raw output has no header, so the file is nothing but samples: signed, 16 bits, low byte first
  // (-L), the order the loop below relies on.
  run_program({"sox", wav, "-t", "raw", "-r", "16000", "-e", "signed", "-b", "16", "-c", "1", "-L", raw});
  const std::string bytes = read_file(raw);
  std::vector<int16_t> samples(bytes.size() / 2);
  // Bytes 0x34 0x12 become 0x1234. The casts to uint8_t matter: with a signed char a low byte of
  // 0xFF would extend its sign and spoil the high byte.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  return samples;
}

std::string audio_chunk_frame(const std::vector<int16_t>& samples, size_t from, size_t count) {
  std::string bytes;
  for (size_t i = from; i < from + count; ++i) {
    // The reverse of read_samples(): -2 becomes 0xFFFE and goes out as FE FF. Past the last sample
    // zeros are added, so a frame always holds count samples.
    const auto value = static_cast<uint16_t>(i < samples.size() ? samples[i] : 0);
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  }
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string frame =
      nlohmann::json{{"message_type", "input_audio_chunk"}, {"audio_base_64", encoded}, {"sample_rate", 16000}}.dump();
  // The JSON text holds its own copy by now, so GLib's buffer can be freed.
  g_free(encoded);
  return frame;
}

// Apostrophes stay as well, so "Don't" gives "don't". Other bytes, accented letters among them,
// are dropped, and a word of punctuation alone gives an empty string.
std::string plain_word(const std::string& word) {
  std::string out;
  for (const char c : word) {
    if (c >= 'A' && c <= 'Z')
      out += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\'')
      out += c;
  }
  return out;
}

size_t words_in_order(const std::vector<std::string>& expected, const std::vector<std::string>& heard) {
  // table[i][j] is the answer for the first i expected and first j heard words; row and column 0
  // stay 0, so an empty list needs no special case. A match extends the diagonal, otherwise the
  // better neighbour carries over: "a b c" against "a x c" gives 2, and extra words heard cost
  // nothing.
  std::vector<std::vector<size_t>> table(expected.size() + 1, std::vector<size_t>(heard.size() + 1, 0));
  for (size_t i = 1; i <= expected.size(); ++i)
    for (size_t j = 1; j <= heard.size(); ++j)
      table[i][j] =
          expected[i - 1] == heard[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
  return table[expected.size()][heard.size()];
}

}  // namespace talvane::test
