/*
 * Ends or restarts the program by asking App to exit, so both commands can still send a reply
 * value back.
 */
#include "framework/plugins/process/process_plugin.h"

#include "framework/core/app.h"
#include "framework/core/args.h"
#include "framework/plugins/process/relaunch.h"

namespace talvane::framework {

void ProcessPlugin::restart(App& app) {
  // Must come before the exit: it only stores the arguments and registers a handler that runs once
  // the process ends normally.
  relaunch_at_exit(app.args());
  app.exit(0);
}

std::optional<Reply> ProcessPlugin::invoke(App& app, const Invocation& call, const std::string& command) {
  if (command == "exit") {
    // A missing or null code means 0.
    int code = 0;
    if (call.args.contains("code") && !call.args["code"].is_null()) {
      if (!call.args["code"].is_number_integer())
        return Reply(error(invalid_args(call, "code", "invalid type: expected an integer")));
      code = call.args["code"].get<int>();
    }
    app.exit(code);
    return Reply(nlohmann::ordered_json(nullptr));
  }
  if (command == "restart") {
    restart(app);
    return Reply(nlohmann::ordered_json(nullptr));
  }
  return std::nullopt;
}

}  // namespace talvane::framework
