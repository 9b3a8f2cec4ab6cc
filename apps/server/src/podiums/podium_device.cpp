/*
 * Runs a podium's camera and microphone on one worker thread, feeding a recording, a live preview
 * or both. Public calls only leave a timestamped command or a viewer count under the mutex and
 * wake the worker, which applies commands in order and is alone in touching the camera, the
 * recording and the settings. The camera exists only while someone records or watches. Sound comes
 * from the shared lecture, placed by the time since `epoch_`, so recording and preview hear the
 * same moment.
 */
#include "podiums/podium_device.h"

#include <algorithm>
#include <vector>

#include "util/log.h"

namespace talvane::podiums {

namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;
// The preview's sound goes out in pieces of a tenth of a second.
constexpr int64_t kPreviewSoundSamples = kMicrophoneRate / 10;
// A preview that fell further behind than this skips ahead.
constexpr int64_t kPreviewSoundBacklog = kMicrophoneRate;
// Also bounds how long a command can wait while the camera runs, since the worker sleeps in
// next_frame() then and not on `wake_`.
constexpr auto kFrameWait = std::chrono::milliseconds(100);
constexpr auto kIdleWait = std::chrono::seconds(5);
// How long a recording waits for a camera started with it before it runs without a picture.
constexpr auto kPictureWait = std::chrono::seconds(10);

int64_t nanoseconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
}

// Writes the low byte first whatever the machine's own order: -2 is 0xfffe and goes out as fe ff.
std::string little_endian(const std::vector<int16_t>& samples) {
  std::string bytes(samples.size() * 2, '\0');
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto value = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<char>(value & 0xff);
    bytes[2 * i + 1] = static_cast<char>(value >> 8);
  }
  return bytes;
}

}  // namespace

// The worker starts during construction, so every member run() uses must be initialised before
// thread_.
PodiumDevice::PodiumDevice(Settings settings, DeviceEvents events, RecordingSink& recordings)
    : settings_(settings), events_(std::move(events)), recordings_(recordings), thread_([this] { run(); }) {}

PodiumDevice::~PodiumDevice() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing its condition and falling
    // asleep. The join then waits until an open recording has been closed.
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PodiumDevice::queue(Command command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  wake_.notify_one();
}

void PodiumDevice::start(std::string session_id, std::string path, Clock::time_point at) {
  Command command{Command::Kind::Start, at};
  command.session_id = std::move(session_id);
  command.path = std::move(path);
  queue(std::move(command));
}

void PodiumDevice::pause(Clock::time_point at) { queue(Command{Command::Kind::Pause, at}); }

void PodiumDevice::resume(Clock::time_point at) { queue(Command{Command::Kind::Resume, at}); }

// The session id travels with the command because the recording running when it is applied may be
// another one.
void PodiumDevice::end(std::string session_id, Ending ending, Clock::time_point at) {
  Command command{Command::Kind::End, at};
  command.session_id = std::move(session_id);
  command.ending = ending;
  queue(std::move(command));
}

void PodiumDevice::select(DeviceKind kind, int64_t position) {
  Command command{Command::Kind::Select, Clock::now()};
  command.device = kind;
  command.position = position;
  queue(std::move(command));
}

void PodiumDevice::hold_until(Clock::time_point until) { queue(Command{Command::Kind::Hold, until}); }

void PodiumDevice::set_viewers(int viewers) {
  {
    std::lock_guard lock(mutex_);
    // Only the latest count matters, so it is stored and not queued; the worker compares it with
    // `watching_` to notice a change.
    viewers_ = viewers;
  }
  wake_.notify_one();
}

void PodiumDevice::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The worker sleeps only without a camera; with one, capture() sets the pace. A pending hold
      // shortens or lengthens the sleep so that hold_over() comes on time.
      if (!camera_ && commands_.empty() && !stopping_) {
        const auto until = hold_until_.value_or(Clock::now() + kIdleWait);
        wake_.wait_until(lock, until, [this] { return stopping_ || !commands_.empty() || viewers_ != watching_; });
      }
      if (stopping_) break;
    }
    take_commands();
    update_demand();
    if (camera_) capture();
    if (hold_until_ && Clock::now() >= *hold_until_) {
      hold_until_.reset();
      events_.hold_over();
    }
  }
  // Commands queued before the stop still count, so an End among them closes its recording with
  // its own ending and not with Keep.
  take_commands();
  // The server is stopping: what was recorded is closed and saved at the next start.
  if (recording_) {
    record_sound_until(Clock::now());
    recordings_.ended(std::move(recording_->recorder), recording_->session_id, Ending::Keep);
    recording_.reset();
  }
  camera_.reset();
}

void PodiumDevice::take_commands() {
  std::deque<Command> taken;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that the lock is free while commands run, which may open files or call the
    // sink.
    taken.swap(commands_);
    watching_ = viewers_;
  }
  for (auto& command : taken) apply(command);
}

void PodiumDevice::apply(Command& command) {
  switch (command.kind) {
    case Command::Kind::Start: {
      if (recording_) {
        // A start never overlaps another recording; if it did, the older one is kept.
        record_sound_until(command.at);
        recordings_.ended(std::move(recording_->recorder), recording_->session_id, Ending::Save);
        recording_.reset();
      }
      const bool cold = !camera_;
      // Only without a camera: moving the epoch under a running preview would make its sound and
      // timestamps jump.
      if (cold) epoch_ = command.at;  // the lecture begins with the recording
      camera_failed_ = false;         // a new recording tries the camera again
      recording_.emplace(command.session_id, RecordingTimeline(command.at));
      // A camera may take seconds to start on a busy machine; a short recording would have no picture.
      recording_->awaiting_picture = cold;
      // An empty path leaves the recording without a recorder: its timeline and time limit still
      // run, but nothing is written.
      if (command.path.empty()) break;
      try {
        recording_->recorder = std::make_unique<WebmRecorder>(command.path);
      } catch (const std::exception& error) {
        fail("recording", error.what());
      }
      break;
    }
    case Command::Kind::Pause:
      if (recording_) {
        // Sound is read so that it ends at the given moment, so it must be brought up to the pause
        // now; later the same gap would be filled with what was said after it.
        record_sound_until(command.at);
        recording_->timeline.pause(command.at);
      }
      break;
    case Command::Kind::Resume:
      if (recording_) recording_->timeline.resume(command.at);
      break;
    case Command::Kind::End:
      // After a failure the recording is still here but its recorder is gone, so the sink gets a
      // null recorder for it.
      if (recording_ && recording_->session_id == command.session_id) {
        record_sound_until(command.at);
        recordings_.ended(std::move(recording_->recorder), command.session_id, command.ending);
        recording_.reset();
      } else {
        // Nothing of it is written here (it failed, or the device started afresh).
        recordings_.ended(nullptr, command.session_id, command.ending);
      }
      break;
    case Command::Kind::Select:
      if (command.device == DeviceKind::Camera) {
        settings_.camera = command.position;
        if (camera_) camera_->select(command.position);
      } else {
        settings_.microphone = command.position;
      }
      break;
    case Command::Kind::Hold:
      hold_until_ = command.at;
      break;
  }
}

// Matches the camera to the demand: drops it when nobody records or watches, starts it when
// somebody does, and opens or shuts the preview as viewers come and go.
void PodiumDevice::update_demand() {
  const bool wanted = recording_.has_value() || watching_ > 0;
  if (!wanted) {
    camera_.reset();
    camera_failed_ = false;
    previewing_ = false;
    return;
  }
  // A failed camera is not tried again on every turn; the flag clears when demand ends or a new
  // recording starts.
  if (!camera_ && !camera_failed_) {
    try {
      if (!lecture_) lecture_ = Lecture::get();
      // With a recording under way, its Start has already set the epoch.
      if (!recording_) epoch_ = Clock::now();
      camera_ = std::make_unique<Camera>(settings_.camera);
    } catch (const std::exception& error) {
      camera_failed_ = true;
      log_line(std::string("podium: the camera did not start: ") + error.what());
      fail("camera", error.what());
      return;
    }
  }
  const bool watched = watching_ > 0;
  if (camera_ && watched != previewing_) {
    camera_->set_preview(watched);
    if (watched) camera_->take_jpegs();  // images left from an earlier preview would come late
    previewing_ = watched;
    // Preview sound begins at the present, not where an earlier preview left off.
    preview_samples_ = microphone_index(Clock::now());
  }
}

void PodiumDevice::capture() {
  Buffer frame = camera_->next_frame(kFrameWait);
  // The wait for a frame may have let commands in, so they are applied before the frame is used
  // and the clock is read after them. None of them removes the camera, so `camera_` stays valid
  // below.
  take_commands();
  const auto now = Clock::now();
  if (const auto error = camera_->take_error()) {
    fail("camera", *error);
    camera_.reset();
    camera_failed_ = true;
    return;
  }
  if (recording_ && recording_->awaiting_picture && recording_->timeline.running() &&
      (frame || now - recording_->timeline.start() >= kPictureWait)) {
    // Time zero moves to the first frame, so picture and sound start together. If ten seconds pass
    // without one, the timeline keeps its start and the next sound makes up the whole wait.
    if (frame) recording_->timeline = RecordingTimeline(now);
    recording_->awaiting_picture = false;
  }
  if (recording_ && recording_->recorder && !recording_->awaiting_picture) {
    auto& recording = *recording_;
    if (frame && recording.timeline.running_at(now)) {
      // Frames keep their order even when the clock's reading lands close together.
      const int64_t pts = std::max(recording.timeline.recorded_before(now), recording.last_frame_ns + 1);
      recording.recorder->push_frame(frame.get(), pts);
      recording.last_frame_ns = pts;
    }
    record_sound_until(now);
    if (const auto error = recording.recorder->take_error()) fail("recording", *error);
  }
  if (recording_ && !recording_->limit_reported && !recording_->awaiting_picture &&
      recording_->timeline.recorded_before(now) >= settings_.time_limit_ns) {
    recording_->limit_reported = true;
    // The limit is noticed up to a turn late, so the exact moment it was reached is reported. The
    // recording goes on here until an End command arrives.
    const auto at = recording_->timeline.when_recorded(settings_.time_limit_ns).value_or(now);
    events_.time_limit_reached(recording_->session_id, at);
  }
  // The last viewer may have gone in the commands just taken: nothing more is sent for them.
  if (previewing_ && watching_ > 0) {
    for (auto& image : camera_->take_jpegs())
      events_.preview({PreviewPacket::Kind::Frame, nanoseconds(now - epoch_) / 1000, std::move(image)});
    preview_sound_until(now);
  }
}

// Counts samples since the epoch: half a second later is index 8000.
int64_t PodiumDevice::microphone_index(Clock::time_point t) const {
  return nanoseconds(t - epoch_) * kMicrophoneRate / kNanosPerSecond;
}

float PodiumDevice::gain() const {
  // The first microphone is the lectern's, close to the speaker; the next one hangs further away.
  return settings_.microphone % 2 == 0 ? 1.0f : 0.4f;
}

// Pushes the sound still missing up to `t`, counted from recorded time so that pauses add none.
// With 30400 samples written and 2 s recorded, the target is 32000, so 1600 samples go out,
// stamped 1.9 s.
void PodiumDevice::record_sound_until(Clock::time_point t) {
  if (!recording_ || !recording_->recorder || !lecture_ || recording_->awaiting_picture) return;
  auto& recording = *recording_;
  const int64_t target = recording.timeline.recorded_before(t) * kMicrophoneRate / kNanosPerSecond;
  const int64_t count = target - recording.samples;
  // Nothing is missing when `t` lies before sound already written, as with an End dated back to
  // the time limit.
  if (count <= 0) return;
  std::vector<int16_t> samples(static_cast<size_t>(count));
  // Counting back from `t` makes the piece end at the present, which skips what was said during a
  // pause.
  lecture_->read(microphone_index(t) - count, samples.size(), gain(), samples.data());
  recording.recorder->push_sound(samples.data(), samples.size(), recording.samples * kNanosPerSecond / kMicrophoneRate);
  recording.samples = target;
}

void PodiumDevice::preview_sound_until(Clock::time_point t) {
  if (!lecture_) return;
  const int64_t reached = microphone_index(t);
  // At index 50000 with sound sent up to 30000, the gap of 20000 exceeds a second, so sending
  // restarts at 48400 with one piece.
  if (reached - preview_samples_ > kPreviewSoundBacklog) preview_samples_ = reached - kPreviewSoundSamples;
  while (reached - preview_samples_ >= kPreviewSoundSamples) {
    std::vector<int16_t> samples(static_cast<size_t>(kPreviewSoundSamples));
    lecture_->read(preview_samples_, samples.size(), gain(), samples.data());
    events_.preview(
        {PreviewPacket::Kind::Sound, preview_samples_ * 1'000'000 / kMicrophoneRate, little_endian(samples)});
    preview_samples_ += kPreviewSoundSamples;
  }
}

// Hands over what was written and reports the failure, but leaves `recording_` in place so that
// its End command still finds it. Without a recording it does nothing, so a camera failing during
// a mere preview is not reported as a failed session.
void PodiumDevice::fail(const std::string& stage, const std::string& message) {
  if (!recording_) return;
  log_line("podium: recording " + recording_->session_id + " failed (" + stage + "): " + message);
  if (recording_->recorder) {
    // What reached the file so far stays; the recording is saved as far as it got.
    recordings_.ended(std::move(recording_->recorder), recording_->session_id, Ending::Keep);
  }
  events_.failed(recording_->session_id, stage, message);
}

}  // namespace talvane::podiums
