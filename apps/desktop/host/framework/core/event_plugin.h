#pragma once
#include "framework/core/event_listeners.h"
#include "framework/core/plugin.h"

namespace talvane::framework {

// Raised in a window whose close was asked for while its page listens for it; the page
// then destroys its window itself, once it has done what it must before it goes.
inline constexpr const char* kCloseRequestedEvent = "window-close-requested";

// Events between pages and the host: listen and unlisten register interest
// (the page keeps its handlers), emit goes to every window, emit_to to one label.
class EventPlugin final : public Plugin {
 public:
  std::string name() const override { return "event"; }
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;
  EventListeners& listeners() { return listeners_; }

 private:
  long next_listener_ = 1;
  EventListeners listeners_;
};

}  // namespace talvane::framework
