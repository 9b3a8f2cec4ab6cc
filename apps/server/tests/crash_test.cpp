// A server killed (kill -9) at random moments while recordings are being
// completed: after each restart every recording is stored and transcribed,
// and no part is left on disk.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "support/api.h"
#include "support/eventually.h"
#include "support/speech_clips.h"
#include "support/uploads.h"

using namespace talvane::test;
namespace fs = std::filesystem;

namespace {

constexpr int kRecordings = 25;

struct Recording {
  std::string session;
  std::string upload;
  std::string etag;
};

bool transcribed(Api& api, const Account& account, const std::string& upload) {
  const auto status = api.get("/self/uploads/" + upload, account.access_token).json()["data"];
  return status["status"] == "complete" && status["abstract"].is_string() &&
         !status["abstract"].get<std::string>().empty();
}

size_t entries_in(const std::string& dir) {
  if (!fs::exists(dir)) return 0;
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(CrashSafety, RecordingsCompletedAcrossKillsAreAllTranscribedAndLeaveNoParts) {
  TempFolder folder;
  const std::string wav = read_file(speak(folder, {"The library opens at eight in the morning."}, 0.5));
  const std::string data = folder.file("data");
  const std::vector<std::string> args = {"--data-dir", data, "--transcription-threads", "1"};
  auto server = std::make_unique<ServerProcess>(args);
  Api setup(*server);
  const auto ann = setup.sign_up("ann@example.com");

  // Every recording's bytes are in before the first kill; only completing is left.
  auto prepare = [&](Api& api, const std::string& title) {
    Uploader up(api, ann);
    Recording recording;
    recording.session = api.create_session(ann, title);
    recording.upload = up.create(recording.session,
                                 {{"type", "qv-desktop-recording"}, {"mimeType", "audio/wav"}, {"duration", nullptr}});
    recording.etag = Uploader::etag_of(up.put_part(up.part_link(recording.upload, 1), wav));
    return recording;
  };
  std::vector<Recording> recordings;
  for (int i = 0; i < kRecordings; ++i) recordings.push_back(prepare(setup, "Lecture " + std::to_string(i + 1)));

  // How long one completion takes here, to spread the kills over it.
  const auto timed = prepare(setup, "Timed");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Uploader(setup, ann).complete(timed.upload, {{1, timed.etag}}).status, 200);
  const auto completion = std::chrono::steady_clock::now() - start;
  std::cout << "one completion takes " << std::chrono::duration<double, std::milli>(completion).count() << " ms\n";

  std::mt19937 random(20260447);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(completion).count() * 3 / 2);
  for (int i = 0; i < kRecordings; ++i) {
    SCOPED_TRACE("recording " + std::to_string(i + 1));
    const auto& recording = recordings[static_cast<size_t>(i)];
    std::thread completing([&] {
      try {
        Api api(*server);
        Uploader(api, ann).complete(recording.upload, {{1, recording.etag}});
      } catch (const std::exception&) {
        // The server went in the middle of it.
      }
    });
    // The kill lands at a random point of the completion (or just before or after it).
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    server->kill_hard();
    completing.join();
    server = std::make_unique<ServerProcess>(args);

    Api api(*server);
    Uploader up(api, ann);
    // Cut off before the server began: the client completes again, as it would.
    const auto status = api.get("/self/uploads/" + recording.upload, ann.access_token).json()["data"];
    if (status["status"] == "pending") {
      ASSERT_EQ(up.complete(recording.upload, {{1, recording.etag}}).status, 200);
    }
    EXPECT_EQ(up.complete(recording.upload, {{1, recording.etag}}).status, 409);
    // Transcribed before the next kill, which would otherwise count as an interruption of it.
    EXPECT_TRUE(eventually([&] { return transcribed(api, ann, recording.upload); }, std::chrono::minutes(2)))
        << api.get("/self/uploads/" + recording.upload, ann.access_token).body;
    EXPECT_EQ(up.download(recording.upload).body, wav);
  }

  Api api(*server);
  for (const auto& recording : recordings) EXPECT_TRUE(transcribed(api, ann, recording.upload)) << recording.upload;
  EXPECT_EQ(entries_in(data + "/storage/parts"), 0u);
  EXPECT_EQ(entries_in(data + "/storage/files"), static_cast<size_t>(kRecordings) + 1);
}

}  // namespace
