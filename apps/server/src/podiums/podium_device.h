#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "podiums/camera.h"
#include "podiums/lecture.h"
#include "podiums/podium_store.h"
#include "podiums/recording_timeline.h"
#include "podiums/webm_recorder.h"

namespace talvane::podiums {

// What becomes of a recording that ends.
enum class Ending {
  Save,     // its session and upload are made
  Discard,  // what it recorded is deleted
  Keep,     // the server is stopping: the file is closed and saved at the next start
};

// One piece of the preview: a JPEG image of the camera, or the microphone's
// samples (16-bit, little-endian). Times are microseconds on the podium's clock.
struct PreviewPacket {
  enum class Kind : uint8_t { Frame = 1, Sound = 2 };
  Kind kind;
  int64_t timestamp_us;
  std::string bytes;
};

// Receives recordings as they end: closes their files and does what their
// ending says. Must not block.
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  // `recorder` is null when the device never got to write anything.
  virtual void ended(std::unique_ptr<WebmRecorder> recorder, const std::string& session_id, Ending ending) = 0;
};

// What the device tells whoever runs it, from its own thread.
struct DeviceEvents {
  using Clock = std::chrono::steady_clock;
  // The recording reached the time limit at `at`; it runs on until ended.
  std::function<void(const std::string& session_id, Clock::time_point at)> time_limit_reached;
  // The recording cannot go on: its camera or its encoder failed.
  std::function<void(const std::string& session_id, const std::string& stage, const std::string& message)> failed;
  // The podium is no longer held after a take-over.
  std::function<void()> hold_over;
  // Preview packets, only while someone watches.
  std::function<void(PreviewPacket)> preview;
};

// One podium in its room: a camera and a microphone (the looped lecture),
// working on a thread of its own while something needs them (a recording or
// a viewer) and idle otherwise. Commands are queued and never block; times
// given with them say when the server took them, so the recording's length
// follows the requests, not the thread's pace.
class PodiumDevice {
 public:
  using Clock = std::chrono::steady_clock;

  struct Settings {
    int64_t time_limit_ns;
    int64_t camera = 0;      // position of the active camera
    int64_t microphone = 0;  // position of the active microphone
  };

  PodiumDevice(Settings settings, DeviceEvents events, RecordingSink& recordings);
  PodiumDevice(const PodiumDevice&) = delete;
  PodiumDevice& operator=(const PodiumDevice&) = delete;
  // A recording under way is closed and kept for the next start.
  ~PodiumDevice();

  // An empty `path` makes a device that writes nothing of the recording (test controls).
  void start(std::string session_id, std::string path, Clock::time_point at);
  void pause(Clock::time_point at);
  void resume(Clock::time_point at);
  void end(std::string session_id, Ending ending, Clock::time_point at);
  void select(DeviceKind kind, int64_t position);
  void hold_until(Clock::time_point until);
  void set_viewers(int viewers);

 private:
  struct Command {
    enum class Kind { Start, Pause, Resume, End, Select, Hold };
    Command(Kind kind, Clock::time_point at) : kind(kind), at(at) {}
    Kind kind;
    Clock::time_point at;
    std::string session_id;
    std::string path;
    Ending ending = Ending::Save;
    DeviceKind device = DeviceKind::Camera;
    int64_t position = 0;
  };
  struct Recording {
    Recording(std::string session_id, RecordingTimeline timeline)
        : session_id(std::move(session_id)), timeline(timeline) {}
    std::string session_id;
    RecordingTimeline timeline;
    std::unique_ptr<WebmRecorder> recorder;  // null once it failed
    int64_t samples = 0;                     // sound written so far
    int64_t last_frame_ns = -1;
    bool limit_reported = false;
    // Its camera started with it: it begins at the first picture, until kPictureWait.
    bool awaiting_picture = false;
  };

  void queue(Command command);
  void run();
  void take_commands();
  void apply(Command& command);
  void update_demand();
  void capture();
  void record_sound_until(Clock::time_point t);
  void preview_sound_until(Clock::time_point t);
  void fail(const std::string& stage, const std::string& message);
  int64_t microphone_index(Clock::time_point t) const;
  float gain() const;

  Settings settings_;
  DeviceEvents events_;
  RecordingSink& recordings_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Command> commands_;
  int viewers_ = 0;
  bool stopping_ = false;

  // The device thread's own.
  std::shared_ptr<const Lecture> lecture_;
  std::unique_ptr<Camera> camera_;
  bool camera_failed_ = false;
  bool previewing_ = false;
  Clock::time_point epoch_;      // the lecture's start
  int64_t preview_samples_ = 0;  // microphone index the preview has reached
  std::optional<Recording> recording_;
  std::optional<Clock::time_point> hold_until_;
  int watching_ = 0;

  std::thread thread_;
};

}  // namespace talvane::podiums
