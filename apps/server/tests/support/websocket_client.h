#pragma once
#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

typedef struct _GMainContext GMainContext;
typedef struct _SoupSession SoupSession;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;

namespace talvane::test {

// A libsoup WebSocket client on a private main context, for tests: every
// wait runs the context until its condition holds (or a generous deadline
// passes, which fails the wait rather than the machine).
class WebSocketClient {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kDeadline{120};

  WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;
  ~WebSocketClient();

  // Opens the socket; false with `error` filled when the upgrade fails.
  bool connect(const std::string& url, const std::string& origin);
  const std::string& error() const { return error_; }
  // The HTTP status of the refused upgrade (0 when it got that far).
  unsigned status() const { return status_; }

  void send_text(const std::string& text);
  void send_binary(const std::string& bytes);
  void close(unsigned short code, const std::string& reason);

  // The next text frame as JSON (null for text that is not JSON), or nullopt
  // once the socket is closed and nothing is left.
  std::optional<nlohmann::json> next_message();
  // The next binary frame, or nullopt once the socket is closed and none is left.
  std::optional<std::string> next_binary();
  // Handles what has arrived, without waiting.
  void pump();
  bool has_message() const { return !inbox_.empty(); }
  bool has_binary() const { return !binary_inbox_.empty(); }
  // Waits for the close; the peer's code and reason.
  void wait_closed();
  bool closed() const { return closed_; }
  unsigned short close_code() const { return close_code_; }
  const std::string& close_reason() const { return close_reason_; }

 private:
  template <typename Done>
  bool run_until(Done done);

  GMainContext* context_;
  SoupSession* session_;
  SoupWebsocketConnection* connection_ = nullptr;
  std::deque<std::string> inbox_;
  std::deque<std::string> binary_inbox_;
  bool closed_ = false;
  unsigned short close_code_ = 0;
  std::string close_reason_;
  std::string error_;
  unsigned status_ = 0;
};

}  // namespace talvane::test
