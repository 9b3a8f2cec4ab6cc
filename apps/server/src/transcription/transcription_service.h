#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "db/database.h"
#include "http/worker_pool.h"
#include "speech/recogniser.h"
#include "transcription/recognition_pool.h"
#include "uploads/upload_events.h"

namespace talvane::transcription {

// Transcribes every media upload once it is complete. The listener only
// records the upload as queued (in SQLite, so a restart resumes it); one
// thread takes the queue in order, decoding each recording (and reading its
// waveform in the same decode) and spreading its segments over the
// recognition pool.
class TranscriptionService {
 public:
  // The database gives every thread its own connection: the listener writes
  // on the announcer's (inside its transaction, if it has one), the service's
  // thread on its own.
  TranscriptionService(db::Database& db, uploads::UploadEvents& events, speech::RecogniserPool& recognisers,
                       size_t threads);
  TranscriptionService(const TranscriptionService&) = delete;
  TranscriptionService& operator=(const TranscriptionService&) = delete;
  // Work in progress stops and stays queued for the next start.
  ~TranscriptionService();
  // Starts the thread that works through the queue.
  void start();
  // Reads the waveform of a recording transcribed before waveforms were kept,
  // in a decode of its own, one recording at a time; asking again while it
  // waits changes nothing.
  void read_waveform(const std::string& upload_id, const std::string& media_path);

 private:
  // What the wake-up shares with the service; it may outlive the service.
  struct Inbox {
    std::mutex mutex;
    std::condition_variable wake;
    bool closed = false;
    bool woken = false;  // something was queued since the queue was last read
  };

  void run();
  void transcribe(const std::string& upload_id, const std::string& media_path, int64_t attempts);
  void decode_waveform(const std::string& upload_id, const std::string& media_path);

  db::Database& db_;
  std::shared_ptr<Inbox> inbox_;
  speech::RecogniserPool& recognisers_;
  std::atomic<bool> stopping_{false};  // before the pool: its tasks read it
  RecognitionPool pool_;
  std::thread thread_;
  std::mutex waveforms_mutex_;
  std::set<std::string> waveforms_waiting_;
  http::WorkerPool waveforms_;  // last: its thread ends before the rest goes
};

}  // namespace talvane::transcription
