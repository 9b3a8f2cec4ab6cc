/*
 * Keeps each podium's database rows and its live device in step. Requests and the devices' own
 * events both arrive here; those that change a podium take its lock, read its row afresh, write
 * the new state and then queue a command for the device. A recording's row goes from "recording"
 * to "ended" or "discarded" here, while the saver deals with its file later. Each podium's lock is
 * held for a whole operation, whereas mutex_ guards the maps of locks and devices for a moment at
 * a time. The podium's lock is taken first, and nothing done under mutex_ may ask for it.
 */
#include "podiums/podium_service.h"

#include <libsoup/soup.h>

#include <ctime>
#include <filesystem>

#include "auth/users.h"
#include "http/json_fields.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/log.h"
#include "util/text.h"

namespace talvane::podiums {

using http::HttpError;

namespace {

const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};

// "Room 101 - December 16, 2026", as the podium page names a new recording.
std::string default_title(const PodiumRow& podium) {
  // The date is the server's local one. tm_mon counts from 0 and tm_year from 1900, so 11 and 126
  // give "December" and 2026. A podium without a name is called by its id.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return podium.name.value_or(podium.id) + " - " + kMonths[local.tm_mon] + " " + std::to_string(local.tm_mday) + ", " +
         std::to_string(local.tm_year + 1900);
}

[[noreturn]] void fail_offline() {
  throw HttpError(503, "The Podium is offline: it cannot be reached.", "podium-offline");
}
[[noreturn]] void fail_busy() { throw HttpError(409, "The Podium is busy with another recording.", "podium-busy"); }
[[noreturn]] void fail_permission() {
  throw HttpError(422, "The Podium can't record: camera or microphone access isn't granted on the device.",
                  "podium-permission-denied");
}

// An idle podium is nobody's, whatever active_user_id holds, so the user is compared only while it
// is busy.
bool busy_for_someone_else(const PodiumRow& podium, const std::string& user_id) {
  return podium.busy() && podium.active_user_id != user_id;
}

}  // namespace

// The callbacks capture this and run later, on other threads' events, so the service must stay at
// one address for as long as the saver, the feed and the devices live.
PodiumService::PodiumService(AppContext& ctx)
    : ctx_(ctx),
      tokens_(ctx.options),
      saver_(ctx,
             [this](const RecordingRow& recording, const std::string& message) { on_save_failed(recording, message); }),
      feed_(
          ctx.options, tokens_, [this](const ViewerGrant& grant) { return may_watch(grant); },
          [this](const std::string& podium_id, int viewers) {
            // A viewer alone is enough to bring a device into being. Once the service is stopping
            // there is none, and the count is dropped.
            if (auto* found = device(podium_id)) found->set_viewers(viewers);
          }) {}

PodiumService::~PodiumService() {
  // Devices go first: each hands what it recorded to the saver as it stops.
  // Their events may still ask for a device, so they are stopped outside the lock.
  std::map<std::string, std::unique_ptr<PodiumDevice>> devices;
  {
    std::lock_guard lock(mutex_);
    // Set under the same lock as the swap, so device() cannot create a new device after the map
    // was emptied.
    stopping_ = true;
    devices.swap(devices_);
  }
  // Done here and not left to the members' own destruction, because the devices' threads still use
  // the saver and the feed while they finish.
  devices.clear();
}

// Brings the state left by the last run in order, and the steps depend on each other. Interrupted
// recordings become "ended" first; the podium loop then sees that they no longer run and frees
// their podiums; the last loops hand over everything still to be saved or deleted, including what
// an earlier run had ended but not finished.
void PodiumService::start() {
  std::filesystem::create_directories(recordings_folder(ctx_.options));
  std::filesystem::permissions(recordings_folder(ctx_.options), std::filesystem::perms::owner_all);
  // The lecture is spoken before anyone needs it, so a first recording starts at once.
  saver_.run_later([] { Lecture::get(); });
  // What was recording when the server stopped is saved as far as it got.
  for (const auto& recording : recordings_in_state(ctx_.db, "recording")) {
    log_line("podium: saving recording " + recording.session_id + ", cut short by a stop");
    set_recording_state(ctx_.db, recording.session_id, "ended");
  }
  for (const auto& podium : podiums_in_use(ctx_.db)) {
    const auto recording = podium.active_session_id ? find_recording(ctx_.db, *podium.active_session_id) : std::nullopt;
    // A hold is timed by a device thread, which did not survive the stop, so no event would ever
    // end it; the podium is freed at once.
    if (podium.released_until || (recording && recording->state != "recording")) mark_podium_idle(ctx_.db, podium.id);
  }
  for (const auto& recording : recordings_in_state(ctx_.db, "ended")) saver_.save(recording.session_id);
  // No recorder exists for these after a restart, so the saver gets null and works from the
  // session id.
  for (const auto& recording : recordings_in_state(ctx_.db, "discarded"))
    saver_.ended(nullptr, recording.session_id, Ending::Discard);
}

// mutex_ is held only while the entry is found or made, and is free again before the caller locks
// the result. The mutex sits behind a pointer and entries are not removed here, so the reference
// stays good after the return.
std::mutex& PodiumService::lock_of(const std::string& podium_id) {
  std::lock_guard lock(mutex_);
  auto& entry = locks_[podium_id];
  if (!entry) entry = std::make_unique<std::mutex>();
  return *entry;
}

// Creates the device on first use and keeps it until the service is destroyed. The pointer stays
// owned by the map, and it is null once the service is stopping, which each caller has to handle.
PodiumDevice* PodiumService::device(const std::string& podium_id) {
  std::lock_guard lock(mutex_);
  if (stopping_) return nullptr;
  auto& entry = devices_[podium_id];
  if (!entry) {
    // The selected camera and microphone come from the database, so a choice made before the
    // device existed is honoured.
    PodiumDevice::Settings settings{ctx_.options.podium_time_limit_seconds * 1'000'000'000,
                                    active_position(ctx_.db, podium_id, DeviceKind::Camera),
                                    active_position(ctx_.db, podium_id, DeviceKind::Microphone)};
    DeviceEvents events;
    // podium_id is captured by value, since the parameter is gone by the time an event fires.
    // These run on the device's thread and take the podium's lock, so a device must never be
    // destroyed by a thread holding that lock.
    events.time_limit_reached = [this, podium_id](const std::string& session_id, Clock::time_point at) {
      on_time_limit(podium_id, session_id, at);
    };
    events.failed = [this, podium_id](const std::string& session_id, const std::string& stage,
                                      const std::string& message) { on_failed(podium_id, session_id, stage, message); };
    events.hold_over = [this, podium_id] { on_hold_over(podium_id); };
    events.preview = [this, podium_id](PreviewPacket packet) { feed_.publish(podium_id, std::move(packet)); };
    entry = std::make_unique<PodiumDevice>(settings, std::move(events), saver_);
  }
  return entry.get();
}

PodiumRow PodiumService::podium_row(const std::string& podium_id) {
  auto podium = find_podium(ctx_.db, podium_id);
  if (!podium) http::fail_not_found("Podium not found.");
  return *podium;
}

std::string PodiumService::start_recording(const std::string& podium_id, const std::string& user_id,
                                           const std::string& title, const db::Text& folder_id, bool writes) {
  // Held from the busy check until the rows are written; otherwise two requests could both find
  // the podium idle and both start.
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = podium_row(podium_id);
  if (!podium.is_online) fail_offline();
  if (!podium.permissions_granted()) fail_permission();
  if (podium.busy()) fail_busy();
  // Asked for before anything is written, so a stopping server refuses without leaving a recording
  // row that no device serves.
  auto* recorder = device(podium_id);
  if (recorder == nullptr) throw HttpError(503, "The server is stopping.", "stopping");

  const std::string session_id = new_uuid();
  // A title of nothing but spaces counts as none.
  const std::string name = trim(title).empty() ? default_title(podium) : trim(title);
  // Taken before the database work, so the time that takes does not shorten the recording. This is
  // the steady clock the device measures with; started_at is the wall-clock time for the rows.
  const auto at = Clock::now();
  const std::string started_at = now_iso();
  {
    // Both rows change together: a podium marked as recording always has its recording's row, and
    // the reverse.
    db::Transaction transaction(ctx_.db);
    insert_recording(ctx_.db, RecordingRow{session_id, podium_id, podium.hardware_id, user_id, name, folder_id,
                                           "recording", false, std::nullopt, started_at, std::nullopt});
    mark_podium_recording(ctx_.db, podium_id, session_id, name, user_id, started_at);
    transaction.commit();
  }
  // Queued only after the commit, so an event from the device finds the rows. on_time_limit, for
  // one, discards a recording whose row is missing.
  recorder->start(session_id, writes ? recording_path(ctx_.options, session_id) : std::string(), at);
  // Nobody else watches a podium while it records for someone.
  feed_.close_podium(podium_id, SOUP_WEBSOCKET_CLOSE_NORMAL, "The Podium is recording for someone else", user_id);
  log_line("podium: recording " + session_id + " started");
  return session_id;
}

void PodiumService::control(const std::string& podium_id, const std::string& session_id, const std::string& user_id,
                            Control control) {
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = podium_row(podium_id);
  const auto recording = is_client_id(session_id) ? find_recording(ctx_.db, session_id) : std::nullopt;
  // An unknown session, another user's and one from another podium get the same answer.
  if (!recording || recording->user_id != user_id || recording->podium_id != podium_id)
    throw HttpError(404, "You have no recording with this session id on this Podium.", "recording-not-found");
  if (recording->state != "recording") {
    // Ended by itself, or taken over: it is saved already, as a stop would have.
    if (control == Control::Stop && (recording->state == "ended" || recording->state == "saved")) return;
    throw HttpError(409, "This recording has ended already.", "recording-ended");
  }
  if (!podium.is_online) fail_offline();
  auto* recorder = device(podium_id);
  if (recorder == nullptr) throw HttpError(503, "The server is stopping.", "stopping");
  const auto at = Clock::now();
  switch (control) {
    case Control::Pause:
      // Pausing what is already paused does nothing and still succeeds; resuming works the same
      // way. The device thus gets only commands that change its state.
      if (podium.status == "recording") {
        set_podium_status(ctx_.db, podium_id, "paused");
        recorder->pause(at);
      }
      break;
    case Control::Resume:
      if (podium.status == "paused") {
        set_podium_status(ctx_.db, podium_id, "recording");
        recorder->resume(at);
      }
      break;
    case Control::Stop:
      end_recording(podium, *recording, Ending::Save, at);
      break;
    case Control::Discard:
      end_recording(podium, *recording, Ending::Discard, at);
      break;
  }
}

// The caller must hold the podium's lock and have seen the recording in state "recording". The
// rows are settled first, then the device is told to close the file as of `at`. With hold_ms above
// 0 the podium is marked released until that much later instead of idle.
void PodiumService::end_recording(const PodiumRow& podium, const RecordingRow& recording, Ending ending,
                                  Clock::time_point at, int64_t hold_ms) {
  {
    db::Transaction transaction(ctx_.db);
    set_recording_state(ctx_.db, recording.session_id, ending == Ending::Discard ? "discarded" : "ended");
    // The podium is touched only if it still points at this recording, so one that has moved on to
    // another keeps its state.
    if (podium.active_session_id == recording.session_id) {
      if (hold_ms > 0)
        mark_podium_released(ctx_.db, podium.id, now_ms() + hold_ms);
      else
        mark_podium_idle(ctx_.db, podium.id);
    }
    transaction.commit();
  }
  // Without a device, which happens while the service stops, the saver is told directly and gets
  // no recorder.
  if (auto* recorder = device(podium.id)) {
    recorder->end(recording.session_id, ending, at);
  } else {
    saver_.ended(nullptr, recording.session_id, ending);
  }
  log_line(std::string("podium: recording ") + recording.session_id +
           (ending == Ending::Discard ? " discarded" : " ended"));
}

void PodiumService::release(const std::string& podium_id) {
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = podium_row(podium_id);
  // Not busy, or already saving what it was taken from: nothing to do.
  if (!podium.busy() || podium.released_until) return;
  if (!podium.is_online) fail_offline();
  // Seconds to milliseconds: a setting of 5 gives 5000, added to the wall clock for the row and to
  // the steady clock for the device.
  const int64_t hold_ms = ctx_.options.podium_release_seconds * 1000;
  const auto at = Clock::now();
  const auto recording = podium.active_session_id ? find_recording(ctx_.db, *podium.active_session_id) : std::nullopt;
  // A busy podium may have no running recording; then there is nothing to end and only the hold is
  // set.
  if (recording && recording->state == "recording")
    end_recording(podium, *recording, Ending::Save, at, hold_ms);
  else
    mark_podium_released(ctx_.db, podium_id, now_ms() + hold_ms);
  // Queued after the end command, so the device closes the recording before it starts the hold.
  // When the hold runs out, its event reaches on_hold_over, which frees the podium.
  if (auto* recorder = device(podium_id)) recorder->hold_until(at + std::chrono::milliseconds(hold_ms));
}

void PodiumService::select_device(const std::string& podium_id, const std::string& user_id, DeviceKind kind,
                                  const std::string& device_id) {
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = podium_row(podium_id);
  // The user whose recording is running may still switch devices during it.
  if (busy_for_someone_else(podium, user_id)) fail_busy();
  if (!podium.is_online) fail_offline();
  // The namespace is needed: inside this method the bare name would mean the member function. The
  // choice is stored before the device hears of it, so it also serves devices created later.
  const auto position = podiums::select_device(ctx_.db, podium_id, kind, device_id);
  if (!position)
    throw HttpError(404, std::string("This Podium has no ") + kind_name(kind) + " with that id.", "device-not-found");
  if (auto* recorder = device(podium_id)) recorder->select(kind, *position);
}

// Takes no lock because it changes no podium; it only issues a token and an address. Things may
// change before the viewer connects, so may_watch checks the podium again.
nlohmann::json PodiumService::start_preview(const std::string& podium_id, const http::Caller& caller,
                                            const std::string& host) {
  const auto podium = podium_row(podium_id);
  if (!podium.is_online) fail_offline();
  if (!podium.permissions_granted()) fail_permission();
  if (busy_for_someone_else(podium, caller.user_id)) fail_busy();
  // With no characters exempted, reserved ones are escaped too: a "/" becomes "%2F" and the id
  // stays a single path segment. The returned string is ours to free.
  gchar* escaped = g_uri_escape_string(podium_id.c_str(), nullptr, FALSE);
  const std::string url = "ws://" + host + PreviewFeed::kPath + "/" + escaped;
  g_free(escaped);
  return {{"roomName", "podium:" + podium_id}, {"livekitUrl", url}, {"viewerToken", tokens_.issue(podium_id, caller)}};
}

void PodiumService::set_online(const std::string& podium_id, bool online) {
  std::lock_guard lock(lock_of(podium_id));
  // Called only for its 404 when the podium does not exist.
  podium_row(podium_id);
  set_podium_online(ctx_.db, podium_id, online);
  // Only the viewers are cut off; a recording under way is not ended by this.
  if (!online) feed_.close_podium(podium_id, SOUP_WEBSOCKET_CLOSE_GOING_AWAY, "The Podium went offline");
}

nlohmann::json PodiumService::raise_device_error(const std::string& podium_id, const db::Text& session_id,
                                                 const db::Text& stage, const db::Text& message) {
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = podium_row(podium_id);
  // The recording concerned is the one named, else the podium's active one, else the latest it
  // started. Only when all three are missing is there nothing to attach the report to.
  db::Text concerned = session_id ? session_id : podium.active_session_id;
  if (!concerned) {
    auto query = ctx_.db.prepare(
        "SELECT session_id FROM podium_recordings WHERE podium_id = ? ORDER BY started_at DESC LIMIT 1");
    query.bind_all(podium_id);
    if (query.step()) concerned = query.text(0);
  }
  if (!concerned) throw HttpError(409, "The Podium has made no recording to report a problem with.", "no-recording");
  const DeviceError error{*concerned, stage, message, now_iso()};
  set_device_error(ctx_.db, podium_id, error);
  return {{"sessionId", error.session_id},
          {"stage", http::text_or_null(error.stage)},
          {"message", http::text_or_null(error.message)},
          {"at", error.at}};
}

// Runs on the device's thread, which goes on recording until told to end. Passing `at` through
// makes the recording end at the limit, however long this had to wait for the lock.
void PodiumService::on_time_limit(const std::string& podium_id, const std::string& session_id, Clock::time_point at) {
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = find_podium(ctx_.db, podium_id);
  const auto recording = find_recording(ctx_.db, session_id);
  if (!podium || !recording) {
    // Its rows are gone (the test controls' reset): nothing could keep it.
    if (auto* recorder = device(podium_id)) recorder->end(session_id, Ending::Discard, at);
    return;
  }
  // A stop or discard may have got the lock first; the recording is then settled and must not be
  // ended twice.
  if (recording->state != "recording") return;
  log_line("podium: recording " + session_id + " reached its time limit");
  end_recording(*podium, *recording, Ending::Save, at);
}

void PodiumService::on_failed(const std::string& podium_id, const std::string& session_id, const std::string& stage,
                              const std::string& message) {
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = find_podium(ctx_.db, podium_id);
  if (!podium) return;
  // The error is noted even if the recording has ended meanwhile. One still running is ended with
  // Save, so what was captured before the failure is kept.
  set_device_error(ctx_.db, podium_id, DeviceError{session_id, stage, message, now_iso()});
  const auto recording = find_recording(ctx_.db, session_id);
  if (recording && recording->state == "recording") end_recording(*podium, *recording, Ending::Save, Clock::now());
}

void PodiumService::on_hold_over(const std::string& podium_id) {
  std::lock_guard lock(lock_of(podium_id));
  const auto podium = find_podium(ctx_.db, podium_id);
  // Both conditions guard against a late event: a podium already freed, or one that has an active
  // session again, is left alone.
  if (podium && podium->released_until && !podium->active_session_id) mark_podium_idle(ctx_.db, podium_id);
}

void PodiumService::on_save_failed(const RecordingRow& recording, const std::string& message) {
  std::lock_guard lock(lock_of(recording.podium_id));
  // The recording's state stays as it is; the failure only shows on the podium, under the stage
  // "upload".
  if (find_podium(ctx_.db, recording.podium_id))
    set_device_error(ctx_.db, recording.podium_id, DeviceError{recording.session_id, "upload", message, now_iso()});
}

// Decides from the current rows and uses the grant only for its ids, so a token issued earlier
// gives no access after the user's role, organisation or sign-in has changed. An empty verdict
// means that watching is allowed.
PreviewFeed::Verdict PodiumService::may_watch(const ViewerGrant& grant) {
  const auto user = auth::find_user(ctx_.db, grant.user_id);
  const auto podium = find_podium(ctx_.db, grant.podium_id);
  if (!user || !user->org_id || !user->is_instructor() || !podium || podium->org_id != user->org_id)
    return {403, "the viewer may not watch this podium"};
  // The sign-in the token was given to must still be live.
  auto query = ctx_.db.prepare(
      "SELECT 1 FROM auth_tokens WHERE family_id = ? AND user_id = ? AND revoked_at IS NULL AND expires_at > ? "
      "LIMIT 1");
  // Bound in the order of the question marks. Matching the user as well as the family keeps one
  // user's grant from resting on another's sign-in.
  query.bind_all(grant.family_id, grant.user_id, now_ms());
  if (!query.step()) return {403, "the viewer's sign-in has ended"};
  if (!podium->is_online) return {503, "the podium is offline"};
  if (busy_for_someone_else(*podium, grant.user_id)) return {409, "the podium records for someone else"};
  return {};
}

}  // namespace talvane::podiums
