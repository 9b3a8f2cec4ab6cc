/*
 * Lets a test run JavaScript in the host's windows over a Unix socket. A connection carries one
 * JSON line naming a window and a script body, and gets one JSON line back before it is closed.
 * run_request starts the script and returns, and WebKit calls script_done when the result is
 * there. A reference to the connection travels along, and send_and_close gives it up, so each path
 * after it is taken must end there exactly once.
 */
#include "framework/gtk/automation.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>

#include <nlohmann/json.hpp>

#include "framework/core/callback_guard.h"
#include "framework/core/json_text.h"
#include "framework/core/test_hooks.h"
#include "framework/gtk/runtime.h"

namespace talvane::gtk {

// The runtime is borrowed and must outlive this object; the service is an owned reference, and the
// path is kept to remove the socket file at the end.
struct Automation::Impl {
  Runtime* runtime = nullptr;
  GSocketService* service = nullptr;
  std::string path;
};

namespace {

// Consumes the caller's reference, so the connection must not be used afterwards. Write errors are
// ignored, since the peer may already have gone.
void send_and_close(GSocketConnection* connection, const nlohmann::json& answer) {
  std::string text = framework::json_text(answer) + "\n";
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  g_output_stream_write_all(out, text.data(), text.size(), nullptr, nullptr, nullptr);
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  g_object_unref(connection);
}

void answer_script(GObject* source, GAsyncResult* result, GSocketConnection* connection) {
  GError* err = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &err);
  if (!value) {
    send_and_close(connection, {{"ok", false}, {"error", err ? err->message : "unknown error"}});
    g_clear_error(&err);
    return;
  }
  nlohmann::json v = nullptr;
  // A script that returns nothing yields undefined, and v then stays null in the answer.
  if (!jsc_value_is_undefined(value)) {
    char* text = jsc_value_to_json(value, 0);
    if (text) v = nlohmann::json::parse(text, nullptr, false);
    g_free(text);
  }
  g_object_unref(value);
  send_and_close(connection, {{"ok", true}, {"value", v}});
}

// The guard is here because GLib is C code, and an exception must not unwind through its frames.
void script_done(GObject* source, GAsyncResult* result, gpointer data) {
  guarded("automation answer", [&] { answer_script(source, result, static_cast<GSocketConnection*>(data)); });
}

void run_request(Automation::Impl& impl, GSocketConnection* connection) {
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
  GDataInputStream* lines = g_data_input_stream_new(in);
  char* line = g_data_input_stream_read_line_utf8(lines, nullptr, nullptr, nullptr);
  g_object_unref(lines);
  // A peer that closes without sending gives a null line. Parsing empty text with exceptions off
  // yields a discarded value, which fails the object check below and is answered as malformed.
  auto request = nlohmann::json::parse(line ? line : "", nullptr, false);
  g_free(line);
  // The service keeps the connection only while the signal is handled, but the script ends later.
  // Taken before the checks, because their error replies consume a reference too.
  g_object_ref(connection);
  if (!request.is_object() || !request.contains("window") || !request["window"].is_string() ||
      !request.contains("body") || !request["body"].is_string())
    return send_and_close(connection, {{"ok", false}, {"error", "malformed request"}});
  // The cast gives null both for an unknown label and for a window of another kind, so one check
  // covers both.
  auto* window = dynamic_cast<WebviewWindow*>(impl.runtime->get_webview_window(request["window"].get<std::string>()));
  if (!window) return send_and_close(connection, {{"ok", false}, {"error", "no such window"}});
  std::string body = request["body"].get<std::string>();
  // The text runs as the body of an async function, so it hands back its value with return and may
  // use await. The -1 means the text ends at its null character.
  webkit_web_view_call_async_javascript_function(window->web_view(), body.c_str(), -1, nullptr, nullptr, nullptr,
                                                 nullptr, script_done, connection);
}

gboolean incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  guarded("automation request", [&] { run_request(*static_cast<Automation::Impl*>(data), connection); });
  return TRUE;
}

}  // namespace

std::unique_ptr<Automation> Automation::start(Runtime& runtime) {
  const char* path = test_hooks::automation_socket();
  if (!path) return nullptr;
  std::unique_ptr<Automation> automation(new Automation());
  automation->impl_ = std::make_unique<Impl>();
  auto& impl = *automation->impl_;
  impl.runtime = &runtime;
  impl.path = path;
  // A socket file left by an earlier run would make binding to the same path fail.
  g_unlink(path);
  impl.service = g_socket_service_new();
  GSocketAddress* address = g_unix_socket_address_new(path);
  g_socket_listener_add_address(G_SOCKET_LISTENER(impl.service), address, G_SOCKET_TYPE_STREAM,
                                G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr);
  g_object_unref(address);
  // The handler keeps this raw pointer, which stays valid because Impl lives on the heap and does
  // not move when the Automation pointer is returned.
  g_signal_connect(impl.service, "incoming", G_CALLBACK(incoming), &impl);
  g_socket_service_start(impl.service);
  return automation;
}

Automation::~Automation() {
  if (impl_ && impl_->service) {
    // No new connections are taken from here on, before the Impl that the handler points to is
    // destroyed.
    g_socket_service_stop(impl_->service);
    g_socket_listener_close(G_SOCKET_LISTENER(impl_->service));
    g_object_unref(impl_->service);
    g_unlink(impl_->path.c_str());
  }
}

}  // namespace talvane::gtk
