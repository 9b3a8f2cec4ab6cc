/*
 * Builds client WebSocket bytes and reads server ones without a library, so that tests control
 * each header bit and length. The upgrade request comes first on a connection, followed by frames
 * from the two client builders, which share one masking routine. In the other direction,
 * everything received so far is parsed from the start each time, and the close code is looked up
 * among the whole frames. The flooding helper joins both directions, and the compressor makes
 * payloads for frames marked as compressed.
 */
#include "support/websocket_frames.h"

#include <zlib.h>

#include "support/raw_connection.h"

#include <cstdint>
#include <stdexcept>

namespace talvane::test {

std::string websocket_upgrade(const std::string& target, const std::string& origin, const std::string& extensions) {
  std::string request = "GET " + target +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                        "Origin: " +
                        origin + "\r\n";
  if (!extensions.empty()) request += "Sec-WebSocket-Extensions: " + extensions + "\r\n";
  return request + "\r\n";
}

namespace {

// The length takes one byte up to 125, two more up to 65535 and eight more beyond. A payload of
// 300 bytes gives 0xFE, 0x01, 0x2C after the first byte.
std::string masked_frame(int first_byte, const std::string& payload) {
  std::string frame;
  frame += static_cast<char>(first_byte);
  const size_t size = payload.size();
  if (size < 126) {
    frame += static_cast<char>(0x80 | size);
  } else if (size <= 0xffff) {
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(size >> 8);
    frame += static_cast<char>(size & 0xff);
  } else {
    frame += static_cast<char>(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((size >> shift) & 0xff);
  }
  // A client has to mask its frames. The mask travels in the frame, so a fixed one serves as well
  // as a random one.
  const unsigned char mask[4] = {0x1f, 0x2e, 0x3d, 0x4c};
  frame.append(reinterpret_cast<const char*>(mask), 4);
  for (size_t i = 0; i < size; ++i) frame += static_cast<char>(payload[i] ^ static_cast<char>(mask[i % 4]));
  return frame;
}

}  // namespace

// A compressed text frame, opcode 1, starts with 0x80 | 0x40 | 0x01 = 0xC1.
std::string client_frame(int opcode, const std::string& payload, bool compressed) {
  return masked_frame(0x80 | (compressed ? 0x40 : 0) | (opcode & 0x0f), payload);
}

std::string client_fragment(int opcode, const std::string& payload, bool last) {
  return masked_frame((last ? 0x80 : 0) | (opcode & 0x0f), payload);
}

// Expects unmasked frames. A frame cut off at the end is left out, so a caller can parse again
// once more bytes are there.
std::vector<ServerFrame> server_frames(std::string_view bytes) {
  std::vector<ServerFrame> frames;
  const size_t head = bytes.find("\r\n\r\n");
  if (head == std::string_view::npos) return frames;
  for (size_t at = head + 4; at + 2 <= bytes.size();) {
    // Through unsigned char, since a plain char of 0x80 or more could turn negative and spoil the
    // length.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    uint64_t length = byte(at + 1) & 0x7f;
    size_t start = at + 2;
    if (length >= 126) {
      const size_t width = length == 126 ? 2 : 8;
      if (start + width > bytes.size()) break;
      length = 0;
      for (size_t i = 0; i < width; ++i) length = length << 8 | byte(start + i);
      start += width;
    }
    if (start + length > bytes.size()) break;
    frames.push_back({byte(at) & 0x0f, std::string(bytes.substr(start, length))});
    at = start + length;
  }
  return frames;
}

// The code is the first two payload bytes, high byte first: 0x03 0xE8 is 1000. A close frame
// without a code counts as none.
unsigned short close_code_of(const std::vector<ServerFrame>& frames) {
  for (const auto& frame : frames)
    if (frame.opcode == 8 && frame.payload.size() >= 2)
      return static_cast<unsigned short>(static_cast<unsigned char>(frame.payload[0]) << 8 |
                                         static_cast<unsigned char>(frame.payload[1]));
  return 0;
}

// No fragment is marked last, so the message stays open. The total is rounded up to whole pieces:
// 10 bytes in pieces of 4 go out as three frames, 12 bytes. The piece must not be zero, or the
// count would not advance.
unsigned short send_in_pieces(RawConnection& connection, size_t total, size_t piece) {
  const std::string text(piece, 'a');
  const std::string next = client_fragment(0, text, false);
  if (connection.send(client_fragment(1, text, false)))
    for (size_t sent = piece; sent < total && connection.send(next); sent += piece) {
    }
  // Answered, the close ends at once rather than when the server stops waiting.
  connection.read_until([](const std::string& bytes) { return close_code_of(server_frames(bytes)) != 0; });
  connection.send(client_frame(8, std::string("\x03\xe8", 2)));
  connection.closed_by_server();
  return close_code_of(server_frames(connection.received()));
}

std::string deflate_message(const std::string& message) {
  z_stream stream{};
  // Negative window bits select raw DEFLATE, without the zlib header and checksum.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // The spare bytes leave room for the marker that the sync flush adds.
  std::string out(deflateBound(&stream, message.size()) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(message.data()));
  stream.avail_in = static_cast<uInt>(message.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_SYNC_FLUSH);
  const size_t written = out.size() - stream.avail_out;
  deflateEnd(&stream);
  // Input left over would mean a truncated message, and the marker needs at least four bytes to
  // cut.
  if (result != Z_OK || stream.avail_in != 0 || written < 4) throw std::runtime_error("deflate failed");
  out.resize(written - 4);  // a sync flush ends in 00 00 ff ff
  return out;
}

}  // namespace talvane::test
