// Waveforms of recordings, read by the server in the decode that transcription
// does: speech made by flite and a three-hour recording made by GStreamer, sent
// through the client's upload flow, the peaks read through the API.
#include <algorithm>
#include <chrono>
#include <fstream>

#include "db/database.h"
#include "support/api.h"
#include "support/eventually.h"
#include "support/speech_clips.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

constexpr size_t kBins = 8000;

class WaveformTest : public ServerTest {
 protected:
  std::string upload(const Account& account, const std::string& session_id, const std::string& path,
                     const std::string& mime_type = "audio/webm") {
    return Uploader(api, account)
        .upload(session_id, read_file(path),
                {{"type", "qv-desktop-recording"}, {"mimeType", mime_type}, {"fileExtension", "webm"}});
  }

  HttpResult waveform(const Account& account, const std::string& upload_id) {
    return api.get("/self/uploads/" + upload_id + "/waveform", account.access_token);
  }

  // The answer once it is no longer the empty one that says "not yet".
  HttpResult waveform_when_read(const Account& account, const std::string& upload_id,
                                std::chrono::milliseconds limit = std::chrono::minutes(3)) {
    HttpResult answer;
    const bool read = eventually(
        [&] {
          answer = waveform(account, upload_id);
          return answer.status != 200 || !answer.json()["data"].is_null();
        },
        limit);
    EXPECT_TRUE(read) << "the waveform was never read: " << answer.body;
    return answer;
  }

  // The peaks, checked to be 8,000 fractions of full scale.
  std::vector<double> peaks_of(const HttpResult& answer) {
    EXPECT_EQ(answer.status, 200) << answer.body;
    const auto body = answer.json();
    const auto& peaks = body["data"]["peaks"];
    std::vector<double> values;
    EXPECT_TRUE(peaks.is_array()) << answer.body.substr(0, 200);
    if (!peaks.is_array()) return values;
    for (const auto& peak : peaks) values.push_back(peak.get<double>());
    EXPECT_EQ(values.size(), kBins);
    for (const double value : values) EXPECT_TRUE(value >= 0 && value <= 1) << value;
    return values;
  }
};

double loudest(const std::vector<double>& peaks, size_t from, size_t to) {
  return *std::max_element(peaks.begin() + static_cast<std::ptrdiff_t>(from),
                           peaks.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST_F(WaveformTest, AnUploadedRecordingGetsEightThousandPeaksFromTheServer) {
  TempFolder folder;
  // Speech, four seconds of silence, speech.
  const auto wav = speak(folder,
                         {"The committee met on Tuesday to discuss the new library budget.",
                          "After a long debate the members agreed to postpone the decision."},
                         4.0);
  const double seconds = static_cast<double>(read_samples(folder, wav).size()) / 16000.0;
  // The first sentence with the pause after it, as speak() made it.
  const double first = static_cast<double>(read_samples(folder, folder.file("sentence-0-16k.wav")).size()) / 16000.0;
  const auto ann = api.sign_up("ann@example.com");
  const auto session_id = api.create_session(ann, "Library committee");
  const auto upload_id = upload(ann, session_id, to_webm(folder, wav));

  const auto answer = waveform_when_read(ann, upload_id);
  const auto peaks = peaks_of(answer);
  ASSERT_EQ(peaks.size(), kBins);
  EXPECT_NEAR(answer.json()["data"]["duration"].get<double>(), seconds, 0.2);
  // The sentence is loud, the middle of the pause after it quiet.
  auto bin = [&](double at) { return static_cast<size_t>(kBins * at / seconds); };
  EXPECT_GT(loudest(peaks, 0, bin(first - 4.0)), 0.1);
  EXPECT_LT(loudest(peaks, bin(first - 3.5), bin(first - 0.5)), 0.02);

  // Whoever may not read the session learns nothing of the upload.
  const auto bob = api.sign_up("bob@example.com");
  EXPECT_EQ(waveform(bob, upload_id).status, 404);
  EXPECT_EQ(api.get("/self/uploads/" + upload_id + "/waveform", "").status, 401);
}

TEST_F(WaveformTest, FilesThatAreNoRecordingOrCannotBeReadSaySo) {
  const auto ann = api.sign_up("ann@example.com");
  const auto session_id = api.create_session(ann, "Papers");
  Uploader uploader(api, ann);
  const auto document = uploader.upload(session_id, "%PDF-1.4 not much of a document",
                                        {{"type", "qv-document"}, {"mimeType", "application/pdf"}});
  const auto not_recording = waveform(ann, document);
  EXPECT_EQ(not_recording.status, 404) << not_recording.body;

  TempFolder folder;
  const std::string corrupt = folder.file("corrupt.webm");
  {
    std::ofstream file(corrupt, std::ios::binary);
    for (int i = 0; i < 50000; ++i) file.put(static_cast<char>((i * 7919) % 251));
  }
  const auto broken = upload(ann, session_id, corrupt);
  const auto failed = waveform_when_read(ann, broken);
  EXPECT_EQ(failed.status, 422) << failed.body;
  EXPECT_EQ(failed.json()["code"], "waveform-failed");
  EXPECT_NE(failed.json()["message"].get<std::string>().find("could not be decoded"), std::string::npos) << failed.body;
}

// A recording transcribed before its waveform was kept gets one when it is
// first asked for.
TEST_F(WaveformTest, AnOlderRecordingIsReadWhenAskedFor) {
  TempFolder folder;
  const auto wav = speak(folder, {"Please read the second chapter before the seminar on Thursday."}, 0.5);
  const auto ann = api.sign_up("ann@example.com");
  const auto session_id = api.create_session(ann, "Seminar");
  const auto upload_id = upload(ann, session_id, wav, "audio/wav");
  ASSERT_EQ(waveform_when_read(ann, upload_id).status, 200);
  nlohmann::json status;
  // Transcription waits its turn on a busy machine, as in the transcription tests.
  ASSERT_TRUE(eventually(
      [&] {
        status = api.get("/self/uploads/" + upload_id, ann.access_token).json()["data"];
        return status["status"] != "processing";
      },
      std::chrono::minutes(3)))
      << status.dump();
  ASSERT_EQ(status["status"], "complete");
  {
    talvane::db::Database db(server.data_dir() + "/talvane.sqlite3");
    db.prepare("DELETE FROM upload_waveforms WHERE upload_id = ?").bind_all(upload_id).run();
  }
  const auto first = waveform(ann, upload_id);
  ASSERT_EQ(first.status, 200) << first.body;
  const auto again = waveform_when_read(ann, upload_id);
  const auto peaks = peaks_of(again);
  ASSERT_EQ(peaks.size(), kBins);
  EXPECT_GT(loudest(peaks, 0, kBins), 0.1);
}

// Three hours of Opus in WebM, as the desktop records: silence but for a tone
// of four seconds two hours in. The server reads it in one streaming decode.
TEST_F(WaveformTest, AThreeHourRecordingGetsItsPeaks) {
  TempFolder folder;
  const std::string webm = folder.file("three-hours.webm");
  auto stretch = [](const std::string& wave, int seconds) -> std::vector<std::string> {
    return {"audiotestsrc",
            "wave=" + wave,
            "volume=0.5",
            "samplesperbuffer=48000",
            "num-buffers=" + std::to_string(seconds),
            "!",
            "audio/x-raw,rate=48000,channels=1",
            "!",
            "c."};
  };
  std::vector<std::string> pipeline = {
      "gst-launch-1.0", "-q", "concat",  "name=c", "!",        "audioconvert",    "!", "audioresample", "!",
      "opusenc",        "!",  "webmmux", "!",      "filesink", "location=" + webm};
  for (const auto& part : {stretch("silence", 7200), stretch("sine", 4), stretch("silence", 3596)})
    pipeline.insert(pipeline.end(), part.begin(), part.end());
  run_program(pipeline);

  const auto ann = api.sign_up("ann@example.com");
  const auto session_id = api.create_session(ann, "A long lecture");
  const auto upload_id = upload(ann, session_id, webm);
  const auto answer = waveform_when_read(ann, upload_id, std::chrono::minutes(12));
  const auto peaks = peaks_of(answer);
  ASSERT_EQ(peaks.size(), kBins);
  EXPECT_NEAR(answer.json()["data"]["duration"].get<double>(), 10800, 1);
  // The tone covers 7200 s to 7204 s: bins 5333 to 5336 of 1.35 s each.
  EXPECT_GT(loudest(peaks, 5334, 5336), 0.3);
  EXPECT_LT(loudest(peaks, 0, 5330), 0.01);
  EXPECT_LT(loudest(peaks, 5340, kBins), 0.01);
}

}  // namespace
