/*
 * Cuts a stream of mono samples into 960-sample frames, encodes each with libopus and queues the
 * packets until they are taken. Samples short of a frame wait in pending_ for the next append, or
 * for finish, which pads them with silence. A failed encode sets failure_, after which append and
 * finish refuse further work; packets already made can still be taken.
 */
#include "screen_capture/microphone/opus_packetizer.h"

#include <opus.h>

#include <algorithm>

namespace talvane::screen_capture {

namespace {

// Opus never makes a packet longer than this for one 20 ms frame.
constexpr size_t max_packet_bytes = 1275;

// Low byte first: 312 is 0x0138 and becomes 38 01.
void put_le16(std::string& out, uint16_t value) {
  out.push_back(char(value & 0xff));
  out.push_back(char(value >> 8));
}

void put_le32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(char((value >> shift) & 0xff));
}

}  // namespace

void OpusPacketizer::EncoderFree::operator()(OpusEncoder* encoder) const { opus_encoder_destroy(encoder); }

Result<OpusPacketizer> OpusPacketizer::create(int bits_per_second) {
  int status = OPUS_OK;
  std::unique_ptr<OpusEncoder, EncoderFree> encoder(
      opus_encoder_create(int(sample_rate), 1, OPUS_APPLICATION_AUDIO, &status));
  if (status != OPUS_OK || !encoder) return error(std::string("cannot make an Opus encoder: ") + opus_strerror(status));
  if (opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(bits_per_second)) != OPUS_OK)
    return error("the Opus encoder refuses " + std::to_string(bits_per_second) + " bit/s");
  // The encoder's delay in samples, written into the header so that a player skips it at the
  // start.
  opus_int32 lookahead = 0;
  if (opus_encoder_ctl(encoder.get(), OPUS_GET_LOOKAHEAD(&lookahead)) != OPUS_OK)
    return error("the Opus encoder gives no look-ahead");
  return OpusPacketizer(std::move(encoder), lookahead);
}

OpusPacketizer::OpusPacketizer(std::unique_ptr<OpusEncoder, EncoderFree> encoder, int lookahead)
    : encoder_(std::move(encoder)), lookahead_(lookahead) {
  pending_.reserve(frame_samples);
}

// Reads exactly frame_samples floats, so the caller must have that many at the pointer. The packet
// starts at full size as the output buffer and is cut to the encoded length; only success queues
// and counts it.
bool OpusPacketizer::encode_frame(const float* frame) {
  std::string packet(max_packet_bytes, '\0');
  const opus_int32 length =
      opus_encode_float(encoder_.get(), frame, int(frame_samples), reinterpret_cast<unsigned char*>(packet.data()),
                        opus_int32(packet.size()));
  if (length < 0) {
    failure_ = std::string("Opus encoding failed: ") + opus_strerror(length);
    return false;
  }
  packet.resize(size_t(length));
  packets_.push_back(std::move(packet));
  ++made_;
  return true;
}

bool OpusPacketizer::append(std::span<const float> samples) {
  if (!failure_.empty()) return false;
  // Whole frames straight from the input; only a frame cut by the fragment's edge is copied.
  while (!samples.empty()) {
    // The direct path needs pending_ to be empty, or older samples would be encoded after newer
    // ones.
    if (pending_.empty() && samples.size() >= frame_samples) {
      if (!encode_frame(samples.data())) return false;
      samples = samples.subspan(frame_samples);
      continue;
    }
    // With 700 samples pending and 1000 arriving, 260 complete the frame, and the other 740 wait
    // in pending_.
    const size_t count = std::min(samples.size(), frame_samples - pending_.size());
    pending_.insert(pending_.end(), samples.begin(), samples.begin() + std::ptrdiff_t(count));
    samples = samples.subspan(count);
    if (pending_.size() == frame_samples) {
      if (!encode_frame(pending_.data())) return false;
      pending_.clear();
    }
  }
  return true;
}

bool OpusPacketizer::finish() {
  if (!failure_.empty()) return false;
  // Nothing left over means no extra packet of pure silence.
  if (pending_.empty()) return true;
  pending_.resize(frame_samples, 0.0f);
  const bool encoded = encode_frame(pending_.data());
  pending_.clear();
  return encoded;
}

std::vector<std::string> OpusPacketizer::take() {
  std::vector<std::string> taken;
  // Empties the queue but leaves made_ alone, so packet numbering continues across calls.
  taken.swap(packets_);
  return taken;
}

// Gives 19 bytes: 8 of magic, then 1 + 1 + 2 + 4 + 2 + 1, with the numbers little-endian as the
// format requires.
std::string OpusPacketizer::header() const {
  std::string head = "OpusHead";
  head.push_back(1);  // version
  head.push_back(1);  // channels
  put_le16(head, uint16_t(lookahead_));
  put_le32(head, sample_rate);
  put_le16(head, 0);  // output gain
  head.push_back(0);  // channel mapping family: mono or stereo, no table
  return head;
}

}  // namespace talvane::screen_capture
