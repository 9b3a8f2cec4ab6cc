// Reading voices on the real synthesisers: a transcribed upload read aloud,
// its MP3 decoded by GStreamer, the sample clips and read-aloud through the API.
#include <glib.h>

#include <chrono>
#include <fstream>

#include "support/api.h"
#include "support/eventually.h"
#include "support/raw_connection.h"
#include "support/speech_clips.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

// Spoken text for the tests that need a transcript. The timing test uses both sentences, while the
// access test speaks just the first, which leaves less to transcribe and read.
const std::vector<std::string> kLecture = {
    "The committee met on Tuesday to discuss the new library budget.",
    "After a long debate the members agreed to postpone the decision.",
};

// The fixture carries a voice through its whole path: speech is synthesised to a WAV, converted to
// WebM, uploaded and transcribed, then a reading voice is asked for and polled, and its MP3 is
// decoded to measure its length. The order matters, because a reading voice is made from the
// transcript. The waits use deadlines instead of fixed sleeps, so a quick server gives a quick
// test.
class VoicesTest : public ServerTest {
 protected:
  // A recording of the sentences, uploaded and transcribed; returns the upload id.
  std::string transcribed_upload(const Account& account, const std::string& session_id,
                                 const std::vector<std::string>& sentences, double pause_seconds = 0.6) {
    const auto wav = speak(folder, sentences, pause_seconds);
    Uploader uploader(api, account);
    const auto upload_id =
        uploader.upload(session_id, read_file(to_webm(folder, wav)),
                        {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"fileExtension", "webm"}});
    nlohmann::json status;
    // The lambda writes into the outer status, so the last answer is still there for the check and
    // the failure message. Anything other than "processing" ends the wait, so a failed
    // transcription is reported at once and not after three minutes.
    const bool done = eventually(
        [&] {
          status = api.get("/self/uploads/" + upload_id, account.access_token).json()["data"];
          return status["status"] != "processing";
        },
        std::chrono::minutes(3));
    // This is an EXPECT because ASSERT macros can't be used in a function that returns a value. A
    // test therefore goes on with the returned id even when transcription failed.
    EXPECT_TRUE(done && status["status"] == "complete") << status.dump();
    return upload_id;
  }

  // Polls the voice as the client does, until it is no longer the empty answer.
  HttpResult voice_when_made(const Account& account, const std::string& upload_id, const std::string& voice_id) {
    HttpResult answer;
    // A status other than 200 also ends the wait, and is tested first so that the data of an error
    // answer is never looked at. That lets a caller wait for a refusal: the test on silence gets
    // its 422 from here, and the expectation below still holds.
    const bool made = eventually(
        [&] {
          answer = api.get("/self/uploads/" + upload_id + "/voices/" + voice_id, account.access_token);
          return answer.status != 200 || !answer.json()["data"].is_null();
        },
        std::chrono::minutes(2));
    EXPECT_TRUE(made) << voice_id << " was never made";
    return answer;
  }

  // Seconds of audio in the MP3, as GStreamer decodes it.
  double decoded_seconds(const std::string& mp3_bytes) {
    // The two names are the same on each call, so a later call overwrites the files of the one
    // before. The length must be taken before the next clip is decoded.
    const std::string mp3 = folder.file("voice.mp3");
    const std::string raw = folder.file("voice.raw");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before GStreamer opens it.
    std::ofstream(mp3, std::ios::binary) << mp3_bytes;
    run_program({"gst-launch-1.0", "-q", "filesrc", "location=" + mp3, "!", "decodebin", "!", "audioconvert", "!",
                 "audioresample", "!", "audio/x-raw,format=S16LE,channels=1,rate=16000", "!", "filesink",
                 "location=" + raw});
    // The raw file has no header, and one second is 16000 mono samples of two bytes, or 32000
    // bytes. A file of 80000 bytes therefore gives 2.5 seconds.
    return static_cast<double>(read_file(raw).size()) / 32000.0;
  }

  // Holds the speech, the WebM and the decoded audio of one test. GoogleTest builds a new fixture
  // for each test, so tests don't see each other's files.
  TempFolder folder;
  // Fetches the audio links. It is given no access token, so a link has to work by what it carries
  // itself.
  HttpClient storage;
};

// Finds a voice by its id, wherever it stands in the list. A voice that isn't listed comes back as
// JSON null, so a caller comparing its status sees a failed expectation, not an exception.
nlohmann::json voice_entry(const nlohmann::json& list, const std::string& voice_id) {
  for (const auto& voice : list["data"]["voices"])
    if (voice["voiceId"] == voice_id) return voice;
  return nullptr;
}

TEST_F(VoicesTest, AskedVoiceIsMadeFromTheTranscriptWithItsOwnTimings) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session_id = api.create_session(ann, "Library committee");
  const auto upload_id = transcribed_upload(ann, session_id, kLecture);
  const auto transcript = api.get("/self/uploads/" + upload_id + "/voices/default", ann.access_token).json();
  // A reference into transcript, which must stay alive as long as spoken is used. The assertion
  // below keeps an empty transcript from making the word comparisons pass with nothing compared.
  const auto& spoken = transcript["data"]["alignmentJson"];
  ASSERT_FALSE(spoken.empty()) << transcript.dump();

  // The list offers every reading voice: the recording's own voice first, the others not made yet.
  const auto list = api.get("/self/uploads/" + upload_id + "/voices/list", ann.access_token).json();
  EXPECT_EQ(list["data"]["voices"][0]["voiceId"], "default");
  for (const std::string voice_id : {"flite-slt", "espeak-en-gb-scotland"}) {
    SCOPED_TRACE(voice_id);
    // The list was fetched before the loop, so both entries show the state before either voice was
    // asked for.
    const auto entry = voice_entry(list, voice_id);
    ASSERT_TRUE(entry.is_object()) << list.dump();
    EXPECT_EQ(entry["status"], "not-generated");
    EXPECT_FALSE(entry["name"].get<std::string>().empty());
    EXPECT_FALSE(entry["accents"].empty());

    // The first ask starts it and answers empty; the list then says processing or ready.
    const auto first = api.get("/self/uploads/" + upload_id + "/voices/" + voice_id, ann.access_token);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(first.json()["data"].is_null()) << first.body;
    const auto status = voice_entry(api.get("/self/uploads/" + upload_id + "/voices/list", ann.access_token).json(),
                                    voice_id)["status"];
    EXPECT_TRUE(status == "processing" || status == "ready") << status;

    const auto made = voice_when_made(ann, upload_id, voice_id);
    ASSERT_EQ(made.status, 200) << made.body;
    const auto record = made.json()["data"];
    const auto& words = record["alignmentJson"];
    // One spoken word per transcript word, with the transcript's texts.
    ASSERT_EQ(words.size(), spoken.size()) << record.dump();
    // Indexing both arrays with one counter relies on the equal sizes asserted just above.
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i]["text"], spoken[i]["text"]);

    const auto link =
        api.get("/self/voices/" + record["id"].get<std::string>() + "/get-presigned-url", ann.access_token);
    ASSERT_EQ(link.status, 200) << link.body;
    const auto audio = storage.send("GET", link.json()["data"]);
    ASSERT_EQ(audio.status, 200);
    EXPECT_EQ(audio.header("content-type").value_or(""), "audio/mpeg");
    const double seconds = decoded_seconds(audio.body);

    // Timings run forward, inside the audio, which lasts about as long as its speech.
    double last = 0;
    // Each word must start no earlier than the previous one ended: after a word from 0.2 to 0.5,
    // the next may start at 0.5 but not at 0.4. Touching words and words of no length are allowed.
    for (const auto& word : words) {
      const double start = word["start"], end = word["end"];
      EXPECT_GE(start, last) << word.dump();
      EXPECT_GE(end, start) << word.dump();
      last = end;
    }
    // The loop would accept a first word that both starts and ends at zero, so this is checked
    // separately.
    EXPECT_GT(words.front()["end"].get<double>(), 0.0);
    // Together with the next line this ties the timings to the decoded length. For 8.0 seconds of
    // audio, the last word must end after 6.5 and no later than 8.1.
    EXPECT_LE(last, seconds + 0.1);
    EXPECT_GT(last, seconds - 1.5) << "the speech ends long before its audio";
    // A floor of 0.15 seconds a word: 22 words need more than 3.3 seconds of audio.
    EXPECT_GT(seconds, 0.15 * static_cast<double>(words.size())) << "too short for the words";

    // The audio is served like an upload: a byte range for the media element.
    const auto range = storage.send("GET", link.json()["data"], std::nullopt, {{"Range", "bytes=0-99"}});
    // Both ends of a byte range are included, so 0-99 is 100 bytes. They are compared with the
    // start of the full body fetched earlier through the same link.
    EXPECT_EQ(range.status, 206);
    EXPECT_EQ(range.body, audio.body.substr(0, 100));
  }
  // Both voices are listed ready; asking again answers at once.
  const auto after = api.get("/self/uploads/" + upload_id + "/voices/list", ann.access_token).json();
  EXPECT_EQ(voice_entry(after, "flite-slt")["status"], "ready");
  EXPECT_EQ(voice_entry(after, "espeak-en-gb-scotland")["status"], "ready");
}

TEST_F(VoicesTest, VoicesAreForThoseWhoMayReadTheSession) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto session_id = api.create_session(ann, "Library committee");
  const auto upload_id = transcribed_upload(ann, session_id, {kLecture[0]});
  // The voice has to exist before Bob tries it, so that his 404 can't come from a voice that was
  // never made. Its record id is also needed for the link requests.
  const auto record = voice_when_made(ann, upload_id, "flite-awb").json()["data"];
  const std::string record_id = record["id"];

  // A signed-in user without access gets 404, the same answer as for an unknown voice, while a
  // request without a token gets 401.
  EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/voices/list", bob.access_token).status, 404);
  EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/voices/flite-awb", bob.access_token).status, 404);
  // Ann never asks for this voice, so the list she reads below would show it if Bob's request had
  // started it.
  EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/voices/flite-rms", bob.access_token).status, 404);
  EXPECT_EQ(api.get("/self/voices/" + record_id + "/get-presigned-url", bob.access_token).status, 404);
  EXPECT_EQ(api.get("/self/voices/" + record_id + "/get-presigned-url", "").status, 401);
  // Bob's refused ask started nothing.
  EXPECT_EQ(voice_entry(api.get("/self/uploads/" + upload_id + "/voices/list", ann.access_token).json(),
                        "flite-rms")["status"],
            "not-generated");
  // An unknown voice is no voice; the audio link works only as signed.
  EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/voices/no-such-voice", ann.access_token).status, 404);
  const std::string link = api.get("/self/voices/" + record_id + "/get-presigned-url", ann.access_token).json()["data"];
  EXPECT_EQ(storage.send("GET", link).status, 200);
  // Cutting at the question mark removes the whole query. The next line keeps the link's length
  // and replaces just its last two characters.
  EXPECT_EQ(storage.send("GET", link.substr(0, link.find('?'))).status, 403);
  EXPECT_EQ(storage.send("GET", link.substr(0, link.size() - 2) + "AA").status, 403);
}

TEST_F(VoicesTest, TranscriptWithoutWordsMakesAFailedVoiceThatSaysSo) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session_id = api.create_session(ann, "Silence");
  const auto wav = folder.file("silence.wav");
  run_program({"sox", "-n", "-r", "16000", "-c", "1", "-b", "16", wav, "trim", "0", "2"});
  Uploader uploader(api, ann);
  // Uploaded directly, since transcribed_upload would wait for the transcript and the early
  // request below has to come before that.
  const auto upload_id =
      uploader.upload(session_id, read_file(to_webm(folder, wav)),
                      {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"fileExtension", "webm"}});
  // Before the transcript, a reading voice cannot be asked for.
  const auto early = api.get("/self/uploads/" + upload_id + "/voices/flite-slt", ann.access_token);
  // Transcription runs alongside the test and may already be over, in which case the early request
  // is accepted. The code is checked only when it was refused.
  if (early.status != 200) {
    EXPECT_EQ(early.json()["code"], "transcript-not-ready") << early.body;
  }
  // Just the end of processing is awaited, whatever the outcome, because the voice's own failure
  // is what this test is about.
  ASSERT_TRUE(eventually(
      [&] { return api.get("/self/uploads/" + upload_id, ann.access_token).json()["data"]["status"] != "processing"; },
      std::chrono::minutes(2)));

  const auto failed = voice_when_made(ann, upload_id, "flite-slt");
  EXPECT_EQ(failed.status, 422) << failed.body;
  EXPECT_EQ(failed.json()["code"], "voice-failed");
  EXPECT_EQ(voice_entry(api.get("/self/uploads/" + upload_id + "/voices/list", ann.access_token).json(),
                        "flite-slt")["status"],
            "failed");
}

TEST_F(VoicesTest, SampleClipsAreNumberedFromZeroToSeventeen) {
  const auto ann = api.sign_up("ann@example.com");
  // Both ends of the range are accepted. The refused values further down are one past each end, a
  // fraction that must not be rounded to a valid number, and text that is no number.
  for (const std::string n : {"0", "17"}) {
    const auto link = api.get("/self/voices/espeak-en-us/sample/" + n, ann.access_token);
    ASSERT_EQ(link.status, 200) << link.body;
    const auto clip = storage.send("GET", link.json()["data"]);
    ASSERT_EQ(clip.status, 200);
    EXPECT_EQ(clip.header("content-type").value_or(""), "audio/mpeg");
    EXPECT_GT(decoded_seconds(clip.body), 1.0);
  }
  for (const std::string n : {"18", "-1", "3.5", "x"}) {
    const auto refused = api.get("/self/voices/espeak-en-us/sample/" + n, ann.access_token);
    EXPECT_EQ(refused.status, 400) << n;
    EXPECT_NE(refused.json()["message"].get<std::string>().find("0 to 17"), std::string::npos) << refused.body;
  }
  // The sample number is valid here, so the 404 comes from the voice alone. The next line likewise
  // lacks only the token.
  EXPECT_EQ(api.get("/self/voices/no-such-voice/sample/1", ann.access_token).status, 404);
  EXPECT_EQ(api.get("/self/voices/flite-slt/sample/1", "").status, 401);
}

TEST_F(VoicesTest, ReadAloudTakesUpToFiveThousandCharacters) {
  const auto ann = api.sign_up("ann@example.com");
  // 5,000 characters once trimmed, with a letter of two bytes among them.
  std::string text;
  while (text.size() < 4990) text += "Read this aloud. ";
  // 4999 single-byte characters and one two-byte letter make 5000 characters in 5001 bytes, so a
  // limit counted in bytes would refuse this text.
  text.resize(4999);
  text += "\xC3\xA9";
  const auto spoken =
      api.post("/self/voices/tts", {{"text", "  " + text + " \n"}, {"voiceId", "flite-kal"}}, ann.access_token);
  ASSERT_EQ(spoken.status, 200) << spoken.body.substr(0, 300);
  gsize size = 0;
  guchar* mp3 = g_base64_decode(spoken.json()["data"]["audioBase64"].get<std::string>().c_str(), &size);
  // The size is passed explicitly because MP3 data can contain zero bytes. The string takes its
  // own copy, so GLib's buffer can be freed right after.
  const std::string bytes(reinterpret_cast<const char*>(mp3), size);
  g_free(mp3);
  // More than a minute of audio shows that the long text was not cut down to a short clip.
  EXPECT_GT(decoded_seconds(bytes), 60.0);

  const auto too_long =
      api.post("/self/voices/tts", {{"text", text + "x"}, {"voiceId", "flite-kal"}}, ann.access_token);
  EXPECT_EQ(too_long.status, 413);
  EXPECT_EQ(too_long.json()["code"], "text-too-long");
  EXPECT_NE(too_long.json()["message"].get<std::string>().find("5,000"), std::string::npos);

  // Blank text, the recording's own voice and a missing voice are each refused with 400. The last
  // request is well formed and lacks only the token.
  EXPECT_EQ(api.post("/self/voices/tts", {{"text", "   "}, {"voiceId", "flite-kal"}}, ann.access_token).status, 400);
  EXPECT_EQ(api.post("/self/voices/tts", {{"text", "Hello"}, {"voiceId", "default"}}, ann.access_token).status, 400);
  EXPECT_EQ(api.post("/self/voices/tts", {{"text", "Hello"}}, ann.access_token).status, 400);
  EXPECT_EQ(api.post("/self/voices/tts", {{"text", "Hello"}, {"voiceId", "flite-kal"}}).status, 401);
}

// Speaking takes seconds and runs beside the requests, never on their
// threads: a sessions list is answered while eight read-aloud requests are
// still being spoken.
TEST_F(VoicesTest, ReadAloudDoesNotHoldUpOtherRequests) {
  const auto ann = api.sign_up("ann@example.com");
  api.create_session(ann, "Library committee");
  std::string text;
  while (text.size() < 4900) text += "The committee met on Tuesday to discuss the new library budget. ";
  const std::string body = nlohmann::json{{"text", text.substr(0, 4900)}, {"voiceId", "flite-kal"}}.dump();
  // The request is written by hand so that it can be sent without waiting for its answer, which
  // lets one thread keep eight of them open. Content-Length has to match the body's size in bytes,
  // or the server would misjudge where the request ends.
  const std::string request =
      "POST /self/voices/tts HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + ann.access_token +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  // Taken before any request is sent, so that the rise awaited below comes from the read-aloud
  // work.
  const double idle_cpu = server.cpu_seconds();
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 8; ++i) {
    readers.push_back(std::make_unique<RawConnection>(server.base_url()));
    ASSERT_TRUE(readers.back()->send(request));
  }
  // Speaking has begun once the server works hard: every request is in its hands by then.
  ASSERT_TRUE(eventually([&] { return server.cpu_seconds() > idle_cpu + 0.3; }));
  // This has to be answered before the readers are counted. Had the list waited behind the
  // speaking, some of the eight answers would have started by then.
  const auto list = api.get("/self/sessions/list?perPage=20&currentPage=1", ann.access_token);
  EXPECT_EQ(list.status, 200) << list.body;
  int speaking = 0;
  for (auto& reader : readers) speaking += reader->answer_started() ? 0 : 1;
  EXPECT_EQ(speaking, 8) << "the list was answered only once read-aloud requests were done";
  // Reading the statuses last shows that all eight requests still succeed and were not dropped to
  // let the list through.
  for (auto& reader : readers) EXPECT_EQ(reader->read_status(), 200);
}

}  // namespace
