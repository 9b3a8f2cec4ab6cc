#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;
typedef struct _GHashTable GHashTable;

// The server's WebSockets: libsoup speaks the protocol, over a stream of
// ours that sees every frame both ways. libsoup limits a frame, not a
// message: one sent as many continuation frames would be gathered without
// bound. Here a message's size counts all its fragments and one past the
// limit closes the socket with 1009; what libsoup holds unsent is counted;
// and a close is sent once, with any code (libsoup sends none of 1012-2999,
// 1013 "try again later" among them, taking them for protocol errors).
// Everything runs on the main loop the server's WebSockets live on.
namespace talvane::http::websocket {

// Runs once the origin is allowed, as a plain handler of the upgrade; it
// refuses by setting a status.
using Check = void (*)(SoupServer* server, SoupServerMessage* msg, const char* path, GHashTable* query, void* data);
// The socket, once the 101 is out; `msg` is the upgrade's request.
using Opened = void (*)(SoupServerMessage* msg, SoupWebsocketConnection* connection, void* data);

struct Limits {
  // The most an assembled message may hold, over all its fragments.
  size_t message_bytes = 64 * 1024;
  // Whether the peer is known only once the socket is open (its token checked
  // then): until accept(), no more than one message's worth is read, and the
  // rest waits in the peer's own socket.
  bool accept_later = false;
};

// Who may open one: a page of an allowed origin, named in the upgrade's
// Origin; any other, or none, is refused with 403 and `refusal`.
struct Origins {
  std::vector<std::string> allowed;
  std::string refusal;
};

// Refuses an upgrade, from a Check or before one, with `status` and the
// error body the routes answer with.
void refuse(SoupServerMessage* msg, int status, const std::string& message, const std::string& code);

// Serves WebSockets at `path` (and below it): the origin, `check` (when
// given), then the handshake, with no extension (permessage-deflate inflates
// a message whole before any limit could see it), then `opened`.
void serve(SoupServer* server, const char* path, Limits limits, Origins origins, Check check, Opened opened,
           void* data);

// Whether frames may still be sent: no close is under way.
bool is_open(SoupWebsocketConnection* connection);
// Both send nothing once a close is under way.
void send_text(SoupWebsocketConnection* connection, const std::string& text);
void send_binary(SoupWebsocketConnection* connection, std::string_view bytes);
// Starts the close, once: nothing when one is under way already.
void close(SoupWebsocketConnection* connection, unsigned short code, const char* reason);
// The peer's token holds: its frames are read from now on.
void accept(SoupWebsocketConnection* connection);
// What has been sent and not yet taken by the peer: bytes libsoup holds,
// and those in the socket's send queue.
size_t backlog(SoupWebsocketConnection* connection);
// Whether half the socket's send buffer waits unread: the peer has stopped
// taking what is sent, for now at least.
bool congested(SoupWebsocketConnection* connection);

}  // namespace talvane::http::websocket
