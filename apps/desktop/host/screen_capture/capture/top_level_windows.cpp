/*
 * Finds the windows a user could record and reads their title, size and minimised state. The list
 * comes from the window manager's client list, or from the root's children when that property does
 * not exist, and keeps viewable windows alone. Each query runs under its own error trap, so a
 * window that disappears between two requests costs that window or that answer. Throughout, an
 * empty optional means the read failed, which callers keep apart from a property that is simply
 * absent.
 */
#include "screen_capture/capture/top_level_windows.h"

#include <algorithm>
#include <climits>

#include "screen_capture/capture/x11_handles.h"
#include "screen_capture/capture/x_error_trap.h"

namespace talvane::screen_capture {

namespace {

struct Property {
  Atom type = None;  // None: the window has no such property
  int format = 0;
  unsigned long count = 0;
  XFreePtr<unsigned char> data;
};

// Nothing when the read itself fails (for example the window is gone).
std::optional<Property> read_property(Display* display, Window window, Atom name) {
  // The trap turns an X error such as a bad window into a failed read.
  XErrorTrap trap(display);
  Property property;
  int format = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so LONG_MAX / 4 asks for the whole property in one call while
  // its size in bytes still fits a long.
  const int status = XGetWindowProperty(display, window, name, 0, LONG_MAX / 4, False, AnyPropertyType, &property.type,
                                        &format, &property.count, &bytes_after, &data);
  // Owned before the checks below, so a failed read frees whatever was allocated.
  property.data.reset(data);
  property.format = format;
  if (trap.take_error() || status != Success) return std::nullopt;
  return property;
}

// Format-32 items arrive as longs, whatever the width of a long.
std::vector<unsigned long> items_32(const Property& property) {
  // The caller must have checked for format 32: with 8 or 16 the count would step past the end of
  // the data.
  const auto* items = reinterpret_cast<const unsigned long*>(property.data.get());
  return {items, items + property.count};
}

std::optional<XWindowAttributes> read_attributes(Display* display, Window window) {
  XErrorTrap trap(display);
  XWindowAttributes attributes{};
  const int status = XGetWindowAttributes(display, window, &attributes);
  if (trap.take_error() || status == 0) return std::nullopt;
  return attributes;
}

bool viewable(Display* display, Window window) {
  const auto attributes = read_attributes(display, window);
  return attributes && attributes->map_state == IsViewable;
}

// The override_redirect test drops menus and tooltips, which bypass the window manager.
Result<std::vector<Window>> mapped_root_children(Display* display) {
  XErrorTrap trap(display);
  Window root_return = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  const int status = XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count);
  // Taken over before either error return, so the child list is freed on each path.
  XFreePtr<Window> owned(children);
  if (auto failure = trap.take_error()) return error(*failure);
  if (status == 0) return error("cannot read the root window's children");

  std::vector<Window> windows;
  for (unsigned i = 0; i < count; ++i) {
    // This opens a nested trap, which takes the error of a child that has just gone; the child is
    // skipped and the listing goes on.
    const auto attributes = read_attributes(display, children[i]);
    // Menus, tooltips and input-only windows are not windows a user would record.
    if (attributes && attributes->map_state == IsViewable && !attributes->override_redirect &&
        attributes->c_class == InputOutput) {
      windows.push_back(children[i]);
    }
  }
  return windows;
}

// Three answers: true, false, or nothing when a property could not be read. A missing property is
// no failure and counts as not minimised.
std::optional<bool> read_minimised(Display* display, Window window) {
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  const auto state = read_property(display, window, wm_state);
  if (!state) return std::nullopt;
  // WM_STATE uses its own name as its type, and its first item is the state.
  if (state->type == wm_state && state->format == 32 && state->count >= 1 && items_32(*state)[0] == IconicState) {
    return true;
  }
  const auto net_state = read_property(display, window, XInternAtom(display, "_NET_WM_STATE", False));
  if (!net_state) return std::nullopt;
  if (net_state->type == XA_ATOM && net_state->format == 32) {
    const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    const auto atoms = items_32(*net_state);
    if (std::find(atoms.begin(), atoms.end(), hidden) != atoms.end()) return true;
  }
  return false;
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME, converted to UTF-8. A window with
// neither gives an empty string, not a failure.
std::optional<std::string> read_title(Display* display, Window window) {
  const auto net_name = read_property(display, window, XInternAtom(display, "_NET_WM_NAME", False));
  if (!net_name) return std::nullopt;
  if (net_name->type == XInternAtom(display, "UTF8_STRING", False) && net_name->format == 8) {
    return std::string(reinterpret_cast<const char*>(net_name->data.get()), net_name->count);
  }

  XErrorTrap trap(display);
  XTextProperty text{};
  const int status = XGetWMName(display, window, &text);
  XFreePtr<unsigned char> owned(text.value);
  if (trap.take_error()) return std::nullopt;
  if (status == 0 || !text.value) return std::string();
  char** list = nullptr;
  int count = 0;
  // Negative results are errors; a positive one counts characters that could not be converted, and
  // the text is still used.
  if (Xutf8TextPropertyToTextList(display, &text, &list, &count) < Success) return std::nullopt;
  TextListHandle owned_list(list);
  std::string title;
  for (int i = 0; i < count; ++i) title += list[i];
  return title;
}

}  // namespace

Result<std::vector<Window>> list_top_level_windows(Display* display) {
  const auto clients =
      read_property(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False));
  if (!clients) return error("cannot read the window manager's client list");
  // Type None means the read worked but the root has no such property, unlike the failed read
  // above.
  if (clients->type == None) return mapped_root_children(display);
  if (clients->type != XA_WINDOW || clients->format != 32) {
    return error("the window manager's client list is malformed");
  }
  std::vector<Window> windows;
  for (unsigned long window : items_32(*clients)) {
    if (viewable(display, window)) windows.push_back(window);
  }
  return windows;
}

// All or nothing: one failed read discards the facts already gathered, so a window closing midway
// never yields a half-filled result.
std::optional<WindowFacts> read_window_facts(Display* display, Window window) {
  const auto attributes = read_attributes(display, window);
  if (!attributes) return std::nullopt;
  const auto minimised = read_minimised(display, window);
  if (!minimised) return std::nullopt;
  const auto title = read_title(display, window);
  if (!title) return std::nullopt;
  // Clamped before the cast, since -1 would turn into 4294967295.
  return WindowFacts{*minimised, uint32_t(std::max(0, attributes->width)), uint32_t(std::max(0, attributes->height)),
                     *title};
}

}  // namespace talvane::screen_capture
