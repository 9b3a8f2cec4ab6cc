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
// storage routes need not know who listens. A listener records its work in
// the database inside the transaction that stores the file, so that a file
// is never stored without its work queued (a listener that throws undoes the
// storing); once that transaction has committed, each is woken to start.
class UploadEvents {
 public:
  using Listener = std::function<void(const CompletedUpload&)>;
  using Wake = std::function<void()>;

  void subscribe(Listener listener, Wake wake) {
    std::lock_guard lock(mutex_);
    subscribers_.push_back({std::move(listener), std::move(wake)});
  }

  // Inside the storing transaction, on its thread's connection. Listeners
  // must return quickly: heavy work goes to their own workers.
  void publish(const CompletedUpload& upload) const {
    for (const auto& subscriber : subscribers()) subscriber.listener(upload);
  }
  // After the storing transaction has committed.
  void committed() const {
    for (const auto& subscriber : subscribers()) subscriber.wake();
  }

 private:
  struct Subscriber {
    Listener listener;
    Wake wake;
  };
  std::vector<Subscriber> subscribers() const {
    std::lock_guard lock(mutex_);
    return subscribers_;
  }

  mutable std::mutex mutex_;
  std::vector<Subscriber> subscribers_;
};

}  // namespace talvane::uploads
