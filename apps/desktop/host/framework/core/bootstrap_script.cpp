/*
 * Builds the JavaScript that connects a web view to the host by putting a label and a token into a
 * fixed text. In the page, invoke posts token, command and arguments as JSON and parses the reply;
 * listen gets an id from the host through invoke and files the handler under it. The host then
 * calls __deliver, which runs the handlers filed for that event name.
 */
#include "framework/core/bootstrap_script.h"

#include <nlohmann/json.hpp>

namespace talvane::framework {
namespace {

// The name after messageHandlers must match kBridgeHandler, or the script returns without making a
// bridge. A second run in the same page also returns early, as the properties cannot be redefined.
// postMessage, parse and stringify are taken at the start, so the page replacing them later does
// not affect the bridge. deliver walks a copy of the handlers, so one may unlisten while it runs.
// An event that arrives before listen has its id does not reach the new handler.
constexpr const char* kScript = R"JS((() => {
  'use strict';
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.talvane;
  if (!handler || window.__TALVANE_INTERNALS__) return;
  const label = __LABEL__;
  const token = __TOKEN__;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const listeners = new Map();  // event name -> Map(id -> handler)

  const invoke = (command, args) =>
    post(stringify({ token, command: String(command), args: args === undefined ? {} : args })).then(
      (text) => parse(text),
      (e) => { throw typeof e === 'string' ? e : (e && e.message) || String(e) })

  const listen = async (event, fn) => {
    const id = await invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: 0 })
    if (!listeners.has(event)) listeners.set(event, new Map())
    listeners.get(event).set(id, fn)
    return async () => {
      const forEvent = listeners.get(event)
      if (!forEvent || !forEvent.delete(id)) return
      await invoke('plugin:event|unlisten', { event, eventId: id })
    }
  }

  // The host calls this with the event name and its payload as values.
  const deliver = (event, payload) => {
    const forEvent = listeners.get(event)
    if (!forEvent) return
    for (const [id, fn] of [...forEvent]) {
      try { fn({ event, id, payload }) } catch (e) { console.error(e) }
    }
  }

  const bridge = Object.freeze({ label, invoke, listen, __deliver: deliver })
  for (const name of ['__TALVANE_INTERNALS__', '__TALVANE__'])
    Object.defineProperty(window, name, { value: bridge, writable: false, configurable: false, enumerable: false })

  // Pressing on an element marked data-drag-region moves the window, as a
  // native title bar would; controls inside the region keep their clicks.
  window.addEventListener('mousedown', (e) => {
    if (e.button !== 0 || e.detail > 1 || !(e.target instanceof Element)) return
    const region = e.target.closest('[data-drag-region]')
    if (!region || e.target.closest('button, a, input, select, textarea, [role="button"]')) return
    e.preventDefault()
    invoke('plugin:window|start_dragging', { label }).catch(() => {})
  })

  // Links meant for a new window, or opened with Ctrl or Shift, go to the
  // system's handler instead of replacing the app.
  const schemes = ['http:', 'https:', 'mailto:', 'tel:']
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return
    const anchor = e.target instanceof Element ? e.target.closest('a[href]') : null
    if (!anchor) return
    const url = new URL(anchor.href, window.location.href)
    if (!schemes.includes(url.protocol)) return
    if (anchor.target !== '_blank' && !e.ctrlKey && !e.shiftKey) return
    e.preventDefault()
    invoke('plugin:opener|open_url', { url: url.href }).catch((err) => console.error(err))
  })
})();
)JS";

// Changes just the first match, so a placeholder must stand once in the script; a missing one
// makes std::string::replace throw std::out_of_range.
void replace(std::string& text, const std::string& what, const std::string& with) {
  text.replace(text.find(what), what.size(), with);
}

}  // namespace

std::string bootstrap_script(const std::string& label, const std::string& token) {
  std::string script = kScript;
  // dump() adds the quotes and escapes, so a quote inside the label cannot end the JavaScript
  // string.
  replace(script, "__LABEL__", nlohmann::json(label).dump());
  replace(script, "__TOKEN__", nlohmann::json(token).dump());
  return script;
}

}  // namespace talvane::framework
