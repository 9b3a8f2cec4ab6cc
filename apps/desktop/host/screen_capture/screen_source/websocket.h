#pragma once
// The parts of the WebSocket protocol (RFC 6455) a server that only sends needs: the
// opening handshake, the header of a binary message it sends, and the client's frames
// (requests, pings, the close), which always come masked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/result.h"

namespace talvane::screen_capture {

struct HandshakeRequest {
  std::string path;
  std::string origin;  // empty when the request names none
  std::string key;
};

// The request head (up to and with its blank line) as a WebSocket opening handshake, or
// why it is not one.
Result<HandshakeRequest> parse_handshake(std::string_view head);

// The answer that opens the connection for a request with this key.
std::string handshake_response(std::string_view key);

// A plain HTTP refusal with that status line ("403 Forbidden"), after which the connection closes.
std::string refusal_response(std::string_view status);

enum class Opcode : uint8_t { continuation = 0, text = 1, binary = 2, close = 8, ping = 9, pong = 10 };

// The header of an unfragmented, unmasked message from the server.
std::vector<uint8_t> frame_header(Opcode opcode, uint64_t payload_size);

struct ClientFrame {
  Opcode opcode;
  bool final;
  std::string payload;  // unmasked
};

// Takes the first whole frame off the front of `buffer`: nothing yet while it is incomplete,
// an error when it breaks the protocol (not masked, a reserved bit or opcode, a control frame
// fragmented or over 125 bytes, a payload over `max_payload`).
Result<std::optional<ClientFrame>> take_client_frame(std::string& buffer, std::size_t max_payload);

}  // namespace talvane::screen_capture
