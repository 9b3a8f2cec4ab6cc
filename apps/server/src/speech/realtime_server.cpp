/*
 * Accepts live-caption sockets and carries audio from each to its own worker and the results back.
 * check_upgrade leaves its verdict as data on the upgrade message; start reads it once the socket
 * is open, so a refusal can travel as a frame. Audio passes through take_audio into the worker's
 * queue, and results return by way of context_ before they are sent. Closing has two stages:
 * close_with shuts the session and stops the worker, then the "closed" signal leads to end, which
 * drops the session. The session tables have no lock and rely on the main loop's thread.
 */
#include "speech/realtime_server.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <variant>

#include "http/websocket.h"
#include "speech/live_tokens.h"
#include "speech/realtime_protocol.h"
#include "util/crypto.h"
#include "util/log.h"

namespace talvane::speech {

namespace {

// What check_upgrade finds, hung on the message for start. No user means the token was refused; of
// refusal and settings, exactly one is set.
constexpr const char* kUserKey = "talvane-live-user";
constexpr const char* kSettingsKey = "talvane-live-settings";
constexpr const char* kRefusalKey = "talvane-live-refusal";
// A client may run ahead of the recogniser, but not by minutes.
constexpr double kMaxBacklogSeconds = 120;
constexpr size_t kMaxMessageBytes = 64 * 1024;
// "Try again later": libsoup has no name for it.
constexpr gushort kTryAgainLater = 1013;
// 4096 samples at 16000 a second are 0.256 s, the amount each frame is charged in take_audio.
constexpr double kChunkSeconds = static_cast<double>(kChunkSamples) / kSampleRate;

// GLib releases attached data through an untyped pointer, so each type needs its own function to
// run the right destructor.
void delete_string(gpointer text) { delete static_cast<std::string*>(text); }
void delete_settings(gpointer settings) { delete static_cast<StreamSettings*>(settings); }

// Null when the key was never set; the string stays owned by the message.
const std::string* string_data(SoupServerMessage* msg, const char* key) {
  return static_cast<const std::string*>(g_object_get_data(G_OBJECT(msg), key));
}

std::string query_text(GHashTable* query, const char* name) {
  if (query == nullptr) return {};
  const auto* value = static_cast<const char*>(g_hash_table_lookup(query, name));
  return value != nullptr ? value : "";
}

std::map<std::string, std::string> query_map(GHashTable* query) {
  std::map<std::string, std::string> out;
  if (query == nullptr) return out;
  GHashTableIter iter;
  gpointer key = nullptr;
  gpointer value = nullptr;
  g_hash_table_iter_init(&iter, query);
  while (g_hash_table_iter_next(&iter, &key, &value))
    out.emplace(static_cast<const char*>(key), value != nullptr ? static_cast<const char*>(value) : "");
  return out;
}

}  // namespace

// The state of one socket. sessions_ holds the lasting reference and worker results hold weak
// ones, so a late result cannot revive a session that has ended.
struct RealtimeServer::Session {
  SoupWebsocketConnection* connection = nullptr;  // a reference held
  gulong message_handler = 0;
  gulong closed_handler = 0;
  guint limit_timer = 0;
  std::string id;
  std::string user_id;
  double audio_seconds = 0;
  bool open = true;  // false once a close is under way: nothing more is sent
  std::unique_ptr<StreamWorker> worker;

  void send(const std::string& frame) const {
    if (open) http::websocket::send_text(connection, frame);
  }
  // Tells the client why and closes; the "closed" signal finishes the rest.
  void close_with(const std::string& message_type, const std::string& error, gushort code, const char* reason) {
    // The first reason wins: once a close is under way, a later one, such as the time limit, adds
    // no second error frame.
    if (!open) return;
    send(error_frame(message_type, error));
    // Only after the error frame, because send drops everything once this is false.
    open = false;
    // Stopped but not destroyed: the destructor joins the thread, which would hold up the main
    // loop.
    if (worker) worker->stop();
    http::websocket::close(connection, code, reason);
  }
};

RealtimeServer::RealtimeServer(AppContext& ctx, RecogniserPool& recognisers) : ctx_(ctx), recognisers_(recognisers) {}

RealtimeServer::~RealtimeServer() {
  for (auto& [raw, session] : sessions_) {
    if (session->worker) session->worker->stop();
    // Disconnected before the close below, so that "closed" cannot call end and erase from
    // sessions_ while this loop walks it.
    g_signal_handler_disconnect(session->connection, session->message_handler);
    g_signal_handler_disconnect(session->connection, session->closed_handler);
    if (session->limit_timer != 0) g_source_remove(session->limit_timer);
    http::websocket::close(session->connection, SOUP_WEBSOCKET_CLOSE_GOING_AWAY, "Server shutting down");
    // Joins the thread. Workers post to context_ and borrow from the recogniser pool, so every one
    // must be gone before context_ is released below; clearing retired_ does the same for the
    // stopped ones.
    session->worker.reset();
    g_object_unref(session->connection);
  }
  sessions_.clear();
  retired_.clear();
  if (context_ != nullptr) g_main_context_unref(context_);
}

void RealtimeServer::attach(SoupServer* server) {
  // Worker results are posted to this context, so it has to be the one whose loop drives the
  // sockets.
  context_ = g_main_context_ref_thread_default();
  http::websocket::serve(server, kPath, {kMaxMessageBytes, false},
                         {ctx_.options.allowed_origins, "This origin may not open live captions."}, check_upgrade,
                         open_socket, this);
}

void RealtimeServer::check_upgrade(SoupServer*, SoupServerMessage* msg, const char*, GHashTable* query, gpointer data) {
  auto& self = *static_cast<RealtimeServer*>(data);
  // The token is spent now, before the upgrade is answered.
  const std::string token = query_text(query, "token");
  std::optional<std::string> user;
  if (!token.empty()) {
    try {
      user = consume_live_token(self.ctx_.db, token);
    } catch (const std::exception& error) {
      // A failed lookup leaves user empty, so the client gets the same auth_error as for a bad
      // token, and no exception crosses the C library's callback.
      log_line(std::string("error: live-captioning token check: ") + error.what());
    }
  }
  if (user) g_object_set_data_full(G_OBJECT(msg), kUserKey, new std::string(*user), delete_string);
  auto settings = read_stream_settings(query_map(query));
  if (auto* refusal = std::get_if<std::string>(&settings))
    g_object_set_data_full(G_OBJECT(msg), kRefusalKey, new std::string(*refusal), delete_string);
  else
    g_object_set_data_full(G_OBJECT(msg), kSettingsKey, new StreamSettings(std::get<StreamSettings>(settings)),
                           delete_settings);
}

void RealtimeServer::open_socket(SoupServerMessage* msg, SoupWebsocketConnection* connection, gpointer data) {
  static_cast<RealtimeServer*>(data)->start(msg, connection);
}

// Counts sessions that own a worker. Refused sockets still waiting to close have none and take no
// place.
size_t RealtimeServer::live_sessions() const {
  return static_cast<size_t>(std::count_if(sessions_.begin(), sessions_.end(),
                                           [](const auto& entry) { return entry.second->worker != nullptr; }));
}

void RealtimeServer::start(SoupServerMessage* msg, SoupWebsocketConnection* connection) {
  reap_workers();
  auto session = std::make_shared<Session>();
  session->connection = static_cast<SoupWebsocketConnection*>(g_object_ref(connection));
  session->id = new_uuid();
  Session* raw = session.get();
  // Registered before any check, so that a refused socket too is found and released by end when it
  // closes.
  sessions_.emplace(raw, session);

  struct Link {
    RealtimeServer* server;
    Session* session;
  };
  // Owned by the signal connection and deleted with it. Its bare session pointer stays valid
  // because end disconnects the handler before erasing the session.
  auto* link = new Link{this, raw};
  session->message_handler = g_signal_connect_data(
      connection, "message", G_CALLBACK(+[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
        auto* link = static_cast<Link*>(data);
        if (!link->session->open) return;
        if (type != SOUP_WEBSOCKET_DATA_TEXT) {
          // A binary frame costs the client an error frame, not the session.
          link->session->send(error_frame("error", "Audio must be sent as JSON text frames, not binary ones."));
          return;
        }
        gsize size = 0;
        const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
        link->server->take_audio(*link->session, std::string_view(bytes != nullptr ? bytes : "", size));
      }),
      link, [](gpointer data, GClosure*) { delete static_cast<Link*>(data); }, static_cast<GConnectFlags>(0));
  session->closed_handler =
      g_signal_connect(connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection* connection, gpointer data) {
                         auto* server = static_cast<RealtimeServer*>(data);
                         for (auto& [raw, session] : server->sessions_)
                           if (session->connection == connection) {
                             // This erases the entry the loop stands on, so the handler must
                             // return without advancing.
                             server->end(*session);
                             return;
                           }
                       }),
                       this);

  const std::string* user = string_data(msg, kUserKey);
  const std::string* refusal = string_data(msg, kRefusalKey);
  const auto* settings = static_cast<const StreamSettings*>(g_object_get_data(G_OBJECT(msg), kSettingsKey));
  // Checked before the settings: a client with a bad token learns only that, even if its settings
  // are wrong as well.
  if (user == nullptr) {
    log_line(std::string("GET ") + kPath + " 101 (token refused)");
    session->close_with("auth_error", "The live-captioning token is invalid, expired or already used.",
                        SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Authentication failed");
    return;
  }
  session->user_id = *user;
  if (refusal != nullptr || settings == nullptr) {
    session->close_with("error", refusal != nullptr ? *refusal : "The stream's settings were not understood.",
                        SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Unsupported settings");
    return;
  }
  // This session is already in the map but has no worker yet, so it does not count itself. With a
  // limit of 4, three running streams let it in and four refuse it.
  if (live_sessions() >= static_cast<size_t>(ctx_.options.live_caption_streams)) {
    log_line(std::string("GET ") + kPath + " 101 (rate limited)");
    session->close_with("rate_limited", "Too many live-captioning sessions are running; try again later.",
                        kTryAgainLater, "Too many sessions");
    return;
  }

  // The worker belongs to the session, so a strong pointer in its callback would form a cycle and
  // keep both alive.
  std::weak_ptr<Session> weak = session;
  GMainContext* context = context_;
  session->worker = std::make_unique<StreamWorker>(
      recognisers_, settings->silence_threshold_seconds, [weak, context](WorkerOutput output) {
        // From the worker's thread to the main loop, where the socket lives.
        auto* job = new std::pair<std::weak_ptr<Session>, WorkerOutput>(weak, std::move(output));
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
              auto& [weak, output] = *static_cast<std::pair<std::weak_ptr<Session>, WorkerOutput>*>(data);
              // Holds the session for the length of this call; null means that it ended while the
              // result was waiting.
              const auto session = weak.lock();
              if (!session) return G_SOURCE_REMOVE;
              if (output.failure) {
                log_line(std::string("error: live captions: ") + *output.failure);
                session->close_with("error", "Speech recognition failed: " + *output.failure,
                                    SOUP_WEBSOCKET_CLOSE_SERVER_ERROR, "Recognition failed");
                return G_SOURCE_REMOVE;
              }
              // Unlike a failure, a refused frame leaves the stream running.
              if (output.refused_frame) session->send(error_frame("error", *output.refused_frame));
              for (const auto& event : output.events)
                session->send(event.kind == LiveEvent::Kind::Partial ? partial_frame(event.text)
                                                                     : committed_frame(event.text, event.words));
              return G_SOURCE_REMOVE;
            },
            job, [](gpointer data) { delete static_cast<std::pair<std::weak_ptr<Session>, WorkerOutput>*>(data); });
      });

  const auto limit = ctx_.options.live_caption_time_limit_seconds;
  // This timer measures elapsed time, while take_audio measures audio received, so a client
  // sending faster than real time meets the limit there first. The bare pointer is good because
  // end removes the timer before the session goes.
  session->limit_timer = g_timeout_add_seconds_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(limit),
      +[](gpointer data) -> gboolean {
        auto* session = static_cast<Session*>(data);
        // Returning G_SOURCE_REMOVE destroys the source, so the id is cleared first to keep end
        // from removing it again.
        session->limit_timer = 0;
        session->close_with("session_time_limit_exceeded", "The live-captioning session reached its time limit.",
                            SOUP_WEBSOCKET_CLOSE_NORMAL, "Session time limit exceeded");
        return G_SOURCE_REMOVE;
      },
      raw, nullptr);
  log_line(std::string("GET ") + kPath + " 101 (live captions started)");
  session->send(session_started_frame(session->id));
}

// The frame is read on the stream's worker: a large one costs that stream
// alone, never the loop that answers every other request.
void RealtimeServer::take_audio(Session& session, std::string_view text) {
  if (!session.worker) return;
  // Looks at what is already waiting, before this frame is added: 468 queued frames are 119.808 s
  // and pass, 469 are 120.064 s and close the session.
  if (session.worker->backlog_seconds() > kMaxBacklogSeconds) {
    session.close_with("error", "Audio is arriving faster than it can be recognised.",
                       SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Too much audio");
    return;
  }
  // Charged as a full chunk before the text is read, so a frame refused later counts too. With a
  // limit of 60 s, frame 234 reaches 59.904 s and frame 235, at 60.16 s, closes the session.
  session.audio_seconds += kChunkSeconds;
  if (session.audio_seconds > static_cast<double>(ctx_.options.live_caption_time_limit_seconds)) {
    session.close_with("session_time_limit_exceeded", "The live-captioning session reached its time limit.",
                       SOUP_WEBSOCKET_CLOSE_NORMAL, "Session time limit exceeded");
    return;
  }
  // Copied, because the view points into the signal's message while the worker reads it later.
  session.worker->push_frame(std::string(text));
}

void RealtimeServer::end(Session& session) {
  session.open = false;
  if (session.limit_timer != 0) g_source_remove(session.limit_timer);
  session.limit_timer = 0;
  g_signal_handler_disconnect(session.connection, session.message_handler);
  g_signal_handler_disconnect(session.connection, session.closed_handler);
  if (session.worker) {
    session.worker->stop();
    // Kept until its thread has finished; destroying it here would make the main loop wait for the
    // recognition step in progress.
    retired_.push_back(std::move(session.worker));
    log_line(std::string("live captions ended after ") + std::to_string(static_cast<int>(session.audio_seconds)) +
             " s of audio");
  }
  g_object_unref(session.connection);
  sessions_.erase(&session);  // the session itself goes here
  reap_workers();
}

void RealtimeServer::reap_workers() {
  // Erasing joins the thread, which is brief once finished() is true.
  std::erase_if(retired_, [](const std::unique_ptr<StreamWorker>& worker) { return worker->finished(); });
}

}  // namespace talvane::speech
