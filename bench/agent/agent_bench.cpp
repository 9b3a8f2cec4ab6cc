// The study agent's answer latency on a talvane-server started here, about a
// session with a 3-hour transcript (about 30,000 words): from a typed
// question to the first answer text and to the first audio frame, and from
// the end of a spoken question (flite speech streamed at real-time pace) to
// the first audio frame of the answer. The same typed questions about a
// one-minute transcript are the baseline measured in the same run, and so is
// the synthesiser alone speaking the answer's first piece.
// usage: talvane-agent-bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "db/database.h"
#include "support/api.h"
#include "support/speech_clips.h"
#include "support/uploads.h"
#include "support/websocket_client.h"
#include "transcription/sentences.h"
#include "transcription/study_aids.h"
#include "util/clock.h"
#include "voices/speech_synth.h"
#include "voices/voice_catalog.h"
#include "voices/voice_store.h"

using namespace talvane::test;
using Clock = std::chrono::steady_clock;
using Words = std::vector<talvane::speech::RecognisedWord>;

namespace {

constexpr const char* kVoice = "flite-kal";
constexpr double kSecondsPerWord = 0.32;  // with the pauses between sentences, 30,000 words take 3 hours
constexpr size_t kChunk = 1600;           // 100 ms, as the README advises a microphone to send

const std::vector<std::string> kPlanted = {
    "The committee met on Tuesday to discuss the new library budget.",
    "The treasurer explained that the money for repairs would come from the city council.",
    "Photosynthesis turns light water and carbon dioxide into sugar and oxygen.",
    "Osmosis moves water across the membrane from the weaker solution.",
};
const std::vector<std::string> kQuestions = {
    "What did the lecture say about the treasurer and the repairs?",
    "What was said about the library budget?",
    "Tell me about photosynthesis.",
    "How does osmosis move water?",
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string load_now() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen + " (1, 5, 15 min) on " +
         std::to_string(std::thread::hardware_concurrency()) + " cores";
}

// Words of WordNet's noun and verb lists, for sentences no lecture would say twice.
std::vector<std::string> vocabulary(const char* path) {
  std::vector<std::string> words;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == ' ') continue;
    const std::string word = line.substr(0, line.find(' '));
    if (word.size() >= 4 && word.size() <= 10 &&
        std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      words.push_back(word);
  }
  if (words.empty()) throw std::runtime_error(std::string("no words in ") + path);
  return words;
}

// A transcript of about `target` words: made-up sentences with the planted
// ones in its middle, timed as speech.
Words lecture(size_t target) {
  std::mt19937 random(7);
  const auto nouns = vocabulary("/usr/share/wordnet/index.noun");
  const auto verbs = vocabulary("/usr/share/wordnet/index.verb");
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  std::vector<std::string> sentences;
  size_t words = 0;
  bool planted = false;
  while (words < target || !planted) {
    if (!planted && words >= target / 2) {
      sentences.insert(sentences.end(), kPlanted.begin(), kPlanted.end());
      planted = true;
    }
    sentences.push_back("the " + pick(nouns) + " of the " + pick(nouns) + " " + pick(verbs) + "s the " + pick(nouns) +
                        " and " + pick(verbs) + "s a " + pick(nouns));
    words += 12;
  }
  Words timed;
  double at = 0;
  for (const auto& sentence : sentences) {
    for (const auto& word : talvane::voices::split_words(sentence)) {
      timed.push_back({talvane::transcription::term_of(word), at, at + kSecondsPerWord * 0.8});
      at += kSecondsPerWord;
    }
    at += 0.5;
  }
  return timed;
}

// An upload of the session whose transcript is `words`, written into the
// server's database as the transcriber would have left it.
void add_transcript(ServerProcess& server, Api& api, const Account& account, const std::string& session,
                    const Words& words) {
  const auto upload =
      Uploader(api, account)
          .create(session, {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"fileExtension", "webm"}});
  const auto grouped = talvane::transcription::group_sentences(words);
  std::vector<talvane::transcription::Sentence> sentences;
  nlohmann::json stored = nlohmann::json::array();
  for (const auto& sentence : grouped) {
    sentences.push_back(talvane::transcription::make_sentence(sentence));
    for (const auto& word : sentence) stored.push_back({{"text", word.text}, {"start", word.start}, {"end", word.end}});
  }
  const auto aids = talvane::transcription::make_study_aids(sentences);
  nlohmann::json quiz = nlohmann::json::array();
  for (const auto& item : aids.quiz) quiz.push_back({{"question", item.question}, {"answer", item.answer}});
  talvane::db::Database db(server.data_dir() + "/talvane.sqlite3");
  db.prepare(
        "INSERT INTO transcriptions (upload_id, media_path, status, progress, attempts, abstract, keywords_json, "
        "quiz_json, created_at, updated_at) VALUES (?, '', 'complete', 100, 1, ?, ?, ?, ?, ?)")
      .bind_all(upload, aids.abstract, nlohmann::json(aids.keywords).dump(), quiz.dump(), talvane::now_iso(),
                talvane::now_iso())
      .run();
  talvane::voices::put_default_voice(db, upload, "ready", stored.dump());
}

struct Conversation {
  WebSocketClient client;
  std::string first_text;  // of the last answer

  Conversation(ServerProcess& server, Api& api, const Account& account, const std::string& session) {
    const std::string token = api.get("/self/agents/" + session, account.access_token).json()["data"]["token"];
    std::string url = server.base_url();
    url.replace(0, 4, "ws");
    if (!client.connect(url + "/v1/agent/conversation?token=" + token + "&voice_id=" + kVoice, "app://localhost"))
      throw std::runtime_error("no study agent socket: " + client.error());
    const auto started = client.next_message();
    if (!started || (*started)["type"] != "conversation_started")
      throw std::runtime_error("the conversation did not start: " + (started ? started->dump() : "closed"));
  }

  // Milliseconds from sending the question to the first answer text and the first audio frame.
  std::pair<double, double> typed(const std::string& question) {
    const auto start = Clock::now();
    client.send_text(nlohmann::json{{"type", "user_message"}, {"text", question}}.dump());
    double text = -1;
    while (true) {
      const auto frame = client.next_message();
      if (!frame) throw std::runtime_error("the conversation closed");
      if ((*frame)["type"] == "error") throw std::runtime_error("error frame: " + frame->dump());
      if ((*frame)["type"] == "agent_response" && text < 0) {
        text = ms_since(start);
        first_text = (*frame)["text"];
      }
      if ((*frame)["type"] == "audio") return {text, ms_since(start)};
    }
  }

  // Milliseconds from the end of the question's speech to the first audio
  // frame of the answer, the audio sent at real-time pace.
  double spoken(const std::vector<int16_t>& question, size_t speech_end) {
    const auto start = Clock::now();
    std::optional<Clock::time_point> end_sent;
    size_t sent = 0;
    while (true) {
      const auto due = start + std::chrono::microseconds((sent + kChunk) * 1000000 / 16000);
      if (Clock::now() >= due) {
        // After the question, silence, as a microphone goes on sending.
        const auto caption = nlohmann::json::parse(audio_chunk_frame(question, sent, kChunk));
        client.send_text(
            nlohmann::json{{"type", "user_audio_chunk"}, {"audio_base_64", caption["audio_base_64"]}}.dump());
        sent += kChunk;
        // The question ended when its last sound was made, a little before the chunk that holds it left.
        if (!end_sent && sent >= speech_end)
          end_sent = start + std::chrono::microseconds(static_cast<int64_t>(speech_end) * 1000000 / 16000);
        if (sent > question.size() + 16000 * 20) throw std::runtime_error("no answer to the spoken question");
      }
      client.pump();
      while (client.has_message()) {
        const auto frame = client.next_message();
        if (frame && (*frame)["type"] == "error") throw std::runtime_error("error frame: " + frame->dump());
        if (frame && (*frame)["type"] == "audio" && end_sent)
          return std::chrono::duration<double, std::milli>(Clock::now() - *end_sent).count();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

struct Typed {
  std::vector<double> text, audio;
};

// Each question opens a conversation of its own, so that no answer waits for
// the one before it to be played out.
Typed ask_typed(ServerProcess& server, Api& api, const Account& account, const std::string& session, int rounds,
                const char* label) {
  std::printf("%s:\n", label);
  Typed out;
  for (int round = -1; round < rounds; ++round) {  // round -1 warms up
    Conversation conversation(server, api, account, session);
    const auto [text, audio] = conversation.typed(kQuestions[static_cast<size_t>(round + 1) % kQuestions.size()]);
    conversation.client.close(1000, "Session ended");
    conversation.client.wait_closed();
    if (round < 0) continue;
    if (static_cast<size_t>(round) < kQuestions.size())
      std::printf("  \"%s\" -> %s\n", kQuestions[static_cast<size_t>(round + 1) % kQuestions.size()].c_str(),
                  conversation.first_text.c_str());
    out.text.push_back(text);
    out.audio.push_back(audio);
  }
  return out;
}

// Where the speech of the clip ends: its last loud sample.
size_t speech_end_of(const std::vector<int16_t>& samples) {
  for (size_t i = samples.size(); i > 0; --i)
    if (std::abs(static_cast<int>(samples[i - 1])) > 600) return i;
  return samples.size();
}

}  // namespace

int main() {
  std::optional<ServerProcess> started;
  try {
    std::printf("load at start: %s\n", load_now().c_str());
    ServerProcess& server = started.emplace();
    Api api(server);
    const auto account = api.sign_up("bench@example.com");
    const auto big = api.create_session(account, "Three hours");
    const auto small = api.create_session(account, "One minute");
    const auto long_lecture = lecture(30000);
    add_transcript(server, api, account, big, long_lecture);
    const auto short_lecture = lecture(120);
    add_transcript(server, api, account, small, short_lecture);
    std::printf("transcripts: %zu words over %.1f h, and %zu words over %.0f s\n", long_lecture.size(),
                long_lecture.back().end / 3600, short_lecture.size(), short_lecture.back().end);

    constexpr int kRounds = 8;
    const auto baseline = ask_typed(server, api, account, small, kRounds, "one-minute session");
    const auto typed = ask_typed(server, api, account, big, kRounds, "three-hour session");

    // The synthesiser alone, on the first piece of the first answer.
    const auto* voice = talvane::voices::find_reading_voice(kVoice);
    talvane::voices::synthesise(*voice, "Hello.");
    std::vector<double> synth;
    for (int round = 0; round < kRounds; ++round) {
      const auto start = Clock::now();
      talvane::voices::synthesise(*voice, "At 1 minute 2 seconds, the session says:");
      synth.push_back(ms_since(start));
    }

    TempFolder folder;
    std::vector<double> voiced;
    const std::vector<std::string> spoken_questions = {"What did the committee say about the library budget?",
                                                       "What did the treasurer explain about the repairs?"};
    for (int round = -1; round < 4; ++round) {  // round -1 warms the recogniser up
      const auto clip = read_samples(
          folder, speak(folder, {spoken_questions[static_cast<size_t>(round + 1) % spoken_questions.size()]}, 0.2));
      Conversation conversation(server, api, account, big);
      const double latency = conversation.spoken(clip, speech_end_of(clip));
      conversation.client.close(1000, "Session ended");
      conversation.client.wait_closed();
      if (round >= 0) voiced.push_back(latency);
    }

    std::printf(
        "typed question -> first answer text:  median %6.1f ms, worst %6.1f ms  (target < 200 ms; "
        "%.2fx the one-minute session's %.1f ms)\n",
        median(typed.text), *std::max_element(typed.text.begin(), typed.text.end()),
        median(typed.text) / median(baseline.text), median(baseline.text));
    std::printf(
        "typed question -> first audio frame:  median %6.1f ms, worst %6.1f ms  (target < 700 ms; "
        "%.2fx the one-minute session's %.1f ms; the synthesiser alone takes %.1f ms)\n",
        median(typed.audio), *std::max_element(typed.audio.begin(), typed.audio.end()),
        median(typed.audio) / median(baseline.audio), median(baseline.audio), median(synth));
    std::printf(
        "end of spoken question -> first audio: median %6.1f ms, worst %6.1f ms  (target < 1500 ms; "
        "0.8 s of it is the pause that ends a question)\n",
        median(voiced), *std::max_element(voiced.begin(), voiced.end()));
    std::printf("load at end: %s\n", load_now().c_str());
  } catch (const std::exception& error) {
    std::cerr << "talvane-agent-bench: " << error.what() << std::endl;
    if (started) std::cerr << "server log:\n" << started->log() << std::endl;
    return 1;
  }
  return 0;
}
