#pragma once
// Record streams held open on one source until the sound server takes no more, so that the
// next stream anyone opens there fails as on a real machine at its limit.
#include <memory>
#include <string>
#include <vector>

#include "screen_capture/system_audio/pulse_connection.h"
#include "screen_capture/system_audio/pulse_handles.h"

namespace talvane::screen_capture::testing {

class SourceFiller {
 public:
  explicit SourceFiller(const std::string& source);
  ~SourceFiller();
  SourceFiller(const SourceFiller&) = delete;
  SourceFiller& operator=(const SourceFiller&) = delete;

  size_t held() const { return streams_.size(); }
  // Why the server took no more (empty when it never refused one).
  const std::string& refusal() const { return refusal_; }

 private:
  std::unique_ptr<PulseConnection> connection_;
  std::vector<StreamHandle> streams_;
  std::string refusal_;
};

}  // namespace talvane::screen_capture::testing
