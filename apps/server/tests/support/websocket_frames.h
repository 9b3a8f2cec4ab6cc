#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace talvane::test {

class RawConnection;

// WebSocket bytes written by hand, for what a client library will not send:
// a compressed frame the server never agreed to, or one of any size.

// The upgrade request for `target` (path and query), offering `extensions`
// when not empty.
std::string websocket_upgrade(const std::string& target, const std::string& origin, const std::string& extensions = {});

// One masked client frame holding the whole message; `compressed` sets the
// bit that says permessage-deflate was applied.
std::string client_frame(int opcode, const std::string& payload, bool compressed = false);

// One masked client frame of a message sent in pieces: `opcode` 0 goes on
// with the message begun before, `last` ends it.
std::string client_fragment(int opcode, const std::string& payload, bool last);

// A frame from the server, as it came.
struct ServerFrame {
  int opcode = 0;
  std::string payload;
};
// The whole frames in what the server sent after its 101 answer's head.
std::vector<ServerFrame> server_frames(std::string_view bytes);
// The code of the server's close frame among them; 0 when none came.
unsigned short close_code_of(const std::vector<ServerFrame>& frames);

// Sends, on a raw connection whose WebSocket is open, a text message of
// `total` bytes in frames of `piece` bytes (each under any frame limit), as
// long as the server takes them; then answers the server's close and waits
// for the connection's end. Returns the code the server closed with, 0 for none.
unsigned short send_in_pieces(RawConnection& connection, size_t total, size_t piece);

// The message as permessage-deflate sends it: raw DEFLATE without the
// closing empty block's last four bytes.
std::string deflate_message(const std::string& message);

}  // namespace talvane::test
