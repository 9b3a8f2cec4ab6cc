/*
 * Forwards one event from a pop-out window to the main window after checking the caller's label,
 * the event name and the payload's shape, in that order. The first failed check returns an error
 * and nothing is sent.
 */
#include "lib/popout_relay.h"

#include <algorithm>

namespace talvane {

Status popout_emit(framework::App& app, const std::string& caller_label, PopoutEmitArgs args) {
  const std::string label = caller_label;
  if (!label.starts_with("panel-"))
    return error("popout_emit rejected: caller '" + label + "' is not a pop-out window");
  if (std::find(POPOUT_ALLOWED_EVENTS.begin(), POPOUT_ALLOWED_EVENTS.end(), args.event) == POPOUT_ALLOWED_EVENTS.end())
    return error("popout_emit rejected: '" + args.event + "' is not an allowed pop-out mutation");
  if (!args.payload.is_object())
    return error("popout_emit rejected: '" + args.event +
                 "' payload must be a JSON object, so the verified sender can be stamped");
  // Replaces a sourceLabel the page may have put in itself, so main reads the caller's label.
  args.payload["sourceLabel"] = label;
  if (auto sent = app.emit_to("main", args.event, std::move(args.payload)); !sent)
    return error("popout_emit: failed to forward '" + args.event + "' to main: " + sent.error());
  return ok();
}

}  // namespace talvane
