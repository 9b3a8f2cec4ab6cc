#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace talvane::podiums {

// The last problem a podium reported, about one of its recordings.
struct DeviceError {
  std::string session_id;
  db::Text stage;
  db::Text message;
  std::string at;
};

struct PodiumRow {
  std::string id;
  db::Text org_id;
  db::Text hardware_id;
  db::Text name;
  db::Text description;
  db::Text local_stream_id;
  std::optional<int64_t> needs_rotating;
  std::string status;  // as stored: "standby", "recording", "paused" or "offline"
  bool is_online = false;
  db::Text camera_permission;
  db::Text microphone_permission;
  db::Text recording_started_at;
  db::Text active_session_id;
  db::Text active_title;
  db::Text active_user_id;
  std::optional<DeviceError> device_error;
  std::optional<int64_t> released_until;  // Unix ms

  bool busy() const { return status == "recording" || status == "paused"; }
  // The device may record: no access it reports is anything but granted.
  bool permissions_granted() const;
};

enum class DeviceKind { Camera, Microphone };
const char* kind_name(DeviceKind kind);

struct DeviceRow {
  std::string id;
  DeviceKind kind = DeviceKind::Camera;
  std::string name;
  int64_t position = 0;
  bool is_active = false;
};

struct RecordingRow {
  std::string session_id;
  std::string podium_id;
  db::Text hardware_id;
  std::string user_id;
  std::string title;
  db::Text folder_id;
  std::string state;  // "recording", "ended", "saved", "discarded" or "empty"
  bool file_finished = false;
  db::Text upload_id;
  std::string started_at;
  db::Text ended_at;
};

std::optional<PodiumRow> find_podium(db::Database& db, const std::string& id);
// By name, then id.
std::vector<PodiumRow> podiums_of_organisation(db::Database& db, const std::string& org_id);
// Busy podiums and podiums still held after a take-over.
std::vector<PodiumRow> podiums_in_use(db::Database& db);

// In the order the device reports them.
std::vector<DeviceRow> devices_of(db::Database& db, const std::string& podium_id);
// The active device's position, or 0 when none is active.
int64_t active_position(db::Database& db, const std::string& podium_id, DeviceKind kind);
// Makes the device of that kind the active one; nullopt when the podium has
// no such device, else its position.
std::optional<int64_t> select_device(db::Database& db, const std::string& podium_id, DeviceKind kind,
                                     const std::string& device_id);
// Replaces the podium's devices of one kind; the first is active unless one says so.
void put_devices(db::Database& db, const std::string& podium_id, DeviceKind kind,
                 const std::vector<DeviceRow>& devices);

// The `ServerPodium` record as `viewer_id` sees it: another user's recording
// shows as busy, without its session's id or title.
nlohmann::json podium_json(db::Database& db, const PodiumRow& podium, const std::string& viewer_id);

// The podium records for a user.
void mark_podium_recording(db::Database& db, const std::string& podium_id, const std::string& session_id,
                           const std::string& title, const std::string& user_id, const std::string& started_at);
void set_podium_status(db::Database& db, const std::string& podium_id, const std::string& status);
// Back to standby (or offline), no recording, no hold.
void mark_podium_idle(db::Database& db, const std::string& podium_id);
// Busy for nobody until `until_ms`.
void mark_podium_released(db::Database& db, const std::string& podium_id, int64_t until_ms);
void set_podium_online(db::Database& db, const std::string& podium_id, bool online);
void set_device_error(db::Database& db, const std::string& podium_id, const DeviceError& error);

void insert_recording(db::Database& db, const RecordingRow& recording);
std::optional<RecordingRow> find_recording(db::Database& db, const std::string& session_id);
std::vector<RecordingRow> recordings_in_state(db::Database& db, const std::string& state);
// Moves a recording on; `ended_at` is set when it leaves "recording".
void set_recording_state(db::Database& db, const std::string& session_id, const std::string& state);
void mark_file_finished(db::Database& db, const std::string& session_id);
void set_recording_upload(db::Database& db, const std::string& session_id, const std::string& upload_id);

// The session detail's podium fields: `podiumHardwareId`, and `uploadSource`
// "podium" on the upload the podium made.
void add_podium_fields(db::Database& db, const std::string& session_id, nlohmann::json& detail);

}  // namespace talvane::podiums
