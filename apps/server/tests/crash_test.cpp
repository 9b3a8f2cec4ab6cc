// A server killed (kill -9) at random moments while recordings are being
// completed: after each restart every recording is stored and transcribed,
// and no part is left on disk.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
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

// Creates from many clients at once are committed together; a kill -9 in
// the middle of them loses none that was answered. Every fifth asks for an id
// another user holds: refused inside the same batches, it takes nothing of
// the others with it, nor the other user's session.
TEST(CrashSafety, SessionsCreatedAtOnceAndAnsweredOutliveAKill) {
  TempFolder folder;
  const std::vector<std::string> args = {"--data-dir", folder.file("data")};
  auto server = std::make_unique<ServerProcess>(args);
  Api setup(*server);
  const auto ann = setup.sign_up("ann@example.com");
  const auto bob = setup.sign_up("bob@example.com");
  constexpr int kTaken = 10;
  for (int i = 0; i < kTaken; ++i) {
    ASSERT_EQ(setup
                  .post("/self/sessions", {{"title", "Bob's"}, {"localSessionId", "taken-" + std::to_string(i)}},
                        bob.access_token)
                  .status,
              201);
  }

  constexpr int kClients = 16;
  std::atomic<bool> killed{false};
  std::mutex mutex;
  std::set<std::string> acknowledged;
  std::vector<std::string> wrong;  // answers other than 201 and the refusal
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      Api api(*server);
      for (int i = 0; !killed; ++i) {
        const bool taken = i % 5 == 4;
        const std::string id =
            taken ? "taken-" + std::to_string((c + i) % kTaken) : "ann-" + std::to_string(c) + "-" + std::to_string(i);
        HttpResult result;
        try {
          result = api.post("/self/sessions", {{"title", "Lecture"}, {"localSessionId", id}}, ann.access_token);
        } catch (const std::exception&) {
          return;  // the server went
        }
        std::lock_guard lock(mutex);
        if (result.status == 201 && !taken) {
          acknowledged.insert(id);
        } else if (!(taken && result.status == 409 && result.json()["code"] == "session-id-taken") && !killed) {
          wrong.push_back(id + ": " + std::to_string(result.status) + " " + result.body);
        }
      }
    });
  }
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(mutex);
    return acknowledged.size() >= 400;
  }));
  // Killed while creates are in flight.
  killed = true;
  server->kill_hard();
  for (auto& client : clients) client.join();
  EXPECT_TRUE(wrong.empty()) << wrong.front();

  server = std::make_unique<ServerProcess>(args);
  Api api(*server);
  const auto listed = api.get("/self/sessions", ann.access_token);
  ASSERT_EQ(listed.status, 200) << listed.body;
  const auto sessions = listed.json()["data"];
  std::set<std::string> anns;
  for (const auto& session : sessions) anns.insert(session["id"].get<std::string>());
  size_t lost = 0;
  for (const auto& id : acknowledged) lost += anns.count(id) == 0;
  EXPECT_EQ(lost, 0u) << "of " << acknowledged.size() << " answered";
  for (const auto& id : anns) EXPECT_EQ(id.rfind("taken-", 0), std::string::npos) << id;
  EXPECT_EQ(api.get("/self/sessions", bob.access_token).json()["data"].size(), static_cast<size_t>(kTaken));
}

}  // namespace
