// Transcription speed and live-caption latency of talvane-server, with speech
// made by flite. Prints, with the load the machine ran under:
// - the real-time factor and the words correct of a 10-minute recording
//   through the server (decoded, cut at pauses, recognised on the pool)
//   against one plain decoder on one thread over the same audio, decoded and
//   cut the same way, measured in this run;
// - how long after an utterance's closing pause its committed frame arrives
//   when audio is streamed at real-time pace.
// usage: talvane-speech-bench
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <thread>

#include "speech/audio_file_decoder.h"
#include "speech/pause_splitter.h"
#include "speech/recogniser.h"
#include "support/api.h"
#include "support/speech_clips.h"
#include "support/uploads.h"
#include "support/websocket_client.h"

using namespace talvane::test;
using Clock = std::chrono::steady_clock;

namespace {

const std::vector<std::string> kSentences = {
    "The committee met on Tuesday to discuss the new library budget.",
    "Several members argued that the reading room needs better lighting and "
    "more computers.",
    "The treasurer explained that the money for repairs would come from the "
    "city council.",
    "After a long debate the members agreed to postpone the decision until the "
    "spring.",
    "Meanwhile the students will continue to use the old building on the north "
    "side of campus.",
    "The library opens at eight in the morning and closes at ten at night.",
    "Visitors can borrow up to twelve books at a time for three weeks.",
    "A new program teaches children to read with volunteers from the "
    "neighborhood.",
    "Photosynthesis turns light, water and carbon dioxide into sugar and "
    "oxygen.",
    "The cell membrane controls what enters and leaves the cell.",
    "Last week we looked at how rivers shape the land over thousands of years.",
    "Please read the second chapter before the seminar on Thursday.",
};

constexpr double kRecordingSeconds = 600;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string load_average() {
  std::ifstream file("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  file >> one >> five >> fifteen;
  char text[96];
  std::snprintf(text, sizeof text, "load average %.2f %.2f %.2f on %u cores", one, five, fifteen,
                std::thread::hardware_concurrency());
  return text;
}

std::vector<std::string> plain_words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  std::string word;
  while (stream >> word)
    if (!plain_word(word).empty()) words.push_back(plain_word(word));
  return words;
}

struct Result {
  double speed = 0;  // times real time
  size_t correct = 0;
};

// One decoder on one thread over the same audio as the server: decoded by
// the same decoder and cut at the same pauses, the pieces recognised one
// after another.
Result plain_decoder(const std::string& wav, double seconds, const std::vector<std::string>& expected) {
  std::vector<talvane::speech::AudioSegment> segments;
  talvane::speech::PauseSplitter splitter(
      [&](talvane::speech::AudioSegment segment) { segments.push_back(std::move(segment)); });
  const auto start = Clock::now();
  talvane::speech::decode_audio_file(wav,
                                     [&](std::span<const int16_t> samples, const auto&) { splitter.push(samples); });
  splitter.finish();
  talvane::speech::Recogniser recogniser;
  std::vector<std::string> heard;
  for (const auto& segment : segments) {
    if (!segment.has_speech) continue;
    for (const auto& word : recogniser.recognise(segment.samples)) heard.push_back(plain_word(word.text));
  }
  return {seconds / seconds_since(start), words_in_order(expected, heard)};
}

Result server_path(ServerProcess& server, const std::string& email, const std::string& wav, double seconds,
                   const std::vector<std::string>& expected) {
  Api api(server);
  const auto account = api.sign_up(email);
  const auto session = api.create_session(account, "Bench");
  const auto upload_id =
      Uploader(api, account)
          .upload(session, read_file(wav),
                  {{"type", "qv-desktop-recording"}, {"mimeType", "audio/wav"}, {"fileExtension", "wav"}});
  // From the moment storage has the whole file and announces it.
  const auto start = Clock::now();
  while (true) {
    const auto upload = api.get("/self/sessions/" + session, account.access_token).json()["data"]["uploads"][0];
    if (upload["status"] == "complete") break;
    if (upload["status"] == "failed") throw std::runtime_error("transcription failed: " + upload.dump());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double speed = seconds / seconds_since(start);
  const auto words =
      api.get("/self/uploads/" + upload_id + "/voices/default", account.access_token).json()["data"]["alignmentJson"];
  std::vector<std::string> heard;
  for (const auto& word : words) heard.push_back(plain_word(word["text"]));
  return {speed, words_in_order(expected, heard)};
}

// Seconds from the end of each utterance's closing pause to its committed
// frame.
std::vector<double> commit_latencies(ServerProcess& server, const std::vector<int16_t>& samples) {
  Api api(server);
  const auto account = api.sign_up("live@example.com");
  const std::string token = api.get("/self/tokens/live-captioning", account.access_token).json()["data"]["token"];
  std::string url = server.base_url();
  url.replace(0, 4, "ws");
  WebSocketClient client;
  if (!client.connect(url + "/v1/speech-to-text/realtime?token=" + token +
                          "&include_timestamps=true&audio_format=pcm_16000&"
                          "commit_strategy=vad"
                          "&vad_silence_threshold_secs=1.5",
                      "app://localhost"))
    throw std::runtime_error("no live-captioning socket: " + client.error());
  client.next_message();  // session_started
  std::vector<double> latencies;
  const auto start = Clock::now();
  auto drain = [&] {
    while (client.has_message()) {
      const auto message = client.next_message();
      if (!message || (*message)["message_type"] != "committed_transcript_with_timestamps") continue;
      // The commit is due once the pause after the last word has been heard.
      const double due = (*message)["words"].back()["end"].get<double>() + 1.5;
      latencies.push_back(seconds_since(start) - due);
    }
  };
  for (size_t at = 0; at < samples.size(); at += 4096) {
    // Real-time pace: each chunk leaves when its audio would have been heard.
    std::this_thread::sleep_until(start + std::chrono::microseconds((at + 4096) * 1000000 / 16000));
    client.send_text(audio_chunk_frame(samples, at));
    client.pump();
    drain();
  }
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until && latencies.size() < 4) {
    client.pump();
    drain();
  }
  client.close(1000, "Session ended");
  return latencies;
}

}  // namespace

int main() {
  try {
    TempFolder folder;
    // The sentences once, then the whole said again until it lasts 10 minutes.
    const std::string once = speak(folder, kSentences, 0.6);
    const double once_seconds = static_cast<double>(read_samples(folder, once).size()) / 16000.0;
    const int copies = static_cast<int>(std::ceil(kRecordingSeconds / once_seconds));
    const std::string wav = folder.file("lecture.wav");
    run_program({"sox", once, wav, "repeat", std::to_string(copies - 1)});
    const double seconds = static_cast<double>(read_samples(folder, wav).size()) / 16000.0;
    std::vector<std::string> expected;
    for (int i = 0; i < copies; ++i)
      for (const auto& sentence : kSentences) {
        const auto words = plain_words(sentence);
        expected.insert(expected.end(), words.begin(), words.end());
      }
    std::printf("recording: %.0f s of speech, %zu words; %s\n", seconds, expected.size(), load_average().c_str());

    const auto plain = plain_decoder(wav, seconds, expected);
    std::printf("plain decoder, one thread:       %5.1fx real time, %zu of %zu words correct (%.1f%%)\n", plain.speed,
                plain.correct, expected.size(), 100.0 * static_cast<double>(plain.correct) / expected.size());
    // The first recording a server transcribes loads its decoders; the next
    // finds them kept.
    ServerProcess server;
    for (const char* run : {"first", "second"}) {
      const auto pooled = server_path(server, std::string(run) + "@example.com", wav, seconds, expected);
      std::printf(
          "server transcription, %s recording (%u cores): %5.1fx real time, %zu of %zu words correct (%.1f%%); "
          "%.1fx the plain decoder; server memory at most %ld MiB; %s\n",
          run, std::thread::hardware_concurrency(), pooled.speed, pooled.correct, expected.size(),
          100.0 * static_cast<double>(pooled.correct) / expected.size(), pooled.speed / plain.speed,
          server.peak_resident_kib() / 1024, load_average().c_str());
    }

    TempFolder live;
    const auto utterances =
        read_samples(live, speak(live, {kSentences[5], kSentences[6], kSentences[8], kSentences[11]}, 2.0));
    const auto latencies = commit_latencies(server, utterances);
    if (latencies.empty()) throw std::runtime_error("no committed frame arrived");
    const double mean =
        std::accumulate(latencies.begin(), latencies.end(), 0.0) / static_cast<double>(latencies.size());
    std::printf(
        "live captions: %zu commits, %.0f ms after the closing pause "
        "on average, %.0f ms at most; %s\n",
        latencies.size(), mean * 1000, *std::max_element(latencies.begin(), latencies.end()) * 1000,
        load_average().c_str());
  } catch (const std::exception& error) {
    std::cerr << "talvane-speech-bench: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
