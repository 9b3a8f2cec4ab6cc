#pragma once
#include <atomic>
#include <string>

#include "app_context.h"
#include "http/worker_pool.h"
#include "uploads/storage.h"
#include "voices/voice_catalog.h"
#include "voices/voice_store.h"

namespace talvane::voices {

// The number of sample clips of each voice: n runs from 0 to 17.
inline constexpr int kSampleCount = 18;

// Makes reading voices off the request threads and keeps their audio under
// <data dir>/voices: <record id>.mp3 per generated voice, and the sample
// clips in samples/.
class VoiceService {
 public:
  explicit VoiceService(AppContext& ctx);
  VoiceService(const VoiceService&) = delete;
  VoiceService& operator=(const VoiceService&) = delete;
  // A voice being made when the server stops stays processing, and is made
  // again at the next start.
  ~VoiceService();

  // Takes up the voices left processing.
  void resume();
  // Queues the making of a processing voice record.
  void generate(const VoiceRow& record);

  std::string audio_path(const std::string& record_id) const;
  // The path of sample n of the voice, made first when it is not there yet.
  std::string sample_path(const ReadingVoice& voice, int n) const;

  const uploads::Storage& storage() const { return storage_; }

 private:
  void make(const VoiceRow& record);

  AppContext& ctx_;
  uploads::Storage storage_;
  std::string root_;
  std::atomic<bool> stopping_{false};
  http::WorkerPool pool_;  // last: its threads end before the rest goes
};

}  // namespace talvane::voices
