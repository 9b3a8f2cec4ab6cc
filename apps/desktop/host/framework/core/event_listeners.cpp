/*
 * Keeps listener ids per window label and drops a window's entry along with its last listener.
 */
#include "framework/core/event_listeners.h"

namespace talvane::framework {

// An id added again under the same label takes the new event name.
void EventListeners::add(const std::string& label, const std::string& event, long id) { by_window_[label][id] = event; }

void EventListeners::remove(const std::string& label, long id) {
  auto it = by_window_.find(label);
  if (it == by_window_.end()) return;
  it->second.erase(id);
  if (it->second.empty()) by_window_.erase(it);
}

void EventListeners::forget(const std::string& label) {
  if (auto it = by_window_.find(label); it != by_window_.end()) by_window_.erase(it);
}

bool EventListeners::has(std::string_view label, std::string_view event) const {
  auto it = by_window_.find(label);
  if (it == by_window_.end()) return false;
  // Two ids may hold the same name, so removing one can leave the event still listened for.
  for (const auto& [id, name] : it->second)
    if (name == event) return true;
  return false;
}

}  // namespace talvane::framework
