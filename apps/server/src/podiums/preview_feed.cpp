/*
 * Streams a podium's images and sound over WebSockets to viewers who hold a token for it. An
 * upgrade request is checked first, and the grant it earns travels on the message to the code that
 * opens the socket, which registers the viewer and sets a timer to renew or end its access.
 * Publishing and closing may be asked for on other threads: they only fill the shared hub under
 * its mutex and schedule one delivery on the main loop. The viewers have no lock, so everything
 * that touches them or their sockets has to run on that loop. The feed must be attached before
 * anything can be delivered.
 */
#include "podiums/preview_feed.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>

#include "http/websocket.h"
#include "podiums/lecture.h"
#include "podiums/media_pipeline.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/text.h"

namespace talvane::podiums {

namespace {

// Links check_upgrade, which stores the grant on the message, with start, which reads it back.
constexpr const char* kGrantKey = "talvane-preview-grant";
constexpr int kMaxViewersPerPodium = 8;
// The client sends nothing that is read; a message is no bigger than this.
constexpr size_t kMaxMessageBytes = 4096;
// Sound waiting for the main loop beyond this (2 s) is dropped, oldest first.
constexpr size_t kMaxSoundPieces = 20;
// Codes of our own for the close frame (RFC 6455 leaves 4000-4999 to applications).
constexpr gushort kTokenExpired = 4001;
// Unlike the code above, 1013 is a registered one, "try again later".
constexpr gushort kTryAgainLater = 1013;

void delete_grant(gpointer grant) { delete static_cast<ViewerGrant*>(grant); }

// A URL without a query gives a null table; that and a missing name both read as empty text.
std::string query_text(GHashTable* query, const char* name) {
  if (query == nullptr) return {};
  const auto* value = static_cast<const char*>(g_hash_table_lookup(query, name));
  return value != nullptr ? value : "";
}

// Only 503 is reported as "podium-offline"; 403, 404 and 500 all go out as "forbidden". The log
// names the route with a placeholder, not the podium's id.
void refuse(SoupServerMessage* msg, int status, const std::string& message) {
  http::websocket::refuse(msg, status, message, status == 503 ? "podium-offline" : "forbidden");
  log_line(std::string("GET ") + PreviewFeed::kPath + "/:podiumId " + std::to_string(status) + " (" + message + ")");
}

// The podium id named by the path ("/v1/podium-preview/<id>"), when it is one.
std::optional<std::string> podium_of(const char* path) {
  const std::string prefix = std::string(PreviewFeed::kPath) + "/";
  if (path == nullptr || std::string_view(path).rfind(prefix, 0) != 0) return std::nullopt;
  // Decoding comes before the id check, so the check sees the text that is used: "%2F" is judged
  // as a slash. A malformed escape gives null, which counts as no podium.
  gchar* decoded = g_uri_unescape_string(path + prefix.size(), nullptr);
  if (decoded == nullptr) return std::nullopt;
  std::string id(decoded);
  // Freed before the check so that neither return leaks it.
  g_free(decoded);
  if (!is_client_id(id)) return std::nullopt;
  return id;
}

std::string packet_bytes(const PreviewPacket& packet) {
  // One byte of kind, the time as 64-bit little-endian microseconds, then the payload.
  std::string bytes(9, '\0');
  bytes[0] = static_cast<char>(packet.kind);
  // Unsigned, so the shifts below are plain bit moves. A time of 258 (0x0102) puts 2 in bytes[1],
  // 1 in bytes[2] and 0 in the rest.
  auto time = static_cast<uint64_t>(packet.timestamp_us);
  for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<char>((time >> (8 * i)) & 0xff);
  bytes += packet.bytes;
  return bytes;
}

}  // namespace

// One connection, owned by viewers_ under its own address as the key. It stays there after close()
// until the "closed" signal leads to end().
struct PreviewFeed::Viewer {
  SoupWebsocketConnection* connection = nullptr;  // a reference held
  ViewerGrant grant;
  gulong closed_handler = 0;
  guint expiry_timer = 0;
  bool open = true;

  // The grant's expiry is in Unix seconds and the clock in milliseconds, hence the factor. Once
  // the token has run out nothing more is sent, even if the socket is still open.
  bool live() const { return open && now_ms() < grant.expires * 1000 && http::websocket::is_open(connection); }
  void send_text(const std::string& text) const {
    if (live()) http::websocket::send_text(connection, text);
  }
  void send_packet(const PreviewPacket& packet) const {
    if (live()) http::websocket::send_binary(connection, packet_bytes(packet));
  }
  void close(gushort code, const std::string& reason) {
    if (!open) return;
    // Set before the close frame goes out, so a second close does nothing and viewers_of stops
    // counting this viewer at once.
    open = false;
    http::websocket::close(connection, code, reason.c_str());
  }
};

// Held by shared_ptr, with only a weak_ptr in the scheduled source, so a delivery still queued
// when the feed goes away finds nothing to call.
struct PreviewFeed::Hub {
  struct Mailbox {
    std::optional<PreviewPacket> frame;  // only the latest image is worth sending
    std::deque<PreviewPacket> sound;
  };
  struct Closing {
    std::string podium_id;
    gushort code;
    std::string reason;
    // The user whose viewers stay; empty closes everyone's.
    std::string keep_user;
  };

  std::mutex mutex;
  std::map<std::string, Mailbox> mailboxes;
  std::vector<Closing> closings;
  // True while a delivery is queued, so a burst of packets shares one source; deliver() resets it.
  bool scheduled = false;
  PreviewFeed* feed = nullptr;  // read on the main loop only
  GMainContext* context = nullptr;

  // Called with the mutex held.
  void schedule(const std::shared_ptr<Hub>& self) {
    // Without a context, before attach or after the destructor, the flag stays false, so a later
    // call can still schedule.
    if (scheduled || context == nullptr) return;
    scheduled = true;
    // A source of the main loop's own, never g_main_context_invoke: that would
    // run the delivery here, on the device's thread, whenever the loop is idle.
    GSource* source = g_idle_source_new();
    // An idle source starts at a lower priority, where other work on the loop could keep the
    // preview waiting.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          if (const auto hub = static_cast<std::weak_ptr<Hub>*>(data)->lock(); hub && hub->feed) hub->feed->deliver();
          return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<Hub>(self), [](gpointer data) { delete static_cast<std::weak_ptr<Hub>*>(data); });
    g_source_attach(source, context);
    // The context holds its own reference after the attach; this drops ours.
    g_source_unref(source);
  }
};

PreviewFeed::PreviewFeed(const Options& options, const ViewerTokens& tokens, Check check, ViewersChanged changed)
    : options_(options),
      tokens_(tokens),
      check_(std::move(check)),
      changed_(std::move(changed)),
      hub_(std::make_shared<Hub>()) {}

PreviewFeed::~PreviewFeed() {
  {
    // Done first, so device threads that publish from now on schedule nothing and a queued
    // delivery does nothing.
    std::lock_guard lock(hub_->mutex);
    hub_->feed = nullptr;
    hub_->context = nullptr;
  }
  for (auto& [raw, viewer] : viewers_) {
    // Without this, closing could call end(), which erases from the map this loop is walking.
    g_signal_handler_disconnect(viewer->connection, viewer->closed_handler);
    // The timer holds bare pointers to the feed and the viewer, so it must not outlive them.
    if (viewer->expiry_timer != 0) g_source_remove(viewer->expiry_timer);
    viewer->close(SOUP_WEBSOCKET_CLOSE_GOING_AWAY, "Server shutting down");
    g_object_unref(viewer->connection);
  }
  viewers_.clear();
  if (context_ != nullptr) g_main_context_unref(context_);
}

void PreviewFeed::attach(SoupServer* server) {
  // Takes the calling thread's default context, so this must be called on the thread whose loop
  // serves the sockets.
  context_ = g_main_context_ref_thread_default();
  {
    std::lock_guard lock(hub_->mutex);
    hub_->feed = this;
    hub_->context = context_;
  }
  http::websocket::serve(server, kPath, {kMaxMessageBytes, false}, {options_.allowed_origins, "origin not allowed"},
                         check_upgrade, open_socket, this);
}

void PreviewFeed::check_upgrade(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query,
                                gpointer data) {
  auto& self = *static_cast<PreviewFeed*>(data);
  const auto podium_id = podium_of(path);
  if (!podium_id) {
    refuse(msg, 404, "no such podium");
    return;
  }
  const auto grant = self.tokens_.check(query_text(query, "token"), *podium_id);
  if (!grant) {
    refuse(msg, 403, "the viewer token does not open this podium's preview");
    return;
  }
  PreviewFeed::Verdict verdict;
  try {
    // Status 0 admits the viewer. An exception must not pass through libsoup's C code, so it
    // becomes a 500 and the request is refused.
    verdict = self.check_(*grant);
  } catch (const std::exception& error) {
    log_line(std::string("error: podium preview access check: ") + error.what());
    verdict = {500, "the access check failed"};
  }
  if (verdict.status != 0) {
    refuse(msg, verdict.status, verdict.message);
    return;
  }
  // A heap copy, since the local grant ends with this function; delete_grant frees it along with
  // the message.
  g_object_set_data_full(G_OBJECT(msg), kGrantKey, new ViewerGrant(*grant), delete_grant);
}

void PreviewFeed::open_socket(SoupServerMessage* msg, SoupWebsocketConnection* connection, gpointer data) {
  static_cast<PreviewFeed*>(data)->start(msg, connection);
}

int PreviewFeed::viewers_of(const std::string& podium_id) const {
  return static_cast<int>(std::count_if(viewers_.begin(), viewers_.end(), [&](const auto& entry) {
    return entry.second->open && entry.second->grant.podium_id == podium_id;
  }));
}

void PreviewFeed::start(SoupServerMessage* msg, SoupWebsocketConnection* connection) {
  const auto* grant = static_cast<const ViewerGrant*>(g_object_get_data(G_OBJECT(msg), kGrantKey));
  auto viewer = std::make_unique<Viewer>();
  // Our own reference keeps the connection valid until end() or the destructor releases it.
  viewer->connection = static_cast<SoupWebsocketConnection*>(g_object_ref(connection));
  Viewer* raw = viewer.get();
  // Registered before the checks below, so that a connection refused here is also cleaned up
  // through its "closed" signal.
  viewers_.emplace(raw, std::move(viewer));
  raw->closed_handler =
      g_signal_connect(connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection* closed, gpointer data) {
                         auto* feed = static_cast<PreviewFeed*>(data);
                         for (auto& [key, entry] : feed->viewers_)
                           if (entry->connection == closed) {
                             // This erases the entry being visited, so the loop has to stop right
                             // here.
                             feed->end(*entry);
                             return;
                           }
                       }),
                       this);
  if (grant == nullptr) {
    raw->close(SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Viewer token refused");
    return;
  }
  raw->grant = *grant;
  // The count already includes this viewer: the eighth gets 8 and stays, the ninth gets 9 and is
  // turned away.
  if (viewers_of(grant->podium_id) > kMaxViewersPerPodium) {
    raw->close(kTryAgainLater, "Too many viewers");
    return;
  }

  // Comes before the "ready" message because a token that ran out since the upgrade check is
  // renewed here, which changes the expiry announced below.
  renew(*raw);

  const nlohmann::json ready = {{"type", "ready"},
                                {"roomName", "podium:" + raw->grant.podium_id},
                                {"expiresAt", iso_from_ms(raw->grant.expires * 1000)},
                                {"video",
                                 {{"codec", "image/jpeg"},
                                  {"width", kFrameWidth},
                                  {"height", kFrameHeight},
                                  {"framesPerSecond", kFramesPerSecond}}},
                                {"audio",
                                 {{"format", "pcm-s16le"},
                                  {"sampleRate", kMicrophoneRate},
                                  {"channels", 1},
                                  {"samplesPerMessage", kMicrophoneRate / 10}}}};
  raw->send_text(ready.dump());
  log_line(std::string("GET ") + kPath + "/:podiumId 101 (preview started)");
  changed_(raw->grant.podium_id, viewers_of(raw->grant.podium_id));
}

void PreviewFeed::renew(Viewer& viewer) {
  // Called at the connection's start (only to set the timer) and whenever its token runs out.
  if (!viewer.open) return;
  // The timer id is 0 both on the first call and when the timer has fired. If the clock says the
  // token is still good, only a new timer is set.
  if (viewer.expiry_timer == 0 && now_ms() >= viewer.grant.expires * 1000) {
    Verdict verdict;
    try {
      verdict = check_(viewer.grant);
    } catch (const std::exception& error) {
      log_line(std::string("error: podium preview access check: ") + error.what());
      verdict = {500, "the access check failed"};
    }
    if (verdict.status != 0) {
      viewer.close(kTokenExpired, "Viewer token expired");
      return;
    }
    // Must precede send_text, which drops messages for an expired grant. At 1,000,500 ms with a
    // lifetime of 60 s the new expiry is 1060.
    viewer.grant.expires = now_ms() / 1000 + tokens_.ttl_seconds();
    viewer.send_text(nlohmann::json{{"type", "token"},
                                    {"viewerToken", tokens_.issue(viewer.grant)},
                                    {"expiresAt", iso_from_ms(viewer.grant.expires * 1000)}}
                         .dump());
  }
  struct Renewal {
    PreviewFeed* feed;
    Viewer* viewer;
  };
  // An expiry of 1060 at 1,000,500 ms leaves 59,500 ms; one already past gives 0 rather than a
  // huge unsigned delay.
  const int64_t left_ms = std::max<int64_t>(0, viewer.grant.expires * 1000 - now_ms());
  viewer.expiry_timer = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(left_ms),
      +[](gpointer data) -> gboolean {
        auto& renewal = *static_cast<Renewal*>(data);
        // Cleared first: the source ends by returning G_SOURCE_REMOVE, so nobody may remove it by
        // id again, and renew() needs the 0 to check the expiry.
        renewal.viewer->expiry_timer = 0;
        renewal.feed->renew(*renewal.viewer);
        return G_SOURCE_REMOVE;
      },
      new Renewal{this, &viewer}, [](gpointer data) { delete static_cast<Renewal*>(data); });
}

void PreviewFeed::end(Viewer& viewer) {
  viewer.open = false;
  if (viewer.expiry_timer != 0) g_source_remove(viewer.expiry_timer);
  viewer.expiry_timer = 0;
  g_signal_handler_disconnect(viewer.connection, viewer.closed_handler);
  // Copied because the erase below destroys the viewer and its grant; the reference passed in must
  // not be used after that.
  const std::string podium_id = viewer.grant.podium_id;
  g_object_unref(viewer.connection);
  viewers_.erase(&viewer);  // the viewer itself goes here
  // The id is empty for a viewer closed without a grant, which belonged to no podium.
  if (!podium_id.empty()) changed_(podium_id, viewers_of(podium_id));
}

// Touches only the hub, never the viewers, so device threads can call it. A new image replaces the
// one waiting, while a 21st piece of sound pushes out the oldest.
void PreviewFeed::publish(const std::string& podium_id, PreviewPacket packet) {
  std::lock_guard lock(hub_->mutex);
  auto& mailbox = hub_->mailboxes[podium_id];
  if (packet.kind == PreviewPacket::Kind::Frame) {
    mailbox.frame = std::move(packet);
  } else {
    mailbox.sound.push_back(std::move(packet));
    if (mailbox.sound.size() > kMaxSoundPieces) mailbox.sound.pop_front();
  }
  hub_->schedule(hub_);
}

void PreviewFeed::close_podium(const std::string& podium_id, unsigned short code, const std::string& reason,
                               const std::string& keep_user) {
  std::lock_guard lock(hub_->mutex);
  hub_->closings.push_back({podium_id, code, reason, keep_user});
  hub_->schedule(hub_);
}

void PreviewFeed::deliver() {
  std::map<std::string, Hub::Mailbox> mailboxes;
  std::vector<Hub::Closing> closings;
  {
    std::lock_guard lock(hub_->mutex);
    // Swapping empties the hub quickly, so publishers do not wait while packets are sent.
    // Resetting the flag under the same lock means a packet that arrives afterwards schedules a
    // new delivery.
    mailboxes.swap(hub_->mailboxes);
    closings.swap(hub_->closings);
    hub_->scheduled = false;
  }
  // Closings go first, so a viewer closed here gets none of the packets waiting in the same batch.
  for (const auto& closing : closings) close_all(closing.podium_id, closing.code, closing.reason, closing.keep_user);
  for (auto& [podium_id, mailbox] : mailboxes) {
    for (auto& [raw, viewer] : viewers_) {
      // A congested viewer misses this batch altogether; nothing is kept for it, so a slow
      // connection falls behind by gaps, not by a growing queue.
      if (viewer->grant.podium_id != podium_id || !viewer->live() || http::websocket::congested(viewer->connection))
        continue;
      for (const auto& sound : mailbox.sound) viewer->send_packet(sound);
      if (mailbox.frame) viewer->send_packet(*mailbox.frame);
    }
  }
}

void PreviewFeed::close_all(const std::string& podium_id, unsigned short code, const std::string& reason,
                            const std::string& keep_user) {
  for (auto& [raw, viewer] : viewers_)
    if (viewer->grant.podium_id == podium_id && (keep_user.empty() || viewer->grant.user_id != keep_user))
      viewer->close(code, reason);
}

}  // namespace talvane::podiums
