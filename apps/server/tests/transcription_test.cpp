// Transcription of uploads on the real engine: speech made by flite, sent
// through the client's upload flow, the results read through the API.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>

#include "support/api.h"
#include "support/eventually.h"
#include "support/speech_clips.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

// Several sentences of ordinary words, so that enough of them are long enough for content_words
// and the summaries have material. The restart test speaks only the first two.
const std::vector<std::string> kLecture = {
    "The committee met on Tuesday to discuss the new library budget.",
    "Several members argued that the reading room needs better lighting and more computers.",
    "The treasurer explained that the money for repairs would come from the city council.",
    "After a long debate the members agreed to postpone the decision until the spring.",
};

class TranscriptionTest : public ServerTest {
 protected:
  // The file sent as the client sends a recording; storage announces it once complete.
  std::string upload(const Account& account, const std::string& session_id, const std::string& path,
                     const std::string& mime_type = "audio/webm") {
    // The type and extension name WebM whatever the file holds. The silent case sends a WAV this
    // way and still expects it to complete.
    Uploader uploader(api, account);
    return uploader.upload(session_id, read_file(path),
                           {{"type", "qv-desktop-recording"}, {"mimeType", mime_type}, {"fileExtension", "webm"}});
  }

  // The upload's record in the session detail once it is no longer processing.
  nlohmann::json finished_upload(const Account& account, const std::string& session_id) {
    // Lives outside the polling lambda so that the last answer is still there to return and to
    // print after a timeout.
    nlohmann::json upload;
    const bool finished = eventually(
        [&] {
          // Reads the first upload only, so each test gives a recording a session of its own.
          upload = api.get("/self/sessions/" + session_id, account.access_token).json()["data"]["uploads"][0];
          return upload["status"] != "processing";
        },
        std::chrono::minutes(3));
    // An ASSERT cannot be used in a function that returns a value. After a timeout the record
    // comes back still processing, and the caller's own status check fails as well.
    EXPECT_TRUE(finished) << "the transcription did not finish: " << upload.dump();
    return upload;
  }
};

// Splits at spaces and keeps words of at least four characters, counted after plain_word. From
// "The committee met on Tuesday" the second and the last remain; short words are left out of the
// comparison.
std::vector<std::string> content_words(const std::vector<std::string>& sentences) {
  std::vector<std::string> words;
  for (const auto& sentence : sentences) {
    std::string word;
    // The added space ends the last word of the sentence, which would otherwise be lost.
    for (const char c : sentence + " ") {
      if (c == ' ') {
        if (plain_word(word).size() >= 4) words.push_back(plain_word(word));
        word.clear();
      } else {
        word += c;
      }
    }
  }
  return words;
}

// Follows one recording from speech to results: the session's record and the upload's own status
// must agree, the word times must fit the audio, and the abstract, keywords and quiz must be built
// from words that were heard.
TEST_F(TranscriptionTest, RecordingBecomesTimedWordsAbstractKeywordsAndQuiz) {
  TempFolder folder;
  const auto wav = speak(folder, kLecture, 0.8);
  // The samples come at 16000 a second, so 160000 of them are ten seconds. This is the upper bound
  // for the word times below.
  const double seconds = static_cast<double>(read_samples(folder, wav).size()) / 16000.0;
  const auto webm = to_webm(folder, wav);
  const auto ann = api.sign_up("ann@example.com");
  const auto session_id = api.create_session(ann, "Library committee");
  const auto upload_id = upload(ann, session_id, webm);

  const auto record = finished_upload(ann, session_id);
  // Stops the test here, since everything after it reads results that only a completed record has.
  ASSERT_EQ(record["status"], "complete") << record.dump();
  EXPECT_EQ(record["sollwickProjectStatus"], "complete");
  // The upload page follows the same record through the upload's own status.
  const auto status = api.get("/self/uploads/" + upload_id, ann.access_token).json()["data"];
  EXPECT_EQ(status["status"], "complete") << status.dump();
  EXPECT_EQ(status["sollwickProjectStatus"], "complete");
  EXPECT_EQ(status["abstract"], record["abstract"]);

  const auto voices = api.get("/self/uploads/" + upload_id + "/voices/list", ann.access_token);
  ASSERT_EQ(voices.status, 200) << voices.body;
  const auto voice = voices.json()["data"]["voices"][0];
  EXPECT_EQ(voice["voiceId"], "default");
  EXPECT_EQ(voice["status"], "ready");

  const auto alignment = api.get("/self/uploads/" + upload_id + "/voices/default", ann.access_token);
  ASSERT_EQ(alignment.status, 200) << alignment.body;
  const auto data = alignment.json()["data"];
  EXPECT_TRUE(data["id"].is_string());
  const auto& words = data["alignmentJson"];
  ASSERT_TRUE(words.is_array());
  std::vector<std::string> heard;
  // Carries the end of the word before, so that each word must start no earlier than that. The
  // first is compared with zero, which also rules out negative times.
  double previous_end = 0;
  for (const auto& word : words) {
    const double start = word["start"];
    const double end = word["end"];
    EXPECT_LE(start, end);
    // The tiny allowance takes up rounding where one word starts exactly at the end of another.
    EXPECT_GE(start + 1e-6, previous_end) << word.dump();
    // Leaves 50 ms for a last word whose end is rounded past the last sample.
    EXPECT_LE(end, seconds + 0.05);
    // One speaker throughout: the recogniser does not tell voices apart.
    EXPECT_EQ(word["speaker_id"], 0) << word.dump();
    previous_end = end;
    heard.push_back(plain_word(word["text"]));
  }
  const auto expected = content_words(kLecture);
  // Half of the expected words, in order, are enough: with 20 expected, 10 pass. Synthetic speech
  // is not recognised word for word, so an exact match would be too strict.
  EXPECT_GE(words_in_order(expected, heard) * 2, expected.size()) << words.dump();

  // The summaries are made of the transcript's own words.
  const std::set<std::string> vocabulary(heard.begin(), heard.end());
  // Compares word by word in the form plain_word gives, which is also how the vocabulary was
  // filled. Repeated spaces give empty words, which are skipped, and the first word not heard ends
  // the check.
  auto from_transcript = [&](const std::string& text) {
    std::string word;
    for (const char c : text + " ") {
      if (c != ' ') {
        word += c;
        continue;
      }
      if (!word.empty() && !vocabulary.count(plain_word(word))) return false;
      word.clear();
    }
    return true;
  };
  const std::string abstract = record["abstract"];
  EXPECT_FALSE(abstract.empty());
  EXPECT_TRUE(from_transcript(abstract)) << abstract;
  ASSERT_TRUE(record["keywords"].is_array());
  EXPECT_FALSE(record["keywords"].empty());
  for (const auto& keyword : record["keywords"]) EXPECT_TRUE(from_transcript(keyword)) << keyword;
  ASSERT_TRUE(record["quiz"].is_array());
  EXPECT_FALSE(record["quiz"].empty());
  for (const auto& item : record["quiz"]) {
    const std::string question = item["question"];
    EXPECT_NE(question.find("_____"), std::string::npos) << question;
    // Each answer must be one of the record's keywords, which were checked against the transcript
    // above.
    EXPECT_NE(std::find(record["keywords"].begin(), record["keywords"].end(), item["answer"]),
              record["keywords"].end());
  }

  // Someone who may not read the session sees no voices.
  const auto bob = api.sign_up("bob@example.com");
  // Both routes answer 404, as for an upload that does not exist, and not with a refusal that
  // would confirm it.
  EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/voices/list", bob.access_token).status, 404);
  EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/voices/default", bob.access_token).status, 404);
}

// Two recordings without usable speech end in different ways: silence is a success with no words,
// while bytes that are no audio are a failure with a reason. Both have to leave the processing
// state and fill the abstract.
TEST_F(TranscriptionTest, SilentAndUnreadableRecordingsStillFinish) {
  TempFolder folder;
  const std::string silent = folder.file("silent.wav");
  // The null input is endless silence, and trim cuts it to five seconds of 16-bit mono.
  run_program({"sox", "-n", "-r", "16000", "-c", "1", "-b", "16", silent, "trim", "0", "5"});
  const std::string corrupt = folder.file("corrupt.webm");
  {
    // The inner scope closes the file, so that all bytes are on disk before it is read for the
    // upload.
    std::ofstream file(corrupt, std::ios::binary);
    // Gives the same bytes on each run: 0, then 138, since 7919 % 251 is 138.
    for (int i = 0; i < 50000; ++i) file.put(static_cast<char>((i * 7919) % 251));
  }
  struct Case {
    std::string path;
    std::string status;
    std::string voice_status;
  };
  const Case cases[] = {{silent, "complete", "ready"}, {corrupt, "failed", "failed"}};
  const auto ann = api.sign_up("ann@example.com");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh session for each case, because finished_upload looks at the first upload only.
    const auto session_id = api.create_session(ann, "Quiet");
    const auto upload_id = upload(ann, session_id, c.path);
    const auto record = finished_upload(ann, session_id);
    EXPECT_EQ(record["status"], c.status) << record.dump();
    // Converting null to a string throws, so a record without an abstract fails here already.
    const std::string abstract = record["abstract"];
    // The upload page waits for an abstract: both end it.
    EXPECT_FALSE(abstract.empty());
    const auto voice = api.get("/self/uploads/" + upload_id + "/voices/list", ann.access_token).json();
    EXPECT_EQ(voice["data"]["voices"][0]["status"], c.voice_status);
    if (c.status == "complete") {
      EXPECT_EQ(abstract, "No speech was recognised in this recording.");
      EXPECT_EQ(record["transcriptionError"], nullptr);
      const auto words = api.get("/self/uploads/" + upload_id + "/voices/default", ann.access_token).json();
      // No words is an empty array, not null, which sets silence apart from the failed case below.
      EXPECT_EQ(words["data"]["alignmentJson"], nlohmann::json::array());
    } else {
      ASSERT_TRUE(record["transcriptionError"].is_string());
      EXPECT_NE(record["transcriptionError"].get<std::string>().find("could not be decoded"), std::string::npos)
          << record.dump();
      // The reason also has to be in the abstract, the text that the page waits for.
      EXPECT_NE(abstract.find(record["transcriptionError"].get<std::string>()), std::string::npos);
      // A voice that failed is not offered as words.
      EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/voices/default", ann.access_token).json()["data"], nullptr);
    }
  }
}

// Work queued when the server stops is taken up at the next start.
TEST(TranscriptionRestartTest, QueuedWorkResumesAfterARestart) {
  TempFolder folder;
  const auto wav = speak(folder, {kLecture[0], kLecture[1]}, 0.5);
  // Lies in the test's folder and not with a server, so both processes open the same data.
  const std::string data_dir = folder.file("data");
  std::string session_id;
  {
    ServerProcess first({"--data-dir", data_dir});
    Api api(first);
    const auto ann = api.sign_up("ann@example.com");
    session_id = api.create_session(ann, "Interrupted");
    // Returns once the upload is completed, without waiting for the transcription, so the scope
    // ends with that work still open.
    Uploader(api, ann).upload(session_id, read_file(wav),
                              {{"type", "qv-desktop-recording"}, {"mimeType", "audio/wav"}, {"fileExtension", "wav"}});
  }  // stopped at once, while the recording is being decoded
  ServerProcess second({"--data-dir", data_dir});
  Api api(second);
  // The first server's account object is gone with its scope. Logging in also shows that the
  // account itself survived the restart.
  const auto login = api.post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}});
  ASSERT_EQ(login.status, 200) << login.body;
  const std::string token = login.json()["data"]["accessToken"];
  nlohmann::json upload;
  // The result is not needed: after a timeout the status is still processing and the check below
  // fails with the server's log.
  eventually(
      [&] {
        upload = api.get("/self/sessions/" + session_id, token).json()["data"]["uploads"][0];
        return upload["status"] != "processing";
      },
      std::chrono::minutes(3));
  EXPECT_EQ(upload["status"], "complete") << upload.dump() << second.log();
  // An abstract for silence would also be complete, so this makes sure that the speech itself
  // survived the restart.
  EXPECT_NE(upload["abstract"], "No speech was recognised in this recording.") << upload.dump();
}

}  // namespace
