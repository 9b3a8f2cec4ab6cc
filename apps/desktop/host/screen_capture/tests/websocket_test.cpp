/*
 * Checks the server side of the WebSocket protocol without a socket: reading the opening request,
 * answering it, writing frame headers and taking client frames out of a receive buffer. The
 * handshake cases start from one valid request and change a single part of it, so a refusal can be
 * put down to that part. Frames from the client are built masked, as the protocol demands, while
 * the headers the server writes carry no mask.
 */
#include "screen_capture/screen_source/websocket.h"

#include <gtest/gtest.h>

namespace talvane::screen_capture {
namespace {

const std::string good =
    "GET /screen-source/abc HTTP/1.1\r\nHost: 127.0.0.1:9\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: app://localhost\r\n\r\n";

std::string with(std::string head, const std::string& from, const std::string& to) {
  // The text to replace must occur in the head, since replace throws std::out_of_range for a
  // position that was not found. The head is taken by value, so the shared request stays as it is.
  head.replace(head.find(from), from.size(), to);
  return head;
}

TEST(WebSocket, ReadsAnOpeningHandshake) {
  auto request = parse_handshake(good);
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->path, "/screen-source/abc");
  EXPECT_EQ(request->origin, "app://localhost");
  EXPECT_EQ(request->key, "dGhlIHNhbXBsZSBub25jZQ==");
  EXPECT_TRUE(parse_handshake(with(good, "Upgrade: websocket", "upgrade:  WebSocket")).ok())
      << "names and tokens in any case";
  // A request without an Origin header is still accepted and reports an empty origin.
  EXPECT_EQ(parse_handshake(with(good, "Origin: app://localhost\r\n", "")).value().origin, "");
}

TEST(WebSocket, RefusesWhatIsNotAnOpeningHandshake) {
  const std::pair<const char*, std::string> cases[] = {
      {"a POST", with(good, "GET ", "POST ")},
      {"HTTP/1.0", with(good, "HTTP/1.1\r\n", "HTTP/1.0\r\n")},
      {"no upgrade", with(good, "Upgrade: websocket\r\n", "")},
      {"an upgrade to something else", with(good, "Upgrade: websocket", "Upgrade: h2c")},
      {"no Connection: Upgrade", with(good, "keep-alive, Upgrade", "keep-alive")},
      {"another version", with(good, "Version: 13", "Version: 8")},
      {"a key of the wrong length", with(good, "dGhlIHNhbXBsZSBub25jZQ==", "c2hvcnQ=")},
      {"a key that is not Base64", with(good, "dGhlIHNhbXBsZSBub25jZQ==", "not base64 at all!!!!!!")},
      {"a line without a name", with(good, "Host: 127.0.0.1:9", "Host 127.0.0.1")},
      {"no end of the head", good.substr(0, good.find("Origin"))},
  };
  for (const auto& [what, head] : cases) EXPECT_FALSE(parse_handshake(head).ok()) << what;
}

// Key and answer are the sample pair from RFC 6455, so the result is compared with a value worked
// out independently.
TEST(WebSocket, AnswersWithTheAcceptKeyOfTheStandard) {
  EXPECT_EQ(handshake_response("dGhlIHNhbXBsZSBub25jZQ=="),
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n");
}

TEST(WebSocket, FrameHeadersCarryTheLengthInTheShortestForm) {
  EXPECT_EQ(frame_header(Opcode::binary, 5), (std::vector<uint8_t>{0x82, 5}));
  EXPECT_EQ(frame_header(Opcode::binary, 125), (std::vector<uint8_t>{0x82, 125}));
  // From 126 on the length no longer fits the second byte: 126 there announces two length bytes
  // and 127 announces eight, high byte first. The first byte, 0x82, is the final-frame bit 0x80
  // plus opcode 2.
  EXPECT_EQ(frame_header(Opcode::binary, 126), (std::vector<uint8_t>{0x82, 126, 0, 126}));
  EXPECT_EQ(frame_header(Opcode::binary, 65535), (std::vector<uint8_t>{0x82, 126, 0xff, 0xff}));
  EXPECT_EQ(frame_header(Opcode::binary, 65536), (std::vector<uint8_t>{0x82, 127, 0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(frame_header(Opcode::close, 2), (std::vector<uint8_t>{0x88, 2}));
}

std::string masked(uint8_t first, std::string_view payload) {
  const char mask[4] = {0x11, 0x22, 0x33, 0x44};
  // The length shares its byte with the mask bit 0x80, so this form holds for payloads up to 125
  // bytes. The longest one used here has 100.
  std::string frame{char(first), char(0x80 | payload.size()), mask[0], mask[1], mask[2], mask[3]};
  for (std::size_t i = 0; i < payload.size(); ++i) frame += char(payload[i] ^ mask[i % 4]);
  return frame;
}

TEST(WebSocket, TakesTheClientsFramesOneByOne) {
  std::string buffer = masked(0x81, "more") + masked(0x89, "hi") + masked(0x88, "\x03\xe8");
  // Five bytes end inside the mask: two of header and three of the four mask bytes.
  std::string partial = buffer.substr(0, 5);
  auto none = take_client_frame(partial, 1024);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value()) << "an incomplete frame waits";
  const std::pair<Opcode, std::string> expected[] = {
      {Opcode::text, "more"}, {Opcode::ping, "hi"}, {Opcode::close, "\x03\xe8"}};
  for (const auto& [opcode, payload] : expected) {
    // Taking a frame also removes it from the front of the buffer, so the next call finds the
    // following one and the buffer ends up empty.
    auto frame = take_client_frame(buffer, 1024);
    ASSERT_TRUE(frame.ok() && frame->has_value());
    EXPECT_EQ((*frame)->opcode, opcode);
    EXPECT_EQ((*frame)->payload, payload);
  }
  EXPECT_TRUE(buffer.empty());
}

TEST(WebSocket, RefusesClientFramesThatBreakTheProtocol) {
  std::string unmasked = "\x81\x01n";
  // 0xc1 sets a reserved bit, 0x83 uses an unassigned opcode, and 0x09 is a ping without the
  // final-frame bit, though control frames may not be split.
  std::string reserved = masked(0xc1, "n");
  std::string unknown = masked(0x83, "n");
  std::string fragmented_ping = masked(0x09, "n");
  std::string large = masked(0x82, std::string(100, 'x'));
  for (std::string* frame : {&unmasked, &reserved, &unknown, &fragmented_ping})
    EXPECT_FALSE(take_client_frame(*frame, 1024).ok());
  // The 100 bytes would fit the limit of 1024 used above, so it is the limit of 64 that refuses
  // them.
  EXPECT_FALSE(take_client_frame(large, 64).ok()) << "over the size the server takes";
}

}  // namespace
}  // namespace talvane::screen_capture
