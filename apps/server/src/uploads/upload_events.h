#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace talvane::uploads {

// A stored file that has just become whole: its parts joined and its facts read.
struct CompletedUpload {
  std::string upload_id;
  std::string session_id;
  std::string user_id;
  std::string type;  // the upload type the client sent ("qv-desktop-recording", …)
  std::string mime_type;
  std::string path;  // absolute path of the stored file
};

// Work that follows a finished upload (transcription) subscribes here, so the
// storage routes need not know who listens.
class UploadEvents {
 public:
  using Listener = std::function<void(const CompletedUpload&)>;

  void subscribe(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
  }

  // Listeners must return quickly: heavy work goes to their own workers.
  void publish(const CompletedUpload& upload) const {
    std::vector<Listener> listeners;
    {
      std::lock_guard lock(mutex_);
      listeners = listeners_;
    }
    for (const auto& listener : listeners) listener(upload);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Listener> listeners_;
};

}  // namespace talvane::uploads
