#pragma once
#include "framework/core/plugin.h"

namespace talvane::framework {

// Ending and restarting the program.
class ProcessPlugin final : public Plugin {
 public:
  std::string name() const override { return "process"; }
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

  // Ends the event loop and starts the program again afterwards, with the same arguments.
  static void restart(App& app);
};

}  // namespace talvane::framework
