/*
 * Reads and writes the SQLite rows behind podiums, their devices and their recordings, and shapes
 * a podium as JSON for one viewer. Each SELECT starts from a fixed column list and a matching
 * reader turns the row into a struct by column index, so the list and its reader change together.
 * A recording's life touches two tables: the podium row says what the podium is busy with now,
 * while the recording row keeps the outcome after the podium has moved on. Only the device
 * selection opens a transaction here; a caller that needs several of the other writes to land
 * together has to wrap them itself.
 */
#include "podiums/podium_store.h"

#include "http/json_fields.h"
#include "util/clock.h"

namespace talvane::podiums {

namespace {

// The order of these columns is the index order read_podium relies on; add new ones at the end or
// renumber there. The trailing space lets callers append their WHERE clause directly.
const char* kPodiumColumns =
    "SELECT id, org_id, hardware_id, name, description, local_stream_id, needs_rotating, status, is_online, "
    "camera_permission, microphone_permission, recording_started_at, active_session_id, active_title, "
    "active_user_id, device_error_session_id, device_error_stage, device_error_message, device_error_at, "
    "released_until FROM podiums ";

// Expects a statement standing on a row, that is, after step() returned true.
PodiumRow read_podium(const db::Statement& row) {
  PodiumRow podium;
  podium.id = row.text(0);
  podium.org_id = row.optional_text(1);
  podium.hardware_id = row.optional_text(2);
  podium.name = row.optional_text(3);
  podium.description = row.optional_text(4);
  podium.local_stream_id = row.optional_text(5);
  podium.needs_rotating = row.optional_integer(6);
  podium.status = row.text(7);
  podium.is_online = row.integer(8) != 0;
  podium.camera_permission = row.optional_text(9);
  podium.microphone_permission = row.optional_text(10);
  podium.recording_started_at = row.optional_text(11);
  podium.active_session_id = row.optional_text(12);
  podium.active_title = row.optional_text(13);
  podium.active_user_id = row.optional_text(14);
  // An error counts only when both its session (15) and its time (18) are stored; stage and
  // message may be null. A row with a session but no time reads as no error.
  if (const auto session = row.optional_text(15); session && !row.is_null(18))
    podium.device_error = DeviceError{*session, row.optional_text(16), row.optional_text(17), row.text(18)};
  podium.released_until = row.optional_integer(19);
  return podium;
}

// Eleven columns, read by index 0 to 10 in read_recording.
const char* kRecordingColumns =
    "SELECT session_id, podium_id, hardware_id, user_id, title, folder_id, state, file_finished, upload_id, "
    "started_at, ended_at FROM podium_recordings ";

// The values fill RecordingRow by position, so they follow the order of the struct's fields as
// well as the order of the columns. Swapping two text fields in the struct would compile and
// silently mix them up.
RecordingRow read_recording(const db::Statement& row) {
  return RecordingRow{row.text(0),          row.text(1),          row.optional_text(2), row.text(3),
                      row.text(4),          row.optional_text(5), row.text(6),          row.integer(7) != 0,
                      row.optional_text(8), row.text(9),          row.optional_text(10)};
}

// Anything but "camera" reads as a microphone, so a further kind would need its own case here and
// in kind_name.
DeviceKind kind_of(std::string_view name) { return name == "camera" ? DeviceKind::Camera : DeviceKind::Microphone; }

// Null and empty count as granted: a podium that has not reported a permission is not held back.
// Any other text than "authorized", such as "denied", blocks.
bool granted(const db::Text& permission) { return !permission || permission->empty() || *permission == "authorized"; }

// Whose recording a session of this podium is, when anyone's.
std::optional<std::string> owner_of(db::Database& db, const PodiumRow& podium, const std::string& session_id) {
  // The recording row comes first because it still names the owner after the podium's active
  // fields are cleared. The podium row answers only for a session that is active now and has no
  // recording row.
  if (const auto recording = find_recording(db, session_id)) return recording->user_id;
  if (podium.active_session_id == session_id) return podium.active_user_id;
  return std::nullopt;
}

}  // namespace

// One refusal is enough: a null camera permission with a "denied" microphone gives false.
bool PodiumRow::permissions_granted() const { return granted(camera_permission) && granted(microphone_permission); }

// These words are also what podium_devices.kind stores and what the queries below compare with, so
// changing one would orphan the stored rows.
const char* kind_name(DeviceKind kind) { return kind == DeviceKind::Camera ? "camera" : "microphone"; }

std::optional<PodiumRow> find_podium(db::Database& db, const std::string& id) {
  auto query = db.prepare(std::string(kPodiumColumns) + "WHERE id = ?");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return read_podium(query);
}

std::vector<PodiumRow> podiums_of_organisation(db::Database& db, const std::string& org_id) {
  std::vector<PodiumRow> podiums;
  // The id settles ties between equal names, which keeps the order the same from one call to the
  // next.
  auto query = db.prepare(std::string(kPodiumColumns) + "WHERE org_id = ? ORDER BY name COLLATE NOCASE, id");
  query.bind_all(org_id);
  while (query.step()) podiums.push_back(read_podium(query));
  return podiums;
}

// A released podium usually matches on both counts, since mark_podium_released leaves the status
// alone; it drops out once mark_podium_idle clears the status and the hold.
std::vector<PodiumRow> podiums_in_use(db::Database& db) {
  std::vector<PodiumRow> podiums;
  auto query = db.prepare(std::string(kPodiumColumns) +
                          "WHERE status IN ('recording', 'paused') OR released_until IS NOT NULL ORDER BY id");
  while (query.step()) podiums.push_back(read_podium(query));
  return podiums;
}

std::vector<DeviceRow> devices_of(db::Database& db, const std::string& podium_id) {
  std::vector<DeviceRow> devices;
  auto query = db.prepare(
      "SELECT id, kind, name, position, is_active FROM podium_devices WHERE podium_id = ? "
      "ORDER BY kind, position, id");
  query.bind_all(podium_id);
  while (query.step())
    devices.push_back(
        DeviceRow{query.text(0), kind_of(query.view(1)), query.text(2), query.integer(3), query.integer(4) != 0});
  return devices;
}

// Position 0 is also the first device's real position, so the result does not tell "none active"
// from "the first is active". Should several be active, the lowest position wins.
int64_t active_position(db::Database& db, const std::string& podium_id, DeviceKind kind) {
  auto query = db.prepare(
      "SELECT position FROM podium_devices WHERE podium_id = ? AND kind = ? AND is_active = 1 "
      "ORDER BY position LIMIT 1");
  query.bind_all(podium_id, std::string(kind_name(kind)));
  return query.step() ? query.integer(0) : 0;
}

std::optional<int64_t> select_device(db::Database& db, const std::string& podium_id, DeviceKind kind,
                                     const std::string& device_id) {
  const std::string kind_text = kind_name(kind);
  // The lookup and both updates form one unit. Returning early for an unknown device loses
  // nothing, because only a read has run by then.
  db::Transaction transaction(db);
  std::optional<int64_t> position;
  {
    // The braces end this SELECT before the updates and the commit, so no read is left open across
    // them.
    auto query = db.prepare("SELECT position FROM podium_devices WHERE podium_id = ? AND kind = ? AND id = ?");
    query.bind_all(podium_id, kind_text, device_id);
    if (query.step()) position = query.integer(0);
  }
  if (!position) return std::nullopt;
  // One statement switches the chosen device on and its siblings off: with a, b and c, choosing b
  // stores 0, 1, 0. An unknown id would switch all of them off, which is why the lookup has to
  // succeed first.
  db.prepare("UPDATE podium_devices SET is_active = (id = ?) WHERE podium_id = ? AND kind = ?")
      .bind_all(device_id, podium_id, kind_text)
      .run();
  db.prepare("UPDATE podiums SET updated_at = ? WHERE id = ?").bind_all(now_iso(), podium_id).run();
  transaction.commit();
  return position;
}

// The delete and the inserts are separate statements with no transaction here; the caller supplies
// one if readers must not see the list half replaced.
void put_devices(db::Database& db, const std::string& podium_id, DeviceKind kind,
                 const std::vector<DeviceRow>& devices) {
  const std::string kind_text = kind_name(kind);
  db.prepare("DELETE FROM podium_devices WHERE podium_id = ? AND kind = ?").bind_all(podium_id, kind_text).run();
  bool any_active = false;
  for (const auto& device : devices) any_active = any_active || device.is_active;
  for (size_t i = 0; i < devices.size(); ++i) {
    // A flag from the list is kept as given; without any, the first entry becomes active. Flags 0,
    // 0, 0 are stored as 1, 0, 0, while 0, 1, 0 stays as it is.
    const bool active = any_active ? devices[i].is_active : i == 0;
    // The position stored is the index in the list, not the entry's own position field. A repeated
    // id keeps its first entry and leaves a gap: a, a, b are stored as a at 0 and b at 2.
    db.prepare(
          "INSERT INTO podium_devices (podium_id, kind, id, name, position, is_active) VALUES (?, ?, ?, ?, ?, ?) "
          "ON CONFLICT (podium_id, kind, id) DO NOTHING")
        .bind_all(podium_id, kind_text, devices[i].id, devices[i].name, static_cast<int64_t>(i), active)
        .run();
  }
}

nlohmann::json podium_json(db::Database& db, const PodiumRow& podium, const std::string& viewer_id) {
  nlohmann::json cameras = nlohmann::json::array();
  nlohmann::json microphones = nlohmann::json::array();
  for (const auto& device : devices_of(db, podium.id)) {
    nlohmann::json record = {
        {"id", device.id}, {"isActive", device.is_active}, {"name", device.name}, {"type", kind_name(device.kind)}};
    (device.kind == DeviceKind::Camera ? cameras : microphones).push_back(std::move(record));
  }
  const bool busy = podium.busy();
  nlohmann::json active = nullptr;
  if (busy) {
    // After a release the active session is null while the podium is still busy, so it is
    // nobody's, not even the former user's. Other viewers still get the start time, but null for
    // the id and title.
    const bool mine = podium.active_session_id && podium.active_user_id == viewer_id;
    active = {{"sessionId", mine ? http::text_or_null(podium.active_session_id) : nullptr},
              {"title", mine ? http::text_or_null(podium.active_title) : nullptr},
              {"isMine", mine},
              {"startedAt", http::text_or_null(podium.recording_started_at)}};
  }
  nlohmann::json error = nullptr;
  // Only the owner of the session sees its error. When owner_of finds nobody, the empty optional
  // equals no viewer id and the error stays null.
  if (podium.device_error && owner_of(db, podium, podium.device_error->session_id) == viewer_id)
    error = {{"sessionId", podium.device_error->session_id},
             {"stage", http::text_or_null(podium.device_error->stage)},
             {"message", http::text_or_null(podium.device_error->message)},
             {"at", podium.device_error->at}};
  // Busy wins over the connection: a paused podium that is offline still shows "paused". Otherwise
  // the online flag decides and the stored status is ignored.
  const char* status = busy ? podium.status.c_str() : podium.is_online ? "standby" : "offline";
  return {
      {"id", podium.id},
      {"org_id", http::text_or_null(podium.org_id)},
      {"hardware_id", http::text_or_null(podium.hardware_id)},
      {"needs_rotating", podium.needs_rotating ? nlohmann::json(*podium.needs_rotating != 0) : nlohmann::json(nullptr)},
      {"name", http::text_or_null(podium.name)},
      {"description", http::text_or_null(podium.description)},
      {"local_stream_id", http::text_or_null(podium.local_stream_id)},
      {"status", status},
      {"is_online", podium.is_online},
      {"recording_started_at", busy ? http::text_or_null(podium.recording_started_at) : nullptr},
      {"activeSession", active},
      {"cameras", cameras},
      {"microphones", microphones},
      {"camera_permission", http::text_or_null(podium.camera_permission)},
      {"microphone_permission", http::text_or_null(podium.microphone_permission)},
      {"deviceError", error}};
}

// Also clears released_until, so a hold left from an earlier release cannot outlive the start of a
// new recording.
void mark_podium_recording(db::Database& db, const std::string& podium_id, const std::string& session_id,
                           const std::string& title, const std::string& user_id, const std::string& started_at) {
  db.prepare(
        "UPDATE podiums SET status = 'recording', active_session_id = ?, active_title = ?, active_user_id = ?, "
        "recording_started_at = ?, released_until = NULL, updated_at = ? WHERE id = ?")
      .bind_all(session_id, title, user_id, started_at, now_iso(), podium_id)
      .run();
}

// Leaves the active session, its user and the start time as they are, which suits moves between
// "recording" and "paused" but not the end of a recording.
void set_podium_status(db::Database& db, const std::string& podium_id, const std::string& status) {
  db.prepare("UPDATE podiums SET status = ?, updated_at = ? WHERE id = ?").bind_all(status, now_iso(), podium_id).run();
}

// The status is worked out inside the UPDATE from the stored is_online, so it does not depend on a
// PodiumRow read earlier. The last device error stays.
void mark_podium_idle(db::Database& db, const std::string& podium_id) {
  db.prepare(
        "UPDATE podiums SET status = CASE WHEN is_online = 1 THEN 'standby' ELSE 'offline' END, "
        "active_session_id = NULL, active_title = NULL, active_user_id = NULL, recording_started_at = NULL, "
        "released_until = NULL, updated_at = ? WHERE id = ?")
      .bind_all(now_iso(), podium_id)
      .run();
}

// Status and start time are kept on purpose of the hold: busy() remains true until
// mark_podium_idle runs. Nothing here ends the hold when the time passes.
void mark_podium_released(db::Database& db, const std::string& podium_id, int64_t until_ms) {
  db.prepare(
        "UPDATE podiums SET active_session_id = NULL, active_title = NULL, active_user_id = NULL, "
        "released_until = ?, updated_at = ? WHERE id = ?")
      .bind_all(until_ms, now_iso(), podium_id)
      .run();
}

// A paused podium that drops out stays "paused" with is_online 0; mark_podium_idle later turns it
// into "offline".
void set_podium_online(db::Database& db, const std::string& podium_id, bool online) {
  // A recording goes on while the device is out of reach; an idle podium shows offline.
  db.prepare(
        "UPDATE podiums SET is_online = ?1, status = CASE WHEN status IN ('recording', 'paused') THEN status "
        "WHEN ?1 THEN 'standby' ELSE 'offline' END, updated_at = ?2 WHERE id = ?3")
      .bind_all(online, now_iso(), podium_id)
      .run();
}

// A podium has room for one error, so a newer one overwrites the last.
void set_device_error(db::Database& db, const std::string& podium_id, const DeviceError& error) {
  db.prepare(
        "UPDATE podiums SET device_error_session_id = ?, device_error_stage = ?, device_error_message = ?, "
        "device_error_at = ?, updated_at = ? WHERE id = ?")
      .bind_all(error.session_id, error.stage, error.message, error.at, now_iso(), podium_id)
      .run();
}

// A new row starts with file_finished 0 whatever the struct says, and the struct's upload_id and
// ended_at are not written.
void insert_recording(db::Database& db, const RecordingRow& recording) {
  db.prepare(
        "INSERT INTO podium_recordings (session_id, podium_id, hardware_id, user_id, title, folder_id, state, "
        "file_finished, started_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)")
      .bind_all(recording.session_id, recording.podium_id, recording.hardware_id, recording.user_id, recording.title,
                recording.folder_id, recording.state, recording.started_at, now_iso())
      .run();
}

std::optional<RecordingRow> find_recording(db::Database& db, const std::string& session_id) {
  auto query = db.prepare(std::string(kRecordingColumns) + "WHERE session_id = ?");
  query.bind_all(session_id);
  if (!query.step()) return std::nullopt;
  return read_recording(query);
}

std::vector<RecordingRow> recordings_in_state(db::Database& db, const std::string& state) {
  std::vector<RecordingRow> recordings;
  // The rowid separates recordings with the same start time.
  auto query = db.prepare(std::string(kRecordingColumns) + "WHERE state = ? ORDER BY started_at, rowid");
  query.bind_all(state);
  while (query.step()) recordings.push_back(read_recording(query));
  return recordings;
}

void set_recording_state(db::Database& db, const std::string& session_id, const std::string& state) {
  // Taken once so that ended_at and updated_at agree. COALESCE keeps the first end: ended at 10:00
  // and saved at 10:01 leaves 10:00. Going back to "recording" clears it.
  const std::string now = now_iso();
  db.prepare(
        "UPDATE podium_recordings SET state = ?1, ended_at = CASE WHEN ?1 = 'recording' THEN NULL "
        "ELSE COALESCE(ended_at, ?2) END, updated_at = ?2 WHERE session_id = ?3")
      .bind_all(state, now, session_id)
      .run();
}

void mark_file_finished(db::Database& db, const std::string& session_id) {
  db.prepare("UPDATE podium_recordings SET file_finished = 1, updated_at = ? WHERE session_id = ?")
      .bind_all(now_iso(), session_id)
      .run();
}

void set_recording_upload(db::Database& db, const std::string& session_id, const std::string& upload_id) {
  db.prepare("UPDATE podium_recordings SET upload_id = ?, updated_at = ? WHERE session_id = ?")
      .bind_all(upload_id, now_iso(), session_id)
      .run();
}

void add_podium_fields(db::Database& db, const std::string& session_id, nlohmann::json& detail) {
  // Only a saved recording adds anything; for any other session the detail is left untouched.
  auto query =
      db.prepare("SELECT hardware_id, upload_id FROM podium_recordings WHERE session_id = ? AND state = 'saved'");
  query.bind_all(session_id);
  if (!query.step()) return;
  detail["podiumHardwareId"] = http::text_or_null(query.optional_text(0));
  const auto upload_id = query.optional_text(1);
  // Without an upload id no entry is marked. If the detail has no "uploads", the lookup creates it
  // as null and the loop runs zero times.
  for (auto& upload : detail["uploads"])
    if (upload_id && upload["id"] == *upload_id) upload["uploadSource"] = "podium";
}

}  // namespace talvane::podiums
