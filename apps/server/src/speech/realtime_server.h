#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_context.h"
#include "speech/recogniser.h"
#include "speech/stream_worker.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GHashTable GHashTable;

namespace talvane::speech {

// Live captions over WebSocket at /v1/speech-to-text/realtime. The upgrade
// is refused unless it comes from an allowed origin; the single-use token in
// the query is spent before the upgrade is answered, and a bad one gets
// auth_error once the socket is open. Each stream is recognised by its own
// worker; frames go out from the main loop.
class RealtimeServer {
 public:
  static constexpr const char* kPath = "/v1/speech-to-text/realtime";

  RealtimeServer(AppContext& ctx, RecogniserPool& recognisers);
  RealtimeServer(const RealtimeServer&) = delete;
  RealtimeServer& operator=(const RealtimeServer&) = delete;
  ~RealtimeServer();

  // Registers the path on the server; call once, on the main loop's thread.
  void attach(SoupServer* server);

  struct Session;

 private:
  static void check_upgrade(SoupServer*, SoupServerMessage* msg, const char*, GHashTable* query, void* self);
  static void open_socket(SoupServerMessage* msg, SoupWebsocketConnection* connection, void* self);
  void start(SoupServerMessage* msg, SoupWebsocketConnection* connection);
  void end(Session& session);
  void take_audio(Session& session, std::string_view text);
  void reap_workers();
  size_t live_sessions() const;

  AppContext& ctx_;
  RecogniserPool& recognisers_;
  GMainContext* context_ = nullptr;
  std::map<Session*, std::shared_ptr<Session>> sessions_;
  std::vector<std::unique_ptr<StreamWorker>> retired_;  // stopped, ending on their own
};

}  // namespace talvane::speech
