/*
 * Runs a WebSocket connection inside a main context that only this object turns, so callbacks fire
 * only while one of its methods is iterating that context. Connecting starts an asynchronous
 * upgrade and waits for its callback, then attaches handlers that sort arriving frames into a text
 * queue and a binary queue and record the close. The waiting methods turn the context until their
 * queue has something or the close is seen. No locks guard this state, so one thread has to use
 * the object, and sending or closing needs a connect that returned true.
 */
#include "support/websocket_client.h"

#include <libsoup/soup.h>

#include <stdexcept>

namespace talvane::test {

WebSocketClient::WebSocketClient() : context_(g_main_context_new()) {
  // The session is created with the private context as the thread's default, so its work lands
  // there and not in a context nobody turns.
  g_main_context_push_thread_default(context_);
  session_ = soup_session_new();
  g_main_context_pop_thread_default(context_);
}

WebSocketClient::~WebSocketClient() {
  if (connection_ != nullptr) {
    // The handlers hold a bare pointer to this object, so they go before the connection is
    // released and can no longer reach it.
    g_signal_handlers_disconnect_by_data(connection_, this);
    g_object_unref(connection_);
  }
  g_object_unref(session_);
  // Releasing the session can leave callbacks queued. They run here, while the context still
  // exists.
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_main_context_unref(context_);
}

template <typename Done>
bool WebSocketClient::run_until(Done done) {
  // The deadline covers the whole wait, not each turn. It is looked at between turns, so a quiet
  // socket can overrun it by about the one second of the tick.
  const auto deadline = Clock::now() + kDeadline;
  // libsoup works in the thread's default context: make it ours meanwhile.
  g_main_context_push_thread_default(context_);
  while (!done()) {
    if (Clock::now() > deadline) {
      g_main_context_pop_thread_default(context_);
      return false;
    }
    // Blocks until something happens on the socket; a timer wakes it now and then to check the deadline.
    GSource* tick = g_timeout_source_new(1000);
    g_source_set_callback(
        tick, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(tick, context_);
    g_main_context_iteration(context_, TRUE);
    // A socket event may end the turn before the tick has fired. Destroying it keeps unused timers
    // from piling up in the context.
    g_source_destroy(tick);
    g_source_unref(tick);
  }
  g_main_context_pop_thread_default(context_);
  return true;
}

bool WebSocketClient::connect(const std::string& url, const std::string& origin) {
  g_main_context_push_thread_default(context_);
  SoupMessage* msg = soup_message_new("GET", url.c_str());
  if (msg == nullptr) {
    g_main_context_pop_thread_default(context_);
    throw std::invalid_argument("not a URL: " + url);
  }
  bool finished = false;
  struct Pending {
    WebSocketClient* self;
    bool* finished;
    SoupMessage* msg;
  } pending{this, &finished, msg};
  // An empty origin is passed as null, which leaves the Origin header out instead of sending an
  // empty one.
  soup_session_websocket_connect_async(
      session_, msg, origin.empty() ? nullptr : origin.c_str(), nullptr, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto& pending = *static_cast<Pending*>(data);
        GError* error = nullptr;
        pending.self->connection_ = soup_session_websocket_connect_finish(SOUP_SESSION(source), result, &error);
        if (error != nullptr) {
          pending.self->error_ = error->message;
          pending.self->status_ = soup_message_get_status(pending.msg);
          g_error_free(error);
        }
        *pending.finished = true;
      },
      &pending);
  g_main_context_pop_thread_default(context_);
  if (!run_until([&] { return finished; })) error_ = "the upgrade did not finish";
  // The callback reads the refused upgrade's status from the message, so this reference is kept
  // until the wait is over.
  g_object_unref(msg);
  if (connection_ == nullptr) return false;

  // The context does not turn between the end of the wait and these lines, so a frame the server
  // sends right after its answer still finds its handler.
  g_signal_connect(connection_, "message",
                   G_CALLBACK(+[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
                     auto* self = static_cast<WebSocketClient*>(data);
                     gsize size = 0;
                     const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
                     auto& inbox = type == SOUP_WEBSOCKET_DATA_TEXT ? self->inbox_ : self->binary_inbox_;
                     // The data pointer of an empty GBytes may be null, and an empty frame still
                     // has to count as one.
                     inbox.emplace_back(bytes != nullptr ? bytes : "", size);
                   }),
                   this);
  g_signal_connect(connection_, "closed", G_CALLBACK(+[](SoupWebsocketConnection* connection, gpointer data) {
                     auto* self = static_cast<WebSocketClient*>(data);
                     self->closed_ = true;
                     self->close_code_ = soup_websocket_connection_get_close_code(connection);
                     const char* reason = soup_websocket_connection_get_close_data(connection);
                     self->close_reason_ = reason != nullptr ? reason : "";
                   }),
                   this);
  return true;
}

// Goes out as a C string and so ends at the first NUL. send_binary passes a length and keeps such
// bytes.
void WebSocketClient::send_text(const std::string& text) {
  soup_websocket_connection_send_text(connection_, text.c_str());
}

void WebSocketClient::send_binary(const std::string& bytes) {
  soup_websocket_connection_send_binary(connection_, bytes.data(), bytes.size());
}

void WebSocketClient::close(unsigned short code, const std::string& reason) {
  soup_websocket_connection_close(connection_, code, reason.c_str());
}

// Frames queued before the close are still handed out one by one; nullopt comes only after them.
// With exceptions off, text that does not parse gives a discarded value and does not throw.
std::optional<nlohmann::json> WebSocketClient::next_message() {
  if (!run_until([&] { return !inbox_.empty() || closed_; })) throw std::runtime_error("no frame arrived in time");
  if (inbox_.empty()) return std::nullopt;
  const std::string text = std::move(inbox_.front());
  inbox_.pop_front();
  return nlohmann::json::parse(text, nullptr, false);
}

std::optional<std::string> WebSocketClient::next_binary() {
  // Text frames that arrive during this wait stay in their own queue for next_message.
  if (!run_until([&] { return !binary_inbox_.empty() || closed_; }))
    throw std::runtime_error("no binary frame arrived in time");
  if (binary_inbox_.empty()) return std::nullopt;
  std::string bytes = std::move(binary_inbox_.front());
  binary_inbox_.pop_front();
  return bytes;
}

void WebSocketClient::pump() {
  g_main_context_push_thread_default(context_);
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_main_context_pop_thread_default(context_);
}

void WebSocketClient::wait_closed() {
  if (!run_until([&] { return closed_; })) throw std::runtime_error("the socket did not close in time");
}

}  // namespace talvane::test
