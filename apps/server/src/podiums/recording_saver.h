#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app_context.h"
#include "podiums/podium_device.h"
#include "uploads/storage.h"

namespace talvane::podiums {

// Where podium recordings are written while they run: DATA-DIR/podiums.
std::string recordings_folder(const Options& options);
std::string recording_path(const Options& options, const std::string& session_id);

// Turns ended recordings into sessions, one at a time on a thread of its own
// (closing a file waits for its encoders; a cut-off file is rewritten first).
// A saved recording becomes a session of its owner, filed into its folder
// when the owner may still record there, with one `qv-video` upload stored
// as the uploads store theirs and announced, so it is transcribed. Each step
// is recorded, so a stop at any point is taken up again at the next start.
class RecordingSaver : public RecordingSink {
 public:
  // Told when a recording could not be saved (it stays on disk meanwhile), or
  // had nothing recorded to save.
  using Failure = std::function<void(const RecordingRow& recording, const std::string& message)>;

  RecordingSaver(AppContext& ctx, Failure on_failure);
  RecordingSaver(const RecordingSaver&) = delete;
  RecordingSaver& operator=(const RecordingSaver&) = delete;
  // Closes the files still waiting; the rest is saved at the next start.
  ~RecordingSaver() override;

  void ended(std::unique_ptr<WebmRecorder> recorder, const std::string& session_id, Ending ending) override;
  // A recording already on disk (found at start).
  void save(const std::string& session_id) { ended(nullptr, session_id, Ending::Save); }
  // Any other work for the thread, in turn with the recordings.
  void run_later(std::function<void()> work);

 private:
  struct Job {
    std::unique_ptr<WebmRecorder> recorder;
    std::string session_id;
    Ending ending = Ending::Save;
    std::function<void()> work;
  };

  void run();
  void close_file(Job& job);
  void save_recording(const std::string& session_id);
  void discard_recording(const std::string& session_id);

  AppContext& ctx_;
  Failure on_failure_;
  uploads::Storage storage_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace talvane::podiums
