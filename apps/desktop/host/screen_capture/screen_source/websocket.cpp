/*
 * Serves the receiving and answering side of a WebSocket connection on plain strings and byte
 * vectors, with no socket access of its own. A connection begins with parse_handshake, whose key
 * goes to handshake_response, or refusal_response turns it down. After that, frame_header supplies
 * the bytes that go before each outgoing payload, and take_client_frame is called repeatedly on
 * one buffer that the caller keeps appending received bytes to. No state is kept between calls, so
 * a half-received frame lives only in that buffer.
 */
#include "screen_capture/screen_source/websocket.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "framework/core/base64.h"

namespace talvane::screen_capture {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char above 0x7f may be, hence the
  // cast.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether a comma-separated header value holds the token, in any letter case.
bool has_token(std::string_view value, std::string_view token) {
  // The token must be given in lower case, since only the header's side is lowered. "keep-alive,
  // Upgrade" first yields "keep-alive", then " Upgrade", which is trimmed and lowered to match
  // "upgrade".
  while (!value.empty()) {
    auto comma = value.find(',');
    if (lower(trim(value.substr(0, comma))) == token) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

// Checks run from the request line to the headers and then to the required values, and the first
// failure decides the error text. Unknown headers are skipped, and a repeated header keeps its
// last value.
Result<HandshakeRequest> parse_handshake(std::string_view head) {
  auto line_end = head.find("\r\n");
  if (line_end == std::string_view::npos) return error("no request line");
  std::string_view request_line = head.substr(0, line_end);
  if (!request_line.starts_with("GET ")) return error("not a GET request");
  request_line.remove_prefix(4);
  auto space = request_line.find(' ');
  if (space == std::string_view::npos || request_line.substr(space + 1) != "HTTP/1.1")
    return error("not an HTTP/1.1 request");
  HandshakeRequest request{std::string(request_line.substr(0, space)), "", ""};
  std::string upgrade, connection, version;
  bool whole = false;
  for (std::string_view rest = head.substr(line_end + 2); !rest.empty() && !whole;) {
    auto end = rest.find("\r\n");
    if (end == std::string_view::npos) return error("a header line without its end");
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    // Only an empty line ends the headers. If the text runs out first, whole stays false and the
    // head is refused as cut short.
    whole = line.empty();
    if (whole) break;
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return error("a header line without a name");
    const std::string name = lower(trim(line.substr(0, colon)));
    const std::string value(trim(line.substr(colon + 1)));
    if (name == "upgrade")
      upgrade = value;
    else if (name == "connection")
      connection = value;
    else if (name == "sec-websocket-version")
      version = value;
    else if (name == "sec-websocket-key")
      request.key = value;
    else if (name == "origin")
      request.origin = value;
  }
  if (!whole) return error("no blank line after the headers");
  if (!has_token(upgrade, "websocket") || !has_token(connection, "upgrade")) return error("not a WebSocket upgrade");
  if (version != "13") return error("not WebSocket version 13");
  // The decoded bytes serve only this length check; the request keeps the key as text, because the
  // answer is computed from the text.
  auto key = base64_decode(request.key);
  if (!key || key->size() != 16) return error("no valid Sec-WebSocket-Key");
  return request;
}

std::string handshake_response(std::string_view key) {
  // The protocol's fixed GUID is appended to the key exactly as the client sent it, still in
  // base64.
  const std::string text = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  GChecksum* sha1 = g_checksum_new(G_CHECKSUM_SHA1);
  g_checksum_update(sha1, reinterpret_cast<const guchar*>(text.data()), gssize(text.size()));
  uint8_t digest[20];
  // Goes in as the room in digest and comes back as the bytes written, 20 for SHA-1.
  gsize length = sizeof digest;
  g_checksum_get_digest(sha1, digest, &length);
  g_checksum_free(sha1);
  return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
         base64_encode(std::span<const uint8_t>(digest, length)) + "\r\n\r\n";
}

std::string refusal_response(std::string_view status) {
  return "HTTP/1.1 " + std::string(status) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

std::vector<uint8_t> frame_header(Opcode opcode, uint64_t payload_size) {
  // 0x80 marks the final fragment, so a binary message starts with 0x82. The mask bit in the
  // second byte stays clear.
  uint8_t header[10] = {uint8_t(0x80 | uint8_t(opcode))};
  std::size_t size = 2;
  if (payload_size < 126) {
    header[1] = uint8_t(payload_size);
  } else if (payload_size <= 0xffff) {
    // Sizes are written high byte first: a payload of 300 (0x012c) gives 126, 0x01, 0x2c and a
    // 4-byte header.
    header[1] = 126;
    header[2] = uint8_t(payload_size >> 8);
    header[3] = uint8_t(payload_size);
    size = 4;
  } else {
    header[1] = 127;
    for (int i = 0; i < 8; ++i) header[2 + i] = uint8_t(payload_size >> (56 - 8 * i));
    size = 10;
  }
  return std::vector<uint8_t>(header, header + size);
}

// Until a frame is complete the buffer is left untouched, so the next call parses the same header
// again from its first byte. Errors leave it untouched too.
Result<std::optional<ClientFrame>> take_client_frame(std::string& buffer, std::size_t max_payload) {
  if (buffer.size() < 2) return std::optional<ClientFrame>();
  const auto byte = [&](std::size_t at) { return static_cast<uint8_t>(buffer[at]); };
  const bool final = byte(0) & 0x80;
  if (byte(0) & 0x70) return error("a reserved bit is set");
  const uint8_t code = byte(0) & 0x0f;
  // Lets through 0 to 2 and 8 to 10, exactly the values Opcode names, so the later cast is always
  // to a named one.
  if (code > 2 && (code < 8 || code > 10)) return error("an unknown opcode");
  const bool control = code >= 8;
  if (!(byte(1) & 0x80)) return error("a client frame without a mask");
  uint64_t size = byte(1) & 0x7f;
  std::size_t at = 2;
  if (size == 126 || size == 127) {
    const std::size_t words = size == 126 ? 2 : 8;
    if (buffer.size() < at + words) return std::optional<ClientFrame>();
    size = 0;
    for (std::size_t i = 0; i < words; ++i) size = size << 8 | byte(at + i);
    at += words;
  }
  if (control && (!final || size > 125)) return error("a control frame fragmented or too long");
  // Refusing by the announced size means an oversized frame is never gathered first. It also has
  // to precede the sum below, which a 64-bit size near its maximum would wrap.
  if (size > max_payload) return error("a frame too large");
  if (buffer.size() < at + 4 + size) return std::optional<ClientFrame>();
  const std::size_t mask_at = at;
  at += 4;
  ClientFrame frame{Opcode(code), final, buffer.substr(at, std::size_t(size))};
  // The four mask bytes repeat over the payload, so payload byte 5 is combined with mask byte 1.
  for (std::size_t i = 0; i < frame.payload.size(); ++i) frame.payload[i] ^= buffer[mask_at + i % 4];
  // Removes header, mask and payload together: a masked 2-byte text takes 2 + 4 + 2 = 8 bytes.
  // Bytes of a following frame move to the front for the next call.
  buffer.erase(0, at + std::size_t(size));
  return std::optional<ClientFrame>(std::move(frame));
}

}  // namespace talvane::screen_capture
