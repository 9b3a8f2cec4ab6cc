// The podium's parts that stand alone: its recording's timeline, the viewer
// tokens of its preview, the lecture, and the rewriting of a cut-off file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "podiums/lecture.h"
#include "podiums/podium_device.h"
#include "podiums/recording_timeline.h"
#include "podiums/viewer_tokens.h"
#include "podiums/webm_recorder.h"
#include "podiums/webm_repair.h"
#include "support/eventually.h"
#include "uploads/media_facts.h"
#include "util/clock.h"
#include "util/crypto.h"

namespace {

using namespace talvane::podiums;
using std::chrono::seconds;
namespace fs = std::filesystem;

// Recorded time and frame times are counted in nanoseconds.
constexpr int64_t kSecond = 1'000'000'000;

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/talvane-podium-units.XXXXXX";
    path_ = mkdtemp(pattern);
  }
  // Deletes the folder with everything in it. Declare a TempDir before the objects that write to
  // it, so that they are destroyed first.
  ~TempDir() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(RecordingTimeline, PausesAreLeftOutOfTheRecordedTime) {
  // Every time is given as an offset from this one, so the test does not have to wait.
  const auto t0 = RecordingTimeline::Clock::now();
  RecordingTimeline timeline(t0);
  timeline.pause(t0 + seconds(3));
  timeline.pause(t0 + seconds(4));  // paused already: nothing changes
  timeline.resume(t0 + seconds(5));
  timeline.resume(t0 + seconds(6));  // running already
  struct Case {
    int at;
    int64_t recorded;
    bool running;
  };
  // A change counts from its own instant: at 3 the timeline is already paused and at 5 it runs
  // again. At 9 the total is 3 seconds before the pause plus 4 since the resume at 5, hence 7. Had
  // the second pause counted, 4 would give 4 seconds; had the second resume counted, 9 would give
  // 6.
  for (const auto& entry : std::vector<Case>{{-1, 0, false},
                                             {0, 0, true},
                                             {2, 2 * kSecond, true},
                                             {3, 3 * kSecond, false},
                                             {4, 3 * kSecond, false},
                                             {5, 3 * kSecond, true},
                                             {9, 7 * kSecond, true}}) {
    SCOPED_TRACE(entry.at);
    EXPECT_EQ(timeline.recorded_before(t0 + seconds(entry.at)), entry.recorded);
    EXPECT_EQ(timeline.running_at(t0 + seconds(entry.at)), entry.running);
  }
  // The limit is reached counting running time only.
  EXPECT_EQ(timeline.when_recorded(10 * kSecond), t0 + seconds(12));
  // By 8 there are 3 + 3 = 6 seconds recorded. While the timeline is paused the tenth second has
  // no known time, so the result is empty.
  timeline.pause(t0 + seconds(8));
  EXPECT_FALSE(timeline.when_recorded(10 * kSecond));
}

TEST(ViewerTokens, ATokenOpensItsOwnPodiumUntilItExpires) {
  talvane::init_crypto();
  TempDir dir;
  talvane::Options options;
  options.data_dir = dir.path();
  const ViewerTokens tokens(options);
  const std::string user = talvane::new_uuid();
  const std::string family = talvane::new_uuid();
  // Expiry is in seconds while now_ms counts milliseconds, hence the division.
  const int64_t later = talvane::now_ms() / 1000 + 60;
  const auto token = tokens.issue(ViewerGrant{"room-101", user, family, later});

  const auto grant = tokens.check(token, "room-101");
  ASSERT_TRUE(grant);
  EXPECT_EQ(grant->user_id, user);
  EXPECT_EQ(grant->family_id, family);
  EXPECT_EQ(grant->expires, later);
  EXPECT_FALSE(tokens.check(token, "lab-b"));
  // Another user, another sign-in, a later expiry, a bent signature: all refused.
  std::string forged = token;
  // The token carries the user id as readable text, which is what find relies on. Another id of
  // the same length keeps the token's form, so the signature is what has to refuse it.
  forged.replace(forged.find(user), user.size(), talvane::new_uuid());
  EXPECT_FALSE(tokens.check(forged, "room-101"));
  std::string extended = token;
  // The expiry stands at the start of the token in decimal digits; this moves it an hour ahead and
  // leaves the signature as it was.
  extended.replace(0, std::to_string(later).size(), std::to_string(later + 3600));
  EXPECT_FALSE(tokens.check(extended, "room-101"));
  EXPECT_FALSE(tokens.check(token.substr(0, token.size() - 1), "room-101"));
  EXPECT_FALSE(tokens.check("", "room-101"));
  // issue signs a grant whose time has passed, so the signature is good and check has to refuse it
  // for its expiry alone.
  const auto expired = tokens.issue(ViewerGrant{"room-101", user, family, talvane::now_ms() / 1000 - 1});
  EXPECT_FALSE(tokens.check(expired, "room-101"));
  // A key of another data folder signs differently.
  TempDir other;
  options.data_dir = other.path();
  EXPECT_FALSE(ViewerTokens(options).check(token, "room-101"));
}

TEST(Lecture, TheLectureIsSpokenAndLoops) {
  const auto lecture = Lecture::get();
  ASSERT_GT(lecture->size(), static_cast<size_t>(10 * kMicrophoneRate));
  std::vector<int16_t> first(64000), again(64000), quieter(64000);
  lecture->read(0, first.size(), 1.0f, first.data());
  // Starting one full length in wraps round to the first sample, so this must give the same
  // samples as a read from 0.
  lecture->read(static_cast<int64_t>(lecture->size()), again.size(), 1.0f, again.data());
  lecture->read(0, quieter.size(), 0.5f, quieter.data());
  EXPECT_EQ(first, again);
  int64_t loud = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    loud = std::max<int64_t>(loud, std::abs(first[i]));
    // The extra 1 leaves room for rounding: half of 7 is 3.5, which integer division makes 3 but a
    // reader may round to 4.
    EXPECT_LE(std::abs(quieter[i]), std::abs(first[i]) / 2 + 1);
  }
  EXPECT_GT(loud, 1000);  // speech, not silence
}

// Two seconds of grey frames and a tone, as the device writes them.
void record(const std::string& path) {
  WebmRecorder recorder(path);
  // One and a half bytes a pixel: a full plane of brightness and two colour planes of a quarter
  // the size each.
  const size_t frame_bytes = static_cast<size_t>(kFrameWidth * kFrameHeight * 3 / 2);
  for (int i = 0; i < 2 * kFramesPerSecond; ++i) {
    GstBuffer* frame = gst_buffer_new_allocate(nullptr, frame_bytes, nullptr);
    gst_buffer_memset(frame, 0, static_cast<guint8>(i * 8), frame_bytes);
    // Multiplying before dividing keeps the error of each time below a nanosecond; a frame length
    // rounded first would add its error up from frame to frame.
    recorder.push_frame(frame, i * kSecond / kFramesPerSecond);
    // Gives up the reference this loop got from the allocation, once the recorder has been handed
    // the frame.
    gst_buffer_unref(frame);
  }
  std::vector<int16_t> tone(2 * kMicrophoneRate);
  // A square wave of 40 samples a cycle, 20 high and 20 low.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(i % 40 < 20 ? 6000 : -6000);
  recorder.push_sound(tone.data(), tone.size(), 0);
  std::string error;
  // A failure here returns from record and not from the test that called it, so the caller checks
  // the file again for itself.
  ASSERT_TRUE(recorder.finish(std::chrono::minutes(2), error)) << error;
}

TEST(WebmRewrite, ACutOffRecordingIsWrittenAgainAsFarAsItGot) {
  TempDir dir;
  const auto whole = dir.file("whole.webm");
  record(whole);
  const auto facts = talvane::uploads::read_media_facts(whole);
  ASSERT_TRUE(facts && facts->duration_ms);
  EXPECT_NEAR(static_cast<double>(*facts->duration_ms), 2000, 150);

  // Cut off part way, as a killed server leaves it.
  std::ifstream in(whole, std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto cut = dir.file("cut.webm");
  // Keeps the first 60 percent of the bytes. The unnamed stream closes at the end of the
  // statement, so the file is complete before rewrite_webm opens it.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 6 / 10);
  const auto rewritten = dir.file("rewritten.webm");
  std::string error;
  ASSERT_TRUE(rewrite_webm(cut, rewritten, error)) << error;
  const auto kept = talvane::uploads::read_media_facts(rewritten);
  ASSERT_TRUE(kept && kept->duration_ms);
  // The bounds are wide because a share of the bytes is not the same share of the time: something
  // must be left, and not more than there was.
  EXPECT_GT(*kept->duration_ms, 300);
  EXPECT_LE(*kept->duration_ms, *facts->duration_ms);
  EXPECT_EQ(kept->container, "video/webm");

  std::ofstream(dir.file("noise.webm")) << "not a recording at all";
  EXPECT_FALSE(rewrite_webm(dir.file("noise.webm"), dir.file("nothing.webm"), error));
  EXPECT_FALSE(error.empty());
}

// What a device tells, as it happens on its thread.
class DeviceLog : public RecordingSink {
 public:
  // The recorder is dropped on return, as the tests need just the fact and the packet count at
  // that moment.
  void ended(std::unique_ptr<WebmRecorder>, const std::string& session_id, Ending) override {
    std::lock_guard lock(mutex_);
    ended_.push_back(session_id);
    packets_at_end_ = packets_;
  }
  void limit(const std::string& session_id) {
    std::lock_guard lock(mutex_);
    limits_.push_back(session_id);
    packets_at_limit_ = packets_;
  }
  void packet(const PreviewPacket& packet) {
    std::lock_guard lock(mutex_);
    ++packets_;
    (packet.kind == PreviewPacket::Kind::Frame ? frames_ : sounds_) += 1;
  }
  // Takes the lock itself, so it must not be called from inside read: the mutex is not recursive
  // and the thread would wait for itself.
  bool has(const std::vector<std::string>& list, const std::string& id) {
    std::lock_guard lock(mutex_);
    return std::find(list.begin(), list.end(), id) != list.end();
  }
  bool limit_reached(const std::string& id) { return has(limits_, id); }
  bool was_ended(const std::string& id) { return has(ended_, id); }
  // Runs the given function under the lock, so that several fields can be taken from the same
  // moment.
  template <typename Read>
  auto read(Read read) {
    std::lock_guard lock(mutex_);
    return read(*this);
  }

  std::mutex mutex_;
  std::vector<std::string> ended_, limits_;
  int packets_ = 0, frames_ = 0, sounds_ = 0;
  // -1 says the event has not happened yet, which keeps it apart from an event that came after 0
  // packets.
  int packets_at_end_ = -1, packets_at_limit_ = -1;
};

// The device sends its preview while someone watches and nothing otherwise,
// not even while it records.
TEST(PodiumDevice, APreviewIsSentOnlyWhileSomeoneWatches) {
  using talvane::test::eventually;
  TempDir dir;
  // Declared before the device, whose thread calls into it, so that it is destroyed after the
  // device.
  DeviceLog log;
  DeviceEvents events;
  events.time_limit_reached = [&](const std::string& id, auto) { log.limit(id); };
  events.failed = [](const std::string& id, const std::string& stage, const std::string& message) {
    ADD_FAILURE() << id << " failed at " << stage << ": " << message;
  };
  events.hold_over = [] {};
  events.preview = [&](PreviewPacket packet) { log.packet(packet); };
  // A second of recording is the limit: its report says the device has been at work that long.
  PodiumDevice device({kSecond}, events, log);

  device.start("first", dir.file("first.webm"), PodiumDevice::Clock::now());
  ASSERT_TRUE(eventually([&] { return log.limit_reached("first"); }, std::chrono::minutes(1)));
  // A full second was recorded by now with nobody watching, so no packet may have come.
  EXPECT_EQ(log.read([](DeviceLog& l) { return l.packets_at_limit_; }), 0);

  device.set_viewers(1);
  ASSERT_TRUE(eventually([&] { return log.read([](DeviceLog& l) { return l.frames_ > 0 && l.sounds_ > 1; }); },
                         std::chrono::minutes(1)));

  // The viewer leaves before the recording ends: from then on nothing is sent.
  device.set_viewers(0);
  // The packet count kept when this recording ends is the baseline for the next one, so the viewer
  // has to be gone before it.
  device.end("first", Ending::Discard, PodiumDevice::Clock::now());
  ASSERT_TRUE(eventually([&] { return log.was_ended("first"); }, std::chrono::minutes(1)));
  device.start("second", dir.file("second.webm"), PodiumDevice::Clock::now());
  ASSERT_TRUE(eventually([&] { return log.limit_reached("second"); }, std::chrono::minutes(1)));
  // Both counts are read together. Between the end of the first recording and the limit of the
  // second the device recorded for another second, and equal counts mean that it sent nothing in
  // that time.
  const auto [at_end, at_limit] = log.read([](DeviceLog& l) {
    return std::pair{l.packets_at_end_, l.packets_at_limit_};
  });
  EXPECT_EQ(at_limit, at_end);
  device.end("second", Ending::Discard, PodiumDevice::Clock::now());
}

}  // namespace
