#pragma once
// A sink that sends every event to one window: the system's audio is for the
// window that records, never for pop-outs that might listen too.
#include <string>

#include "framework/core/app.h"

namespace talvane::screen_capture {

class WindowEvents final : public EventSink {
 public:
  WindowEvents(framework::App& app, std::string label) : app_(app), label_(std::move(label)) {}
  void emit_all(const std::string& event, nlohmann::json payload) override {
    // A window that is closing refuses the event; the capture goes on for the next start.
    (void)app_.emit_to(label_, event, std::move(payload));
  }

 private:
  framework::App& app_;
  std::string label_;
};

}  // namespace talvane::screen_capture
