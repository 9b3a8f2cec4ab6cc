#pragma once
#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;

namespace talvane::http {

// Whether a connection's first bytes hold the whole head of a request that
// opens no WebSocket (no Upgrade header).
bool starts_plain_request(std::string_view bytes);

// The server's connections, accepted here and handed to libsoup, so that
// every one of them is known. libsoup keeps a connection (and its
// descriptor) for ever once the client hangs up between requests; here a
// hang-up between requests closes it at once, and a connection left idle
// (no request under way) closes after the idle timeout. A connection whose
// request is being read or answered, or that was taken over (a WebSocket),
// is never closed here. Everything runs on the loop that was the calling
// thread's default when this was made.
class Connections {
 public:
  // Where a connection accepted here goes once its first bytes are in:
  // `plain` when they are the whole head of a request that opens no WebSocket.
  using Placement = std::function<void(GSocketConnection* connection, bool plain)>;

  Connections(SoupServer* server, std::chrono::milliseconds idle_timeout);
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;
  ~Connections();

  // Listens on 127.0.0.1 (port 0 picks a free one) with a backlog of 1024.
  // Returns the bound port. Each connection accepted is handed to `place`.
  int listen(int port, Placement place);
  // Takes a connection for this server, on this loop.
  void adopt(GSocketConnection* connection);

  // A request's headers are in: its connection is busy until ended().
  void began(SoupServerMessage* msg);
  // Its answer is out, or it failed: the connection waits for the next one.
  void ended(SoupServerMessage* msg);
  // Takes the connection from libsoup, writes `answer` (a whole HTTP answer)
  // and closes it; what the client still sends meanwhile is read and dropped
  // for a moment, so that the client gets to read the answer.
  void answer_and_close(SoupServerMessage* msg, const std::string& answer);

  struct Entry;
  struct Arrival;

 private:
  static gboolean incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self);
  static gboolean on_first_bytes(GSocket* socket, GIOCondition condition, gpointer arrival);
  static gboolean on_socket(GSocket* socket, GIOCondition condition, gpointer entry);
  static gboolean sweep(gpointer self);
  static void upgraded(SoupServerMessage* msg, gpointer self);
  Entry* find(SoupServerMessage* msg);
  void watch(Entry& entry);
  void close(Entry& entry);

  SoupServer* server_;
  GMainContext* context_;
  std::chrono::milliseconds idle_timeout_;
  Placement place_;
  GSocketService* service_ = nullptr;
  GSocket* keep_alive_listener_ = nullptr;
  GSource* sweep_source_ = nullptr;  // a reference
  std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
  // Accepted, waiting for their first bytes to be placed.
  std::unordered_map<Arrival*, std::unique_ptr<Arrival>> arrivals_;
};

}  // namespace talvane::http
