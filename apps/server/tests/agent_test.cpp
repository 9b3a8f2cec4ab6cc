// The study agent on the real server: voices, conversation tokens, origins,
// and conversations about a lecture made by flite, uploaded and transcribed,
// asked by typing and by voice.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>

#include "support/api.h"
#include "support/eventually.h"
#include "support/raw_connection.h"
#include "support/speech_clips.h"
#include "support/uploads.h"
#include "support/websocket_client.h"
#include "support/websocket_frames.h"

using namespace talvane::test;

namespace {

constexpr const char* kOrigin = "app://localhost";
constexpr const char* kNotCovered = "This session does not cover that.";
constexpr size_t kChunk = 4096;

const std::vector<std::string> kLecture = {
    "The committee met on Tuesday to discuss the new library budget.",
    "Several members argued that the reading room needs better lighting and more computers.",
    "The treasurer explained that the money for repairs would come from the city council.",
    "After a long debate the members agreed to postpone the decision until the spring.",
};

std::vector<std::string> plain_words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(plain_word(word));
  return words;
}

// What came back for one answer.
struct Answer {
  std::vector<std::string> texts;
  size_t audio_frames = 0;
  size_t audio_samples = 0;
  std::vector<std::string> others;  // every other frame's type, in order
};

class AgentTest : public ServerTest {
 protected:
  explicit AgentTest(std::vector<std::string> args = {}) : ServerTest(std::move(args)) {}

  std::string token(const Account& account, const std::string& session_id) {
    const auto result = api.get("/self/agents/" + session_id, account.access_token);
    EXPECT_EQ(result.status, 200) << result.body;
    return result.json()["data"]["token"];
  }

  std::string url(const std::string& token, const std::string& voice = "") {
    std::string base = server.base_url();
    base.replace(0, 4, "ws");  // http:// becomes ws://
    return base + "/v1/agent/conversation?token=" + token + (voice.empty() ? "" : "&voice_id=" + voice);
  }

  // Connects and reads conversation_started and the first mode.
  nlohmann::json open(WebSocketClient& client, const std::string& token, const std::string& voice = "") {
    EXPECT_TRUE(client.connect(url(token, voice), kOrigin)) << client.error();
    const auto started = client.next_message();
    EXPECT_TRUE(started.has_value());
    if (!started) return nullptr;
    EXPECT_EQ((*started)["type"], "conversation_started") << started->dump();
    const auto mode = client.next_message();
    EXPECT_TRUE(mode.has_value() && (*mode)["type"] == "mode" && (*mode)["mode"] == "listening");
    return *started;
  }

  // Frames until the answer has been spoken and the agent listens again.
  Answer read_answer(WebSocketClient& client) {
    Answer answer;
    bool spoke = false;
    while (true) {
      const auto frame = client.next_message();
      if (!frame) {
        ADD_FAILURE() << "closed during an answer: " << client.close_code() << " " << client.close_reason();
        return answer;
      }
      const std::string type = (*frame)["type"];
      if (type == "agent_response") {
        answer.texts.push_back((*frame)["text"]);
      } else if (type == "audio") {
        ++answer.audio_frames;
        answer.audio_samples += (*frame)["audio_base_64"].get<std::string>().size() / 4 * 3 / 2;
      } else if (type == "mode") {
        if ((*frame)["mode"] == "speaking") spoke = true;
        if ((*frame)["mode"] == "listening" && spoke) return answer;
      } else {
        answer.others.push_back(type);
      }
    }
  }

  void ask(WebSocketClient& client, const std::string& text) {
    client.send_text(nlohmann::json{{"type", "user_message"}, {"text", text}}.dump());
  }

  // A conversation over a plain socket, for what a client library will not do:
  // send a message in pieces, never read. Waits for conversation_started
  // unless the token is expected to fail.
  std::unique_ptr<RawConnection> open_raw(const std::string& token, bool started = true) {
    auto connection = std::make_unique<RawConnection>(server.base_url());
    EXPECT_TRUE(connection->send(websocket_upgrade("/v1/agent/conversation?token=" + token, kOrigin)));
    EXPECT_EQ(connection->read_head().substr(9, 3), "101");
    if (!started) return connection;
    EXPECT_TRUE(connection->read_until([](const std::string& bytes) {
      for (const auto& frame : server_frames(bytes))
        if (frame.payload.find("conversation_started") != std::string::npos) return true;
      return false;
    }));
    return connection;
  }

  // The code and type of the error frame a conversation was refused or ended with.
  static void expect_error_and_close(WebSocketClient& client, const std::string& code, unsigned short close_code) {
    std::optional<nlohmann::json> frame;
    do {
      frame = client.next_message();
    } while (frame && (*frame)["type"] != "error");
    ASSERT_TRUE(frame.has_value()) << "closed with no error: " << client.close_code();
    EXPECT_EQ((*frame)["code"], code) << frame->dump();
    client.wait_closed();
    EXPECT_EQ(client.close_code(), close_code);
  }

  // The lecture spoken by flite, sent as the desktop sends a recording; returns once transcribed.
  void upload_lecture(const Account& account, const std::string& session_id) {
    TempFolder folder;
    const auto webm = to_webm(folder, speak(folder, kLecture, 0.8));
    Uploader(api, account)
        .upload(session_id, read_file(webm),
                {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"fileExtension", "webm"}});
    nlohmann::json upload;
    const bool done = eventually(
        [&] {
          upload = api.get("/self/sessions/" + session_id, account.access_token).json()["data"]["uploads"][0];
          return upload["status"] != "processing";
        },
        std::chrono::minutes(3));
    ASSERT_TRUE(done) << upload.dump();
    ASSERT_EQ(upload["status"], "complete") << upload.dump();
    const auto words =
        api.get("/self/uploads/" + upload["id"].get<std::string>() + "/voices/default", account.access_token)
            .json()["data"]["alignmentJson"];
    // The recogniser's sentences end with the word that carries a full stop.
    for (const auto& word : words) {
      const std::string text = word["text"];
      if (sentences.empty() || sentences.back().text.ends_with(".")) sentences.push_back({"", word["start"]});
      sentences.back().text += (sentences.back().text.empty() ? "" : " ") + text;
    }
  }

  struct Said {
    std::string text;
    double start = 0;
  };
  struct Heard {
    std::string word;
    Said sentence;
  };
  // The first of the lecture's words that the recogniser heard in one sentence only, with
  // that sentence: a question about the word has it for its answer. Which words it hears
  // differs from one machine to another, so the questions are made from what it heard.
  std::optional<Heard> heard_once(const std::vector<std::string>& candidates) const {
    for (const auto& word : candidates) {
      std::vector<const Said*> saying;
      for (const auto& sentence : sentences) {
        const auto words = plain_words_of(sentence.text);
        if (std::find(words.begin(), words.end(), word) != words.end()) saying.push_back(&sentence);
      }
      if (saying.size() == 1) return Heard{word, *saying.front()};
    }
    return std::nullopt;
  }
  std::string transcript() const {
    std::string all;
    for (const auto& sentence : sentences) all += sentence.text + " ";
    return all;
  }
  // A time as the agent writes it ("0:04").
  static std::string clock(double seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
    return text;
  }

  std::vector<Said> sentences;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// 4,096 samples from `from` (silence past the end), in the live captions' Base64 and the agent's frame.
std::string user_audio_frame(const std::vector<int16_t>& samples, size_t from) {
  const auto caption = nlohmann::json::parse(audio_chunk_frame(samples, from, kChunk));
  return nlohmann::json{{"type", "user_audio_chunk"}, {"audio_base_64", caption["audio_base_64"]}}.dump();
}

TEST_F(AgentTest, VoicesAreTheReadingVoices) {
  const auto ann = api.sign_up("ann@example.com");
  EXPECT_EQ(api.get("/self/agents/voices/eng", "").status, 401);
  const auto result = api.get("/self/agents/voices/eng", ann.access_token);
  ASSERT_EQ(result.status, 200) << result.body;
  const auto data = result.json()["data"];
  ASSERT_GE(data["voices"].size(), 4u);
  bool default_listed = false;
  for (const auto& voice : data["voices"]) {
    for (const char* key : {"voiceId", "name", "description"}) EXPECT_TRUE(voice[key].is_string()) << voice.dump();
    EXPECT_FALSE(voice["accents"].empty()) << voice.dump();
    default_listed |= voice["voiceId"] == data["defaultVoiceId"];
    // Each voice's samples are the reading voice's own.
    const auto sample = api.get("/self/voices/" + voice["voiceId"].get<std::string>() + "/sample/3", ann.access_token);
    EXPECT_EQ(sample.status, 200) << sample.body;
  }
  EXPECT_TRUE(default_listed) << data.dump();
  EXPECT_EQ(api.get("/self/agents/voices/fra", ann.access_token).status, 404);
}

TEST_F(AgentTest, TokensAreForReadersOfTheSessionAndOpenOneConversation) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto session = api.create_session(ann, "Library committee");
  EXPECT_EQ(api.get("/self/agents/" + session, "").status, 401);
  // Someone who may not read the session gets no token, nor learns that it exists.
  EXPECT_EQ(api.get("/self/agents/" + session, bob.access_token).status, 404);
  EXPECT_EQ(api.get("/self/agents/not-a-session", ann.access_token).status, 404);

  const auto answer = api.get("/self/agents/" + session, ann.access_token).json()["data"];
  const std::string good = answer["token"];
  EXPECT_GE(good.size(), 32u);
  EXPECT_TRUE(answer["agent"]["elevenLabsAgentId"].is_string());

  // Another site's page is refused before the upgrade, and the token is not spent.
  for (const std::string origin : {"https://elsewhere.example", ""}) {
    SCOPED_TRACE("origin " + origin);
    WebSocketClient refused;
    EXPECT_FALSE(refused.connect(url(good), origin));
    EXPECT_EQ(refused.status(), 403u) << refused.error();
  }
  {
    WebSocketClient first;
    const auto started = open(first, good);
    EXPECT_EQ(started["voice_id"], "flite-slt");  // the default voice
    EXPECT_EQ(started["user_audio"]["sample_rate"], 16000);
    first.close(1000, "Session ended");
    first.wait_closed();
  }
  // A spent, missing or made-up token gets bad_token and a close.
  for (const std::string& bad : {good, std::string(), std::string("not-a-token")}) {
    SCOPED_TRACE("token " + bad);
    WebSocketClient again;
    ASSERT_TRUE(again.connect(url(bad), kOrigin)) << again.error();
    const auto message = again.next_message();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ((*message)["type"], "error");
    EXPECT_EQ((*message)["code"], "bad_token");
    again.wait_closed();
    EXPECT_EQ(again.close_code(), 1008);
  }
}

TEST_F(AgentTest, RightsTakenAwayRefuseTheTokenAndEndTheOpenConversation) {
  const auto owner = api.sign_up("owner@example.com");
  const auto student = api.sign_up("student@example.com");
  api.seed_organisation({{"owner@example.com", "instructor"}, {"student@example.com", "student"}});
  struct Shared {
    std::string folder;
    std::string session;
  };
  // One of the owner's sessions, in a folder shared with the student.
  const auto shared_session = [&](const std::string& title) {
    const Shared shared{api.create_folder(owner, title), api.create_session(owner, "Lecture 1")};
    api.put("/self/sessions/" + shared.session, {{"folderId", shared.folder}}, owner.access_token);
    const auto granted = api.post("/self/folders/" + shared.folder + "/access",
                                  {{"grants", {{{"userId", student.id}}}}, {"role", "viewer"}}, owner.access_token);
    EXPECT_EQ(granted.status, 200) << granted.body;
    return shared;
  };

  // The student may read the owner's session, and so gets a token for it, and talks about it...
  const auto biology = shared_session("Shared biology");
  const std::string given = token(student, biology.session);
  const std::string kept = token(student, biology.session);
  WebSocketClient talking;
  open(talking, token(student, biology.session));
  ask(talking, "What about the budget?");
  EXPECT_EQ(read_answer(talking).texts.size(), 1u);
  // ...until the owner takes the folder back: the conversation ends then,
  // with no question asked, and a token then opens nothing.
  ASSERT_EQ(api.del("/self/folders/" + biology.folder + "/access/" + student.id, owner.access_token).status, 200);
  expect_error_and_close(talking, "access_withdrawn", 1008);
  EXPECT_EQ(api.get("/self/agents/" + biology.session, student.access_token).status, 404);
  WebSocketClient client;
  ASSERT_TRUE(client.connect(url(given), kOrigin)) << client.error();
  expect_error_and_close(client, "bad_token", 1008);

  // Regranted, the other token works: it is bound to the student and this session.
  api.post("/self/folders/" + biology.folder + "/access", {{"grants", {{{"userId", student.id}}}}, {"role", "viewer"}},
           owner.access_token);
  {
    WebSocketClient again;
    open(again, kept);
  }

  // The other ways the right goes end an idle conversation as well.
  struct Case {
    std::string name;
    std::function<HttpResult(const Shared&)> withdraw;
  };
  const std::vector<Case> cases = {
      {"the folder stops being shared",
       [&](const Shared& shared) {
         return api.put("/self/folders/" + shared.folder, {{"isShared", false}}, owner.access_token);
       }},
      {"the session leaves the folder",
       [&](const Shared& shared) {
         return api.put("/self/sessions/" + shared.session, {{"folderId", nullptr}}, owner.access_token);
       }},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    const auto shared = shared_session(entry.name);
    WebSocketClient idle;
    open(idle, token(student, shared.session));
    ASSERT_EQ(entry.withdraw(shared).status, 200);
    expect_error_and_close(idle, "access_withdrawn", 1008);
  }
}

TEST_F(AgentTest, OneUserHoldsAtMostTwoOfTheConversations) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto anns = api.create_session(ann, "Library committee");
  const auto bobs = api.create_session(bob, "Budget");
  WebSocketClient first;
  WebSocketClient second;
  open(first, token(ann, anns));
  open(second, token(ann, anns));
  {
    WebSocketClient third;
    ASSERT_TRUE(third.connect(url(token(ann, anns)), kOrigin)) << third.error();
    expect_error_and_close(third, "too_many_conversations", 1008);
  }
  // The server has room for others meanwhile, and for Ann once one of hers ends.
  WebSocketClient bobs_own;
  open(bobs_own, token(bob, bobs));
  first.close(1000, "Session ended");
  first.wait_closed();
  ASSERT_TRUE(eventually([&] {
    WebSocketClient again;
    if (!again.connect(url(token(ann, anns)), kOrigin)) return false;
    const auto frame = again.next_message();
    return frame && (*frame)["type"] == "conversation_started";
  }));
}

// A message's size is what all its pieces hold: one sent as frames far under
// the 64 KiB limit each is refused all the same, whether its token has been
// looked at yet or not, and the server holds none of it.
TEST_F(AgentTest, AMessageSentInPiecesIsBoundedWholeBeforeAndAfterTheTokenHolds) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session = api.create_session(ann, "Library committee");
  struct Case {
    std::string name;
    std::string token;
    unsigned short close_code;  // 1008 for the token, 1009 for the message
  };
  for (const auto& entry : std::vector<Case>{{"no token worth checking", "junk", 1008},
                                             {"a conversation under way", token(ann, session), 1009}}) {
    SCOPED_TRACE(entry.name);
    auto connection = open_raw(entry.token, entry.close_code == 1009);
    server.reset_peak_resident();
    const long before = server.resident_kib();
    EXPECT_EQ(send_in_pieces(*connection, 64 << 20, 60000), entry.close_code);
    EXPECT_LT(server.peak_resident_kib() - before, 16 * 1024) << "KiB at the peak, " << before << " before";
    EXPECT_EQ(api.get("/self", "").status, 401);
  }
}

// Questions asked by a client that reads none of the answers: past a few
// MiB left unsent the conversation is dropped, not fed for half an hour.
TEST_F(AgentTest, AClientThatReadsNothingIsDroppedNotFed) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session = api.create_session(ann, "Library committee");
  auto connection = open_raw(token(ann, session));
  server.reset_peak_resident();
  const long before = server.resident_kib();
  const std::string question = client_frame(1, R"({"type":"user_message","text":"What about the budget?"})");
  int asked = 0;
  const bool dropped = eventually(
      [&] {
        if (asked++ % 5 == 0) connection->send(question);  // a question every 100 ms
        return server.log().find("conversation dropped") != std::string::npos;
      },
      std::chrono::minutes(2));
  ASSERT_TRUE(dropped) << asked / 5 << " questions";
  EXPECT_TRUE(connection->closed_by_server());
  EXPECT_LT(server.peak_resident_kib() - before, 40 * 1024) << "KiB at the peak, " << before << " before";
  WebSocketClient next;
  open(next, token(ann, session));
}

// Clients that close at once, as the server refuses them: each socket is
// closed once, in the state libsoup allows, and nothing is logged as wrong.
TEST_F(AgentTest, ClosesThatCrossTheClientsAreSentOnce) {
  for (int i = 0; i < 20; ++i) {
    auto connection = open_raw("junk", false);
    connection->send(client_frame(8, std::string("\x03\xe8", 2)));
    EXPECT_TRUE(connection->closed_by_server());
  }
  EXPECT_EQ(api.get("/self", "").status, 401);
  EXPECT_EQ(server.log().find("CRITICAL"), std::string::npos) << server.log();
}

TEST_F(AgentTest, TypedQuestionsAreAnsweredFromTheLectureWithTimesAndSpoken) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session = api.create_session(ann, "Library committee");
  ASSERT_NO_FATAL_FAILURE(upload_lecture(ann, session));
  WebSocketClient client;
  const auto started = open(client, token(ann, session), "flite-kal");
  ASSERT_EQ(started["voice_id"], "flite-kal");
  const int rate = started["agent_audio"]["sample_rate"];
  EXPECT_EQ(rate, 16000);

  // Asked about a word the recogniser heard, in framing words the lecture never says.
  const auto topic = heard_once({"repairs", "treasurer", "council", "money", "computers", "lighting", "budget"});
  ASSERT_TRUE(topic) << "none of the words was heard in one sentence only: " << transcript();
  ask(client, "What did the lecture say about the " + topic->word + "?");
  const auto found = read_answer(client);
  ASSERT_FALSE(found.texts.empty());
  EXPECT_EQ(found.texts[0],
            "At " + clock(topic->sentence.start) + " the session says: \"" + topic->sentence.text + "\"");
  EXPECT_GT(found.audio_frames, 0u);
  EXPECT_GT(found.audio_samples, static_cast<size_t>(rate));  // over a second of speech

  ask(client, "What did they say about volcanoes in Iceland?");
  const auto missing = read_answer(client);
  ASSERT_FALSE(missing.texts.empty());
  EXPECT_EQ(missing.texts[0], kNotCovered);
  EXPECT_GT(missing.audio_frames, 0u);

  ask(client, "summarise it");
  const auto summary = read_answer(client);
  ASSERT_GE(summary.texts.size(), 2u);
  EXPECT_EQ(summary.texts[0], "From the session's abstract:");
  EXPECT_TRUE(summary.texts[1].starts_with("At ")) << summary.texts[1];

  // A second question cuts the first answer short: the client is told which to drop.
  const auto term = heard_once({"debate", "decision", "committee", "budget", "computers", "lighting", "council"});
  ASSERT_TRUE(term) << "none of the words was heard in one sentence only: " << transcript();
  ask(client, "quiz me");
  ask(client, "What does " + term->word + " mean?");
  std::vector<nlohmann::json> frames;
  while (true) {
    const auto frame = client.next_message();
    ASSERT_TRUE(frame.has_value());
    frames.push_back(*frame);
    if ((*frame)["type"] == "agent_response" && has((*frame)["text"], "WordNet")) break;
  }
  const auto interruption =
      std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f["type"] == "interruption"; });
  ASSERT_NE(interruption, frames.end());
  const auto cut = (*interruption)["answer_id"];
  EXPECT_EQ(frames.back()["answer_id"], cut.get<int>() + 1);
  // Nothing of the first answer comes after its interruption.
  for (auto after = interruption + 1; after != frames.end(); ++after) {
    if (after->contains("answer_id")) {
      EXPECT_NE((*after)["answer_id"], cut) << after->dump();
    }
  }
  const auto meaning = read_answer(client);
  ASSERT_FALSE(meaning.texts.empty());
  EXPECT_EQ(meaning.texts.back(),
            "The session says it at " + clock(term->sentence.start) + ": \"" + term->sentence.text + "\"");

  client.close(1000, "Session ended");
  client.wait_closed();
}

TEST_F(AgentTest, SpokenQuestionComesBackAsTheUsersWordsAndAnAnswerWithAudio) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session = api.create_session(ann, "Library committee");
  ASSERT_NO_FATAL_FAILURE(upload_lecture(ann, session));
  TempFolder folder;
  const auto question =
      read_samples(folder, speak(folder, {"What did the committee say about the library budget?"}, 1.5));

  WebSocketClient client;
  open(client, token(ann, session));
  for (size_t at = 0; at < question.size(); at += kChunk) client.send_text(user_audio_frame(question, at));
  double loudest = 0;
  double quietest_after = 1;
  std::string heard;
  while (heard.empty()) {
    const auto frame = client.next_message();
    ASSERT_TRUE(frame.has_value()) << client.close_code() << " " << client.close_reason();
    if ((*frame)["type"] == "vad_score") {
      const double score = (*frame)["vad_score"];
      loudest = std::max(loudest, score);
      if (loudest >= 0.9) quietest_after = std::min(quietest_after, score);
    } else if ((*frame)["type"] == "user_transcript") {
      heard = (*frame)["text"];
    }
  }
  // The client's thinking rule reads these: speech scores high, the pause after it low.
  EXPECT_GE(loudest, 0.9);
  EXPECT_LE(quietest_after, 0.1);
  EXPECT_GE(words_in_order({"committee", "library", "budget"}, plain_words_of(heard)), 2u) << heard;

  const auto answer = read_answer(client);
  ASSERT_FALSE(answer.texts.empty());
  EXPECT_GT(answer.audio_frames, 0u);
  // What it heard is answered as those words typed would be.
  ask(client, heard);
  EXPECT_EQ(read_answer(client).texts, answer.texts) << "heard: " << heard << "; the lecture: " << transcript();
}

class AgentIdleConnectionsTest : public AgentTest {
 protected:
  AgentIdleConnectionsTest() : AgentTest({"--idle-timeout", "1"}) {}
};

// The HTTP server closes connections idle for a second here; a conversation is no such connection.
TEST_F(AgentIdleConnectionsTest, AConversationOutlivesTheIdleTimeoutOfRequests) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session = api.create_session(ann, "Library committee");
  WebSocketClient client;
  open(client, token(ann, session));
  for (int round = 0; round < 2; ++round) {
    ask(client, "What about the budget?");
    const auto answer = read_answer(client);
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_GT(answer.audio_samples, 16000u);  // over a second of speech heard between the questions
  }
  EXPECT_FALSE(client.closed());
}

class AgentLimitsTest : public AgentTest {
 protected:
  AgentLimitsTest() : AgentTest({"--agent-conversations", "1", "--agent-idle-timeout", "1"}) {}
};

TEST_F(AgentLimitsTest, ConversationsAreBoundedInNumberAndIdleTime) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session = api.create_session(ann, "Library committee");
  WebSocketClient first;
  open(first, token(ann, session));
  {
    WebSocketClient second;
    ASSERT_TRUE(second.connect(url(token(ann, session)), kOrigin)) << second.error();
    const auto message = second.next_message();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ((*message)["code"], "too_many_conversations");
    second.wait_closed();
    EXPECT_EQ(second.close_code(), 1008);
  }
  // A session without a transcript says so; then, with nothing more asked, the conversation ends.
  ask(first, "What about the budget?");
  const auto answer = read_answer(first);
  ASSERT_EQ(answer.texts.size(), 1u);
  EXPECT_TRUE(has(answer.texts[0], "has no transcript")) << answer.texts[0];
  const auto ended = first.next_message();
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ((*ended)["type"], "conversation_ended");
  EXPECT_EQ((*ended)["reason"], "idle");
  first.wait_closed();
  EXPECT_EQ(first.close_code(), 1000);

  // Its place is free again.
  WebSocketClient third;
  open(third, token(ann, session));
}

class AgentTimeLimitTest : public AgentTest {
 protected:
  AgentTimeLimitTest() : AgentTest({"--agent-time-limit", "2", "--agent-idle-timeout", "600"}) {}
};

// However busy, a conversation ends at its time limit, and says why.
TEST_F(AgentTimeLimitTest, AConversationEndsAtItsTimeLimitWhileQuestionsGoOn) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session = api.create_session(ann, "Library committee");
  const auto opened_at = std::chrono::steady_clock::now();
  WebSocketClient client;
  const auto started = open(client, token(ann, session));
  EXPECT_EQ(started["limits"]["time_limit_seconds"], 2) << started.dump();
  std::optional<nlohmann::json> ended;
  int asked = 0;
  // A question, and every frame of its answer or the end that cuts it short.
  const auto ask_once = [&] {
    ask(client, "What about the budget?");
    ++asked;
    for (bool spoke = false;;) {
      const auto frame = client.next_message();
      if (!frame) return true;  // closed: said below
      const std::string type = (*frame)["type"];
      if (type == "conversation_ended") {
        ended = frame;
        return true;
      }
      if (type == "mode" && (*frame)["mode"] == "speaking") spoke = true;
      if (type == "mode" && (*frame)["mode"] == "listening" && spoke) return false;
    }
  };
  ASSERT_TRUE(eventually(ask_once, std::chrono::minutes(2))) << "still open after " << asked << " questions";
  ASSERT_TRUE(ended.has_value()) << "closed without saying why: " << client.close_code();
  EXPECT_EQ((*ended)["reason"], "time_limit") << ended->dump() << " after " << asked << " questions";
  EXPECT_GE(std::chrono::steady_clock::now() - opened_at, std::chrono::seconds(2));
  client.wait_closed();
  EXPECT_EQ(client.close_code(), 1000);
}

}  // namespace
