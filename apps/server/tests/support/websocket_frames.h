#pragma once
#include <string>

namespace talvane::test {

// WebSocket bytes written by hand, for what a client library will not send:
// a compressed frame the server never agreed to, or one of any size.

// The upgrade request for `target` (path and query), offering `extensions`
// when not empty.
std::string websocket_upgrade(const std::string& target, const std::string& origin, const std::string& extensions = {});

// One masked client frame holding the whole message; `compressed` sets the
// bit that says permessage-deflate was applied.
std::string client_frame(int opcode, const std::string& payload, bool compressed = false);

// The message as permessage-deflate sends it: raw DEFLATE without the
// closing empty block's last four bytes.
std::string deflate_message(const std::string& message);

}  // namespace talvane::test
