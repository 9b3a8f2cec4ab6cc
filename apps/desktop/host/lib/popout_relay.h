#pragma once
#include <array>
#include <string>
#include <string_view>

#include "framework/core/app.h"

namespace talvane {

// The events a pop-out panel may send to the main window.
// The notes window's acknowledgement of an applied insert is the seventh.
inline constexpr std::array<std::string_view, 7> POPOUT_ALLOWED_EVENTS = {
    "qv:seek-request",     "qv:add-bookmark",         "qv:bookmark-remove",  "qv:bookmark-colour",
    "qv:popout-lifecycle", "qv:add-to-notes-request", "qv:notes-insert-ack",
};

struct PopoutEmitArgs {
  std::string event;
  nlohmann::json payload;
};

// A pop-out cannot emit events itself: this checks the caller, the event and
// the payload, stamps the verified sender as `sourceLabel`, and delivers to `main` only.
Status popout_emit(framework::App& app, const std::string& caller_label, PopoutEmitArgs args);

}  // namespace talvane
