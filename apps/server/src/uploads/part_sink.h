#pragma once
#include <cstdint>
#include <string>

#include "http/body_sink.h"

namespace talvane::uploads {

// A part as kept in storage: its size and the hex MD5 of its bytes (the ETag).
struct StoredPart {
  int64_t size = 0;
  std::string md5;
};

// Where the bytes of one part go as they arrive, so that a part is never
// held whole in memory. Nothing is kept unless finish() is reached.
class PartSink : public http::BodySink {
 public:
  virtual int64_t written() const = 0;
  // Makes the part durable and visible under its number.
  virtual StoredPart finish() = 0;
};

}  // namespace talvane::uploads
