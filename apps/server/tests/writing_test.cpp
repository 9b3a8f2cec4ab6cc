// The writing tools on selected text: WordNet definitions, Hunspell
// proofreading and the rule-based rewrites, in the envelope and streamed.
#include <glib.h>

#include "support/api.h"
#include "support/eventually.h"
#include "support/raw_connection.h"

using namespace talvane::test;

namespace {

// Chunks of a chunked HTTP answer, decoded; the status line and headers apart.
struct Chunked {
  std::string head;
  // Kept apart as the server cut them, because the streaming test looks at where the cuts fall.
  std::vector<std::string> chunks;
  std::string text() const {
    std::string all;
    for (const auto& chunk : chunks) all += chunk;
    return all;
  }
};

// Needs the whole answer, read to its end. After the blank line it takes a size line, then that
// many bytes, until the chunk of size 0: "5\r\nhello\r\n0\r\n\r\n" gives the single chunk "hello".
// With no blank line, head and chunks stay empty.
Chunked decode_chunked(const std::string& raw) {
  Chunked answer;
  const size_t body = raw.find("\r\n\r\n");
  if (body == std::string::npos) return answer;
  answer.head = raw.substr(0, body);
  size_t at = body + 4;
  while (at < raw.size()) {
    const size_t line_end = raw.find("\r\n", at);
    if (line_end == std::string::npos) break;
    // Sizes are hexadecimal, so "1a" means 26 bytes. A size line that starts with no number makes
    // stoul throw, which fails the test.
    const size_t size = std::stoul(raw.substr(at, line_end - at), nullptr, 16);
    if (size == 0) break;
    answer.chunks.push_back(raw.substr(line_end + 2, size));
    // Steps over the line end after the size, the data, and the line end after the data. For
    // "5\r\nhello\r\n" at 0, line_end is 1 and the next size line starts at 1 + 2 + 5 + 2 = 10.
    at = line_end + 2 + size + 2;
  }
  return answer;
}

class Writing : public ServerTest {
 protected:
  void SetUp() override { ann = api.sign_up("ann@example.com"); }

  HttpResult tool(const std::string& name, const std::string& text, std::map<std::string, std::string> headers = {}) {
    return api.call("POST", "/self/openai/" + name, nlohmann::json{{"text", text}}, ann.access_token, headers);
  }

  // The request is written out by hand so that the raw chunks can be seen. With `close` the server
  // is asked to close after its answer, which streamed() relies on, as it reads until the
  // connection closes.
  std::string streamed_request(const std::string& name, const std::string& text, bool close = true) {
    const std::string body = nlohmann::json{{"text", text}}.dump();
    // size() counts bytes, as Content-Length must, so text with characters of several bytes is
    // announced correctly.
    return "POST /self/openai/" + name + "?stream=true HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
           ann.access_token + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           (close ? "\r\nConnection: close" : "") + "\r\n\r\n" + body;
  }

  Chunked streamed(const std::string& name, const std::string& text) {
    RawConnection connection(api.base());
    // Throws because GoogleTest's ASSERT macros work only in functions that return void.
    if (!connection.send(streamed_request(name, text))) throw std::runtime_error("send failed");
    return decode_chunked(connection.read_until_closed());
  }

  // Signed up anew before each test; both ways of sending a request use its access token.
  Account ann;
};

TEST_F(Writing, DefineGivesWordNetSensesOfTheWord) {
  // The spaces around the word are sent on purpose: `input` must come back without them.
  const auto answer = tool("define", " energy ");
  ASSERT_EQ(answer.status, 200) << answer.body;
  const auto data = answer.json()["data"];
  EXPECT_EQ(data["input"], "energy");
  EXPECT_EQ(data["type"], "noun");
  EXPECT_EQ(data["phonetics"], "");
  // Definitions form an object keyed "1", "2", "3", not an array; for "energy" it stops at the
  // third sense.
  ASSERT_TRUE(data["definitions"].contains("1"));
  EXPECT_NE(data["definitions"]["1"].get<std::string>().find("capacity of a physical system to do work"),
            std::string::npos);
  EXPECT_TRUE(data["definitions"].contains("3"));
  EXPECT_FALSE(data["definitions"].contains("4"));

  // An inflected form is found by its base; punctuation around it is dropped.
  EXPECT_EQ(tool("define", "Energies,").json()["data"]["input"], "energy");
  const auto quickly = tool("define", "quickly").json()["data"];
  EXPECT_EQ(quickly["type"], "adverb");

  const auto unknown = tool("define", "qwxzzy");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_NE(unknown.json()["message"].get<std::string>().find("qwxzzy"), std::string::npos);
}

TEST_F(Writing, ProofreadCorrectsSpellingInTheTextsLanguage) {
  const auto answer = tool("proofread", "Teh recieved");
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.json()["data"]["corrected_text"], "The received");

  struct Case {
    const char* text;
    // An empty language sends no Accept-Language header at all, and English is then expected.
    const char* language;
    const char* corrected;
  };
  // The first text also needs its "i" raised, its double space closed and a capital after the
  // stop. Names in capitals or mixed case and words with digits stay as they are, and correct
  // Norwegian must not be "corrected" by an English dictionary.
  const Case cases[] = {
      {"i think  teh results are definately good. they arrived.", "",
       "I think the results are definitely good. They arrived."},
      {"Keep NASA, McNeil and mp3 as written.", "en-GB", "Keep NASA, McNeil and mp3 as written."},
      {"Le chien est trés content.", "fr-CA,fr;q=0.9", "Le chien est très content."},
      {"Vi snakker norsk på skolen.", "nb-NO", "Vi snakker norsk på skolen."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::map<std::string, std::string> headers;
    if (*c.language) headers["Accept-Language"] = c.language;
    const auto corrected = tool("proofread", c.text, headers);
    // Stops the test here, since an answer that failed may have no corrected text to read below.
    ASSERT_EQ(corrected.status, 200) << corrected.body;
    EXPECT_EQ(corrected.json()["data"]["corrected_text"], c.corrected);
  }
}

TEST_F(Writing, RewritesAnswerInTheirFields) {
  const std::string text =
      "We don't know why it's late. The committee met on Monday to discuss the budget. The budget was approved by "
      "the committee after a long discussion. Lunch was served.";
  struct Case {
    const char* tool;
    // simplify answers in a field of its own, `simplified_text`; the other five share
    // `rewritten_text`.
    const char* field;
  };
  for (const Case c :
       {Case{"shorter", "rewritten_text"}, Case{"longer", "rewritten_text"}, Case{"clearer", "rewritten_text"},
        Case{"formal", "rewritten_text"}, Case{"casual", "rewritten_text"}, Case{"simplify", "simplified_text"}}) {
    SCOPED_TRACE(c.tool);
    const auto answer = tool(c.tool, text);
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json()["status"], "success");
    EXPECT_FALSE(answer.json()["data"][c.field].get<std::string>().empty());
  }
  // Sizes are compared strictly, so a tool that returned the text unchanged would fail here.
  EXPECT_LT(tool("shorter", text).json()["data"]["rewritten_text"].get<std::string>().size(), text.size());
  EXPECT_GT(tool("longer", text).json()["data"]["rewritten_text"].get<std::string>().size(), text.size());
  EXPECT_NE(tool("formal", text).json()["data"]["rewritten_text"].get<std::string>().find("We do not know"),
            std::string::npos);
}

TEST_F(Writing, BadRequestsAreRefused) {
  EXPECT_EQ(tool("shout", "hello").status, 404);
  EXPECT_EQ(tool("proofread", "   ").status, 400);
  // Goes past tool(), which can send only strings, to put a number in `text`.
  EXPECT_EQ(api.post("/self/openai/proofread", nlohmann::json{{"text", 3}}, ann.access_token).status, 400);
  EXPECT_EQ(tool("proofread", std::string(20001, 'a')).status, 400);
  // No token is passed, so the answer is 401 although the text itself is fine.
  EXPECT_EQ(api.post("/self/openai/proofread", nlohmann::json{{"text", "Teh"}}).status, 401);
}

TEST_F(Writing, AStreamedAnswerIsPlainTextInSeveralChunks) {
  // A character of four bytes sits across the first cut of the pieces.
  const std::string text = "Teh cat sat on teh mat \xF0\x9F\x90\x88 and recieved a fish from teh fisherman.";
  const auto answer = streamed("proofread", text);
  EXPECT_NE(answer.head.find("200"), std::string::npos) << answer.head;
  EXPECT_NE(answer.head.find("text/plain"), std::string::npos);
  ASSERT_GT(answer.chunks.size(), 3u);
  const std::string whole = answer.text();
  EXPECT_EQ(whole, "The cat sat on the mat \xF0\x9F\x90\x88 and received a fish from the fisherman.");
  // Only the joined text has to be valid UTF-8; a client must join the bytes before decoding them.
  EXPECT_TRUE(g_utf8_validate(whole.data(), static_cast<gssize>(whole.size()), nullptr));
  // Pieces are cut by bytes: some piece on its own is not whole UTF-8.
  bool split = false;
  for (const auto& chunk : answer.chunks)
    split = split || !g_utf8_validate(chunk.data(), static_cast<gssize>(chunk.size()), nullptr);
  EXPECT_TRUE(split);

  // Half of a single sentence is still that sentence, so it comes back whole.
  EXPECT_EQ(streamed("shorter", "One sentence only.").text(), "One sentence only.");
}

TEST_F(Writing, AClientThatHangsUpMidStreamLeavesTheServerWell) {
  // 200 sentences of 51 bytes make 10,200, well under the 20,001 that are refused, yet long enough
  // for the answer to be still under way at the hang-up.
  std::string long_text;
  for (int i = 0; i < 200; ++i) long_text += "The committee met on Monday to discuss the budget. ";
  {
    RawConnection connection(api.base());
    // Sent without "Connection: close", so the connection ends from this side, when the block
    // does.
    ASSERT_TRUE(connection.send(streamed_request("longer", long_text, false)));
    // Waiting for the start of the answer puts the hang-up in the middle of the stream, not before
    // the server has begun to write.
    ASSERT_TRUE(eventually([&] { return connection.answer_started(); }));
  }  // hung up after the first piece
  // A second request, answered correctly, shows that the server outlived the broken connection.
  const auto after = tool("proofread", "Teh");
  EXPECT_EQ(after.status, 200);
  EXPECT_EQ(after.json()["data"]["corrected_text"], "The");
}

}  // namespace
