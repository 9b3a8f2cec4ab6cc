// Transcription speed and live-caption latency of talvane-server, with speech
// made by flite. Prints the real-time factor of a 5-minute recording through
// the server (split at pauses, recognised on the pool) against one plain
// decoder over the first minute of the same audio, measured in this run; and
// how long after an utterance's closing pause its committed frame arrives
// when audio is streamed at real-time pace.
// usage: talvane-speech-bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <thread>

#include "speech/audio_file_decoder.h"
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

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One decoder on one thread, the whole first minute as one utterance.
double plain_decoder_speed(const std::string& wav) {
  std::vector<int16_t> minute;
  talvane::speech::decode_audio_file(wav, [&](std::span<const int16_t> samples, const auto&) {
    const size_t room = 60 * 16000 - std::min<size_t>(minute.size(), 60 * 16000);
    minute.insert(minute.end(), samples.begin(),
                  samples.begin() + static_cast<std::ptrdiff_t>(std::min(room, samples.size())));
  });
  talvane::speech::Recogniser recogniser;
  const auto start = Clock::now();
  recogniser.recognise(minute);
  return static_cast<double>(minute.size()) / 16000.0 / seconds_since(start);
}

double server_speed(ServerProcess& server, const std::string& wav, double seconds) {
  Api api(server);
  const auto account = api.sign_up("bench@example.com");
  const auto session = api.create_session(account, "Bench");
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
  return seconds / seconds_since(start);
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
    std::vector<std::string> lecture;
    while (lecture.size() < 60) lecture.insert(lecture.end(), kSentences.begin(), kSentences.end());
    const std::string wav = speak(folder, lecture, 0.6);
    const double seconds = static_cast<double>(read_samples(folder, wav).size()) / 16000.0;
    std::printf("recording: %.0f s of speech\n", seconds);

    const double plain = plain_decoder_speed(wav);
    std::printf("plain decoder, one thread:      %5.1fx real time\n", plain);
    ServerProcess server;
    const double pooled = server_speed(server, wav, seconds);
    std::printf(
        "server transcription (%u cores): %5.1fx real time  (%.1fx the "
        "plain decoder)\n",
        std::thread::hardware_concurrency(), pooled, pooled / plain);

    TempFolder live;
    const auto utterances =
        read_samples(live, speak(live, {kSentences[5], kSentences[6], kSentences[8], kSentences[11]}, 2.0));
    const auto latencies = commit_latencies(server, utterances);
    if (latencies.empty()) throw std::runtime_error("no committed frame arrived");
    const double mean =
        std::accumulate(latencies.begin(), latencies.end(), 0.0) / static_cast<double>(latencies.size());
    std::printf(
        "live captions: %zu commits, %.0f ms after the closing pause "
        "on average, %.0f ms at most\n",
        latencies.size(), mean * 1000, *std::max_element(latencies.begin(), latencies.end()) * 1000);
  } catch (const std::exception& error) {
    std::cerr << "talvane-speech-bench: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
