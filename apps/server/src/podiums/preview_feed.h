#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/options.h"
#include "podiums/podium_device.h"
#include "podiums/viewer_tokens.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GHashTable GHashTable;

namespace talvane::podiums {

// The podiums' live previews over WebSocket, at /v1/podium-preview/{podiumId}
// with the viewer token in the query. The upgrade is refused unless it comes
// from an allowed origin with a token for that very podium, live, whose
// holder may watch it now. A connection gets the podium's camera as JPEG
// images and its microphone as PCM while it is open; at the end of its
// token's life the holder's right is checked again and a fresh token sent,
// or the connection is closed, and nothing is sent past that end. Sockets
// live on the main loop; the devices' packets reach it through small
// mailboxes that keep only the latest image and a second of sound.
class PreviewFeed {
 public:
  static constexpr const char* kPath = "/v1/podium-preview";

  // Whether the grant's holder may watch its podium now: 0 when so, else the
  // HTTP status of the refusal (403, 404, 503) with its message.
  struct Verdict {
    int status = 0;
    std::string message;
  };
  using Check = std::function<Verdict(const ViewerGrant& grant)>;
  // How many connections watch a podium, each time that changes.
  using ViewersChanged = std::function<void(const std::string& podium_id, int viewers)>;

  PreviewFeed(const Options& options, const ViewerTokens& tokens, Check check, ViewersChanged changed);
  PreviewFeed(const PreviewFeed&) = delete;
  PreviewFeed& operator=(const PreviewFeed&) = delete;
  ~PreviewFeed();

  // Registers the path on the server; call once, on the main loop's thread.
  void attach(SoupServer* server);

  // From any thread.
  void publish(const std::string& podium_id, PreviewPacket packet);
  // Ends the connections to the podium's preview (it went offline), but
  // those of `keep_user` when one is named.
  void close_podium(const std::string& podium_id, unsigned short code, const std::string& reason,
                    const std::string& keep_user = {});

  struct Viewer;
  struct Hub;

 private:
  static void check_upgrade(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query, void* self);
  static void open_socket(SoupServerMessage* msg, SoupWebsocketConnection* connection, void* self);
  void start(SoupServerMessage* msg, SoupWebsocketConnection* connection);
  void end(Viewer& viewer);
  void deliver();
  void renew(Viewer& viewer);
  void close_all(const std::string& podium_id, unsigned short code, const std::string& reason,
                 const std::string& keep_user);
  int viewers_of(const std::string& podium_id) const;

  const Options& options_;
  const ViewerTokens& tokens_;
  Check check_;
  ViewersChanged changed_;
  GMainContext* context_ = nullptr;
  std::shared_ptr<Hub> hub_;
  std::map<Viewer*, std::unique_ptr<Viewer>> viewers_;  // the main loop's own
};

}  // namespace talvane::podiums
