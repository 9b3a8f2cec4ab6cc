// Live captions over the speech-to-text WebSocket: tokens, origins, frames,
// limits, and real recognition of speech made by flite.
#include <algorithm>

#include "support/api.h"
#include "support/raw_connection.h"
#include "support/speech_clips.h"
#include "support/websocket_client.h"
#include "support/websocket_frames.h"

using namespace talvane::test;

namespace {

// Drives live captioning sessions against a running test server and checks what comes back over
// the socket. A test signs up an account, trades its access token for a captioning token, puts
// that in the WebSocket URL and expects session_started before it sends audio in chunks of 4096
// samples. Transcripts, errors and limits then arrive as JSON messages, and a session's end is
// read from its close code. Tests about ordinary use go through WebSocketClient; those about
// compression and split messages build their frames by hand on RawConnection and watch the
// server's memory. Two derived fixtures start the server with tighter limits.
constexpr size_t kChunk = 4096;
// The handshake must carry an origin the server allows: the same URL sent with another site's
// origin gets 403 instead of an upgrade.
constexpr const char* kOrigin = "app://localhost";

// Shared base of the caption tests. Its constructor passes command-line arguments on to the server
// fixture, which is how the derived fixtures shorten timeouts and lower limits without repeating
// the helpers.
class RealtimeTest : public ServerTest {
 protected:
  explicit RealtimeTest(std::vector<std::string> args = {}) : ServerTest(std::move(args)) {}

  // Fetches a captioning token with the account's access token. A token opens one connection, so
  // call this again for every new stream. It returns a value, which rules out ASSERT macros, so a
  // bad status is recorded with EXPECT and execution goes on to the JSON lookup.
  std::string token(const Account& account) {
    const auto result = api.get("/self/tokens/live-captioning", account.access_token);
    EXPECT_EQ(result.status, 200) << result.body;
    return result.json()["data"]["token"];
  }

  std::string url(const std::string& token, const std::string& extra = "") {
    std::string base = server.base_url();
    base.replace(0, 4, "ws");  // http:// becomes ws://
    return base + "/v1/speech-to-text/realtime?token=" + token +
           "&include_timestamps=true&audio_format=pcm_16000&commit_strategy=vad" + extra;
  }

  // Connects and reads session_started.
  void open(WebSocketClient& client, const std::string& token, const std::string& extra = "") {
    // A failed ASSERT returns from this helper alone, not from the test that called it; the
    // failure is still recorded.
    ASSERT_TRUE(client.connect(url(token, extra), kOrigin)) << client.error();
    const auto first = client.next_message();
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ((*first)["message_type"], "session_started") << first->dump();
    EXPECT_FALSE((*first)["session_id"].get<std::string>().empty());
  }
};

TEST_F(RealtimeTest, SpeechComesBackAsPartialsAndOneCommitPerUtterance) {
  TempFolder folder;
  const std::vector<std::string> sentences = {
      "The library opens at eight in the morning and closes at ten at night.",
      "Visitors can borrow up to twelve books at a time for three weeks.",
  };
  const auto samples = read_samples(folder, speak(folder, sentences, 2.0));
  // The clip is 16 kHz, matching audio_format=pcm_16000 in the URL, so 48000 samples would be 3
  // seconds. This length is the upper bound for word end times below.
  const double seconds = static_cast<double>(samples.size()) / 16000.0;
  const auto ann = api.sign_up("ann@example.com");
  WebSocketClient client;
  // Only English is installed: a French session is recognised as English and says so.
  open(client, token(ann), "&language_code=fr&vad_silence_threshold_secs=1.5");
  // All the audio is sent at once, faster than it would be spoken, so the times checked below must
  // come from positions in the audio and not from the clock. The last chunk may reach past the end
  // of the samples.
  for (size_t at = 0; at < samples.size(); at += kChunk) client.send_text(audio_chunk_frame(samples, at, kChunk));

  size_t partials = 0;
  std::vector<nlohmann::json> commits;
  // Partials may arrive in any number between commits. The loop ends at the second commit, and an
  // early close or any other message type fails the test.
  while (commits.size() < 2) {
    const auto message = client.next_message();
    ASSERT_TRUE(message.has_value()) << "closed early: " << client.close_code() << " " << client.close_reason();
    const std::string type = (*message)["message_type"];
    if (type == "partial_transcript")
      ++partials;
    else if (type == "committed_transcript_with_timestamps")
      commits.push_back(*message);
    else
      FAIL() << message->dump();
  }
  EXPECT_GT(partials, 0u);
  std::vector<std::string> heard;
  // Carried across both commits on purpose: the second commit's times must continue on the
  // stream's clock and not start again from zero.
  double previous_end = 0;
  for (const auto& commit : commits) {
    EXPECT_EQ(commit["language_code"], "en");
    EXPECT_FALSE(commit["text"].get<std::string>().empty());
    ASSERT_FALSE(commit["words"].empty()) << commit.dump();
    for (const auto& word : commit["words"]) {
      EXPECT_EQ(word["type"], "word");
      // The tiny allowance absorbs floating-point rounding when a word starts exactly where the
      // one before it ended.
      EXPECT_GE(word["start"].get<double>() + 1e-6, previous_end) << word.dump();
      EXPECT_LE(word["start"].get<double>(), word["end"].get<double>());
      EXPECT_LE(word["end"].get<double>(), seconds + 0.05);
      previous_end = word["end"];
      heard.push_back(plain_word(word["text"]));
    }
  }
  // The pause of two seconds between the sentences ends the first commit.
  EXPECT_GT(commits[1]["words"][0]["start"].get<double>(), 4.0);
  const std::vector<std::string> expected = {"library", "opens",  "eight", "morning", "closes", "night", "visitors",
                                             "borrow",  "twelve", "books", "time",    "three",  "weeks"};
  // Recognition of synthetic speech is not exact, so half the key words in the right order are
  // enough: with 13 expected, 6 * 2 = 12 fails and 7 * 2 = 14 passes.
  EXPECT_GE(words_in_order(expected, heard) * 2, expected.size()) << commits[0].dump() << commits[1].dump();

  client.close(1000, "Session ended");
  client.wait_closed();
  EXPECT_EQ(client.close_code(), 1000);
}

TEST_F(RealtimeTest, TokensOpenOneConnectionAndOnlyFromAllowedOrigins) {
  const auto ann = api.sign_up("ann@example.com");
  EXPECT_EQ(api.get("/self/tokens/live-captioning", "").status, 401);
  // Taken once and used through the whole test: first in the refused handshakes, then to open a
  // session, and last as the spent token. The order of the three blocks matters.
  const std::string good = token(ann);

  // Another site's page is refused before the upgrade, and the token is not spent.
  for (const std::string origin : {"https://elsewhere.example", ""}) {
    SCOPED_TRACE("origin " + origin);
    WebSocketClient refused;
    EXPECT_FALSE(refused.connect(url(good), origin));
    EXPECT_EQ(refused.status(), 403u) << refused.error();
  }
  {
    WebSocketClient first;
    open(first, good);
    first.close(1000, "Session ended");
    first.wait_closed();
  }
  // Spent, missing or made-up tokens get auth_error and a close.
  for (const std::string& bad : {good, std::string(), std::string("not-a-token")}) {
    SCOPED_TRACE("token " + bad);
    WebSocketClient again;
    // The upgrade itself succeeds even for a bad token, so the client can read the reason as a
    // message before the close. A wrong origin, in contrast, fails the handshake.
    ASSERT_TRUE(again.connect(url(bad), kOrigin)) << again.error();
    const auto message = again.next_message();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ((*message)["message_type"], "auth_error");
    EXPECT_FALSE((*message)["error"].get<std::string>().empty());
    again.wait_closed();
    // 1008 is the WebSocket close code for a policy violation.
    EXPECT_EQ(again.close_code(), 1008);
  }
}

TEST_F(RealtimeTest, BadFramesAndSettingsGetAnErrorWithTheReason) {
  const auto ann = api.sign_up("ann@example.com");
  WebSocketClient client;
  open(client, token(ann));
  const std::vector<int16_t> silence(kChunk, 0);
  struct Case {
    const char* name;
    std::string frame;
    bool binary;
    const char* says;
  };
  // Each row is a frame with one thing wrong and a piece of the error text it must produce. The
  // binary frame holds 8192 bytes, which is 4096 samples of 16 bits, so its size is right and only
  // the frame type is at fault.
  const Case cases[] = {
      {"a short chunk", audio_chunk_frame(silence, 0, kChunk - 1), false, "4096 samples"},
      {"text that is not JSON", "hello", false, "not JSON"},
      {"an unknown message type", R"({"message_type":"commit"})", false, "Unknown message type"},
      {"audio that is not Base64", R"({"message_type":"input_audio_chunk","audio_base_64":"***"})", false, "Base64"},
      {"a binary frame", std::string(8192, '\0'), true, "text frames"},
  };
  // One connection serves all the rows, which shows that a bad frame draws an error without ending
  // the session. Reading the reply before the next send ties each error to its own row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.binary)
      client.send_binary(c.frame);
    else
      client.send_text(c.frame);
    const auto message = client.next_message();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ((*message)["message_type"], "error");
    EXPECT_NE((*message)["error"].get<std::string>().find(c.says), std::string::npos) << message->dump();
  }
  // A good chunk after them is taken quietly, and the client's close ends the session.
  client.send_text(audio_chunk_frame(silence, 0, kChunk));
  client.close(1000, "Session ended");
  client.wait_closed();
  EXPECT_EQ(client.close_code(), 1000);

  WebSocketClient unsupported;
  // A setting that cannot be read is different from a bad frame: the error comes in place of
  // session_started, and the server then closes the stream.
  ASSERT_TRUE(unsupported.connect(url(token(ann), "&vad_silence_threshold_secs=soon"), kOrigin));
  const auto message = unsupported.next_message();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ((*message)["message_type"], "error");
  EXPECT_NE((*message)["error"].get<std::string>().find("vad_silence_threshold_secs"), std::string::npos);
  unsupported.wait_closed();
}

// A lecture's captions run for its whole length: three minutes of speech sent
// at the pace of a microphone, far past the idle timeout of HTTP connections.
TEST_F(RealtimeTest, ACaptionStreamOfThreeMinutesGetsEveryUtterance) {
  TempFolder folder;
  struct Sentence {
    std::string text;
    std::vector<std::string> key_words;
  };
  const std::vector<Sentence> sentences = {
      {"The library opens at eight in the morning and closes at ten at night.",
       {"library", "opens", "eight", "morning", "closes", "night"}},
      {"Visitors can borrow up to twelve books at a time for three weeks.",
       {"visitors", "borrow", "twelve", "books", "three", "weeks"}},
      {"The reading room on the second floor is kept quiet for study.",
       {"reading", "room", "second", "floor", "quiet", "study"}},
  };
  std::vector<std::string> spoken;
  for (const auto& sentence : sentences) spoken.push_back(sentence.text);
  const auto loop = read_samples(folder, speak(folder, spoken, 2.0));
  std::vector<int16_t> samples;
  size_t loops = 0;
  // Whole loops are appended until there are at least 2,880,000 samples. If one loop lasted 20
  // seconds, nine would be needed, giving 27 utterances.
  while (samples.size() < 180 * 16000) {
    samples.insert(samples.end(), loop.begin(), loop.end());
    ++loops;
  }
  const size_t utterances = loops * sentences.size();

  const auto ann = api.sign_up("ann@example.com");
  WebSocketClient client;
  open(client, token(ann));
  std::vector<nlohmann::json> commits;
  // Takes only the messages that have already arrived, so it never holds up the sending. Anything
  // but a partial or a commit is a failure, which ends this lambda and not the test.
  auto take = [&] {
    while (client.has_message()) {
      const auto message = client.next_message();
      ASSERT_TRUE(message.has_value());
      const std::string type = (*message)["message_type"];
      if (type == "committed_transcript_with_timestamps")
        commits.push_back(*message);
      else
        ASSERT_EQ(type, "partial_transcript") << message->dump();
    }
  };
  // 4096 samples at 16000 a second last 256,000 microseconds, with no remainder to add up over the
  // stream.
  const auto chunk_time = std::chrono::microseconds(1000000 * kChunk / 16000);
  const auto start = WebSocketClient::Clock::now();
  size_t sent = 0;
  for (size_t at = 0; at < samples.size(); at += kChunk, ++sent) {
    // Each chunk is due at a time counted from the start, not from the previous send, so one late
    // chunk does not delay those after it. Chunk 100 is due 25.6 seconds in. The socket is served
    // during the wait, so closed() below is up to date.
    client.pump_until(start + sent * chunk_time);
    ASSERT_FALSE(client.closed()) << "closed after " << sent * kChunk / 16000 << " s of audio: " << client.close_code()
                                  << " " << client.close_reason();
    take();
    client.send_text(audio_chunk_frame(samples, at, kChunk));
  }
  // The last utterances are still being recognised when the sending ends, so this waits for them.
  // Partials are passed over here.
  while (commits.size() < utterances) {
    const auto message = client.next_message();
    ASSERT_TRUE(message.has_value()) << "closed with " << commits.size() << " of " << utterances
                                     << " utterances: " << client.close_code() << " " << client.close_reason();
    if ((*message)["message_type"] == "committed_transcript_with_timestamps") commits.push_back(*message);
  }
  // The loop above guarantees enough commits, but not that there are no more: a sentence split in
  // two while audio was being sent would show up here as a surplus.
  ASSERT_EQ(commits.size(), utterances);
  for (size_t i = 0; i < commits.size(); ++i) {
    SCOPED_TRACE("utterance " + std::to_string(i + 1));
    // Commits follow the order of the speech, so the index wraps round the sentences: commit 4 is
    // matched with sentence 4 % 3 = 1, the one about visitors.
    const auto& key_words = sentences[i % sentences.size()].key_words;
    std::vector<std::string> heard;
    for (const auto& word : commits[i]["words"]) heard.push_back(plain_word(word["text"]));
    EXPECT_GE(words_in_order(key_words, heard) * 2, key_words.size()) << commits[i].dump();
  }
  client.close(1000, "Session ended");
  client.wait_closed();
  EXPECT_EQ(client.close_code(), 1000);
}

// permessage-deflate would let a frame far under the size limit inflate to
// tens of megabytes before anything could look at it. Four streams try.
TEST_F(RealtimeTest, ACompressedFrameOfSixtyMegabytesClosesItsStreamAndTheServerAnswersMeanwhile) {
  // A run of one letter is valid Base64 and packs about as tightly as DEFLATE can, near 1000 to 1,
  // which brings 60 MiB to just under the 64 KiB checked below.
  const std::string message =
      R"({"message_type":"input_audio_chunk","audio_base_64":")" + std::string(60 << 20, 'A') + R"("})";
  const std::string compressed = deflate_message(message);
  ASSERT_LT(compressed.size(), 64u << 10) << "the frame itself is small enough to pass";
  const std::string frame = client_frame(1, compressed, true);

  const auto ann = api.sign_up("ann@example.com");
  std::vector<std::unique_ptr<RawConnection>> streams;
  for (int i = 0; i < 4; ++i) {
    auto& stream = streams.emplace_back(std::make_unique<RawConnection>(server.base_url()));
    const std::string address = url(token(ann));
    // The request line needs only the path and query, so the scheme and host are cut off the URL.
    // The extension is offered here, and the reply must not accept it.
    ASSERT_TRUE(stream->send(websocket_upgrade(address.substr(address.find("/v1/")), kOrigin,
                                               "permessage-deflate; client_max_window_bits")));
    std::string head = stream->read_head();
    // In "HTTP/1.1 101 ..." the status code starts at offset 9.
    ASSERT_EQ(head.substr(9, 3), "101") << head;
    // Header names may come in any case, so the head is lowered before the search. Taking unsigned
    // char keeps std::tolower defined for bytes above 127.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(head.find("permessage-deflate"), std::string::npos) << head;
  }
  // Measured after all four upgrades, so that the cost of opening the streams is not counted as
  // growth caused by the frames.
  server.reset_peak_resident();
  const long before = server.resident_kib();
  for (auto& stream : streams) ASSERT_TRUE(stream->send(frame));
  // A request without a token gets 401, which is enough to prove that the server still answers
  // right after the four frames were sent and, below, once the streams are closed.
  EXPECT_EQ(api.get("/self", "").status, 401);
  for (auto& stream : streams) EXPECT_TRUE(stream->closed_by_server());
  EXPECT_EQ(api.get("/self", "").status, 401);
  // One inflated message alone would be 60 MiB, its parse several times more.
  EXPECT_LT(server.peak_resident_kib() - before, 32 * 1024) << "KiB at the peak, " << before << " before";
}

// A message's size is what all its pieces hold: one sent as frames far under
// the 64 KiB limit each is refused all the same, and the server holds none of it.
TEST_F(RealtimeTest, AMessageSentInPiecesIsBoundedWhole) {
  const auto ann = api.sign_up("ann@example.com");
  RawConnection stream(server.base_url());
  const std::string address = url(token(ann));
  ASSERT_TRUE(stream.send(websocket_upgrade(address.substr(address.find("/v1/")), kOrigin)));
  ASSERT_EQ(stream.read_head().substr(9, 3), "101");
  // Waits for the server's first frame, so that starting the session is behind us when the memory
  // baseline is taken.
  ASSERT_TRUE(stream.read_until([](const std::string& bytes) { return !server_frames(bytes).empty(); }));
  server.reset_peak_resident();
  const long before = server.resident_kib();
  // 64 MiB in pieces of 60000 bytes makes 1119 of them, each below 65536, so no single frame
  // breaks the limit. 1009 is the close code for a message that is too big.
  EXPECT_EQ(send_in_pieces(stream, 64 << 20, 60000), 1009);
  // The stream's recogniser wakes meanwhile, and takes some of this.
  EXPECT_LT(server.peak_resident_kib() - before, 32 * 1024) << "KiB at the peak, " << before << " before";
  EXPECT_EQ(api.get("/self", "").status, 401);
}

class QuickIdleRealtimeTest : public RealtimeTest {
 protected:
  QuickIdleRealtimeTest() : RealtimeTest({"--idle-timeout", "1"}) {}
};

// Idle HTTP connections close after a second here; a caption stream is not one of them.
TEST_F(QuickIdleRealtimeTest, AStreamOutlivesTheIdleTimeoutOfHttpConnections) {
  TempFolder folder;
  const auto samples = read_samples(
      folder, speak(folder, {"The library opens at eight in the morning and closes at ten at night."}, 2.0));
  const auto ann = api.sign_up("ann@example.com");
  WebSocketClient client;
  open(client, token(ann));
  // An HTTP connection opened after the stream, left idle until the server closes it:
  // by then the stream has been idle for longer than the timeout as well.
  RawConnection idle(server.base_url());
  ASSERT_TRUE(idle.send("GET /self HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  ASSERT_EQ(idle.read_status(), 401);
  ASSERT_TRUE(idle.closed_by_server());
  // The first round proves that the stream survived being idle before any audio, the second that
  // it survives again after carrying some.
  for (int round = 0; round < 2; ++round) {
    client.pump();
    ASSERT_FALSE(client.closed()) << "closed: " << client.close_code() << " " << client.close_reason();
    for (size_t at = 0; at < samples.size(); at += kChunk) client.send_text(audio_chunk_frame(samples, at, kChunk));
    while (true) {
      const auto message = client.next_message();
      ASSERT_TRUE(message.has_value()) << "closed: " << client.close_code() << " " << client.close_reason();
      if ((*message)["message_type"] == "committed_transcript_with_timestamps") break;
    }
    // Waits out a second idle timeout by watching another HTTP connection close, which avoids
    // guessing a sleep. After the last round nothing is left to test, so the wait is skipped.
    if (round == 0) {
      RawConnection later(server.base_url());
      ASSERT_TRUE(later.send("GET /self HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
      ASSERT_EQ(later.read_status(), 401);
      ASSERT_TRUE(later.closed_by_server());
    }
  }
  client.close(1000, "Session ended");
  client.wait_closed();
  EXPECT_EQ(client.close_code(), 1000);
}

class LimitedRealtimeTest : public RealtimeTest {
 protected:
  // One stream at a time and one second of audio, so both limits can be reached quickly within a
  // single test.
  LimitedRealtimeTest() : RealtimeTest({"--live-caption-streams", "1", "--live-caption-time-limit", "1"}) {}
};

TEST_F(LimitedRealtimeTest, StreamsBeyondTheBoundAndTheTimeLimitAreTurnedAway) {
  const auto ann = api.sign_up("ann@example.com");
  WebSocketClient first;
  open(first, token(ann));
  {
    WebSocketClient second;
    // The first stream is still open and holds the only place. The second is upgraded all the
    // same, then told why it cannot stay and closed.
    ASSERT_TRUE(second.connect(url(token(ann)), kOrigin));
    const auto message = second.next_message();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ((*message)["message_type"], "rate_limited") << message->dump();
    second.wait_closed();
    EXPECT_EQ(second.close_code(), 1013);  // try again later
  }
  // One second of audio is the limit here: the fifth chunk passes it.
  const std::vector<int16_t> silence(kChunk, 0);
  // Five chunks make 20480 samples, or 1.28 seconds of audio. Silence gives nothing to transcribe,
  // so the next message is expected to be the limit notice.
  for (int i = 0; i < 5; ++i) first.send_text(audio_chunk_frame(silence, 0, kChunk));
  const auto message = first.next_message();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ((*message)["message_type"], "session_time_limit_exceeded") << message->dump();
  first.wait_closed();

  // Once the first stream has ended, a new one gets its place.
  while (true) {
    WebSocketClient next;
    ASSERT_TRUE(next.connect(url(token(ann)), kOrigin));
    const auto reply = next.next_message();
    ASSERT_TRUE(reply.has_value());
    if ((*reply)["message_type"] == "rate_limited") continue;  // the server has not seen the close yet
    EXPECT_EQ((*reply)["message_type"], "session_started") << reply->dump();
    break;
  }
}

}  // namespace
