#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "app_context.h"
#include "podiums/podium_device.h"
#include "podiums/podium_store.h"
#include "podiums/preview_feed.h"
#include "podiums/recording_saver.h"
#include "podiums/viewer_tokens.h"

typedef struct _SoupServer SoupServer;

namespace talvane::podiums {

enum class Control { Pause, Resume, Stop, Discard };

// The podiums of every organisation, each a device of its own that really
// records. What a podium is doing lives in SQLite; every change to it runs
// under that podium's lock, commits, and only then tells the device, so the
// device sees the changes in the order they were made. Callers check who
// may use the podium; refusals here are about its state (http::HttpError).
class PodiumService {
 public:
  explicit PodiumService(AppContext& ctx);
  PodiumService(const PodiumService&) = delete;
  PodiumService& operator=(const PodiumService&) = delete;
  ~PodiumService();

  // Saves what a stop cut short and frees the podiums it held; call once the
  // schema is current and the seed applied.
  void start();
  // The preview feed, on the server that answers requests.
  void attach(SoupServer* server) { feed_.attach(server); }

  // A new recording for the user; returns its session id. A blank title
  // becomes the podium's name and today's date. Without `writes`, the device
  // writes nothing of it (test controls).
  std::string start_recording(const std::string& podium_id, const std::string& user_id, const std::string& title,
                              const db::Text& folder_id, bool writes = true);
  // On the user's own recording of that session on that podium.
  void control(const std::string& podium_id, const std::string& session_id, const std::string& user_id,
               Control control);
  // Ends whoever's recording the podium is making, saved for its owner; the
  // podium stays busy a few seconds more while it saves.
  void release(const std::string& podium_id);
  void select_device(const std::string& podium_id, const std::string& user_id, DeviceKind kind,
                     const std::string& device_id);
  // `PreviewCredentials` for watching the podium; `host` is the Host the caller used.
  nlohmann::json start_preview(const std::string& podium_id, const http::Caller& caller, const std::string& host);

  // Test controls.
  void set_online(const std::string& podium_id, bool online);
  // A problem the device reports about a recording (the current one, else the
  // last one, unless `session_id` names it).
  nlohmann::json raise_device_error(const std::string& podium_id, const db::Text& session_id, const db::Text& stage,
                                    const db::Text& message);

 private:
  using Clock = std::chrono::steady_clock;

  std::mutex& lock_of(const std::string& podium_id);
  // Made on first use; null once the service is stopping.
  PodiumDevice* device(const std::string& podium_id);
  PodiumRow podium_row(const std::string& podium_id);
  // Ends the recording (the caller holds the podium's lock): saved or
  // discarded; with `hold_ms`, the podium stays busy that long.
  void end_recording(const PodiumRow& podium, const RecordingRow& recording, Ending ending, Clock::time_point at,
                     int64_t hold_ms = 0);
  void on_time_limit(const std::string& podium_id, const std::string& session_id, Clock::time_point at);
  void on_failed(const std::string& podium_id, const std::string& session_id, const std::string& stage,
                 const std::string& message);
  void on_hold_over(const std::string& podium_id);
  void on_save_failed(const RecordingRow& recording, const std::string& message);
  PreviewFeed::Verdict may_watch(const ViewerGrant& grant);

  AppContext& ctx_;
  ViewerTokens tokens_;
  RecordingSaver saver_;
  PreviewFeed feed_;
  std::mutex mutex_;  // guards the two maps and `stopping_`
  std::map<std::string, std::unique_ptr<std::mutex>> locks_;
  std::map<std::string, std::unique_ptr<PodiumDevice>> devices_;
  bool stopping_ = false;
};

}  // namespace talvane::podiums
