#pragma once
#include "framework/core/plugin.h"

namespace talvane::framework {

// Events between pages and the host: listen and unlisten register interest
// (the page keeps its handlers), emit goes to every window, emit_to to one label.
class EventPlugin final : public Plugin {
 public:
  std::string name() const override { return "event"; }
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

 private:
  long next_listener_ = 1;
};

}  // namespace talvane::framework
