/*
 * Answers four commands from pages: listen and unlisten change the listener table under the
 * calling window's label, emit and emit_to hand an event to the App. A bad argument comes back as
 * an error reply, and an unknown command yields no reply at all.
 */
#include "framework/core/event_plugin.h"

#include "framework/core/app.h"
#include "framework/core/args.h"

namespace talvane::framework {

std::optional<Reply> EventPlugin::invoke(App& app, const Invocation& call, const std::string& command) {
  if (command == "listen") {
    auto event = string_arg(call, "event");
    if (!event) return Reply(Error{event.error()});
    // One counter serves all windows, so an id is not handed out twice.
    const long id = next_listener_++;
    listeners_.add(call.window_label, *event, id);
    return Reply(nlohmann::json(id));
  }
  if (command == "unlisten") {
    auto event = string_arg(call, "event");
    if (!event) return Reply(Error{event.error()});
    // A missing or non-integer id removes nothing and still answers null; an id held by another
    // window stays.
    if (auto id = call.args.find("eventId"); id != call.args.end() && id->is_number_integer())
      listeners_.remove(call.window_label, id->get<long>());
    return Reply(nlohmann::json(nullptr));
  }
  if (command == "emit" || command == "emit_to") {
    auto event = string_arg(call, "event");
    if (!event) return Reply(Error{event.error()});
    nlohmann::json payload = call.args.value("payload", nlohmann::json(nullptr));
    if (command == "emit") {
      app.emit_all(*event, std::move(payload));
      return Reply(nlohmann::json(nullptr));
    }
    auto target = string_arg(call, "target");
    if (!target) return Reply(Error{target.error()});
    if (auto status = app.emit_to(*target, *event, std::move(payload)); !status) return Reply(Error{status.error()});
    return Reply(nlohmann::json(nullptr));
  }
  return std::nullopt;
}

}  // namespace talvane::framework
