#pragma once
#include <atomic>

#include "agent/conversation_server.h"
#include "app_context.h"
#include "auth/sign_in_limiter.h"
#include "http/cors.h"
#include "http/router.h"
#include "http/service.h"
#include "podiums/podium_service.h"
#include "speech/speech_services.h"
#include "testing/test_routes.h"

namespace talvane {

// The API: opens the database, applies migrations and registers the routes.
// The HTTP server asks it, on the main loop, how to take each request once
// its headers are in (Host, Origin, content type, body limit), and then, on a
// worker thread, for the answer.
class App : public http::Service {
 public:
  explicit App(Options options);
  ~App() override;

  // The port the server listens on: requests must name it in their Host.
  void listening_on(int port) { port_ = port; }

  http::Admission admit(http::Request& head) override;
  http::Response handle(http::Request& request) override;
  http::Response refuse(const http::Request& request, int status, const std::string& message,
                        const std::string& code) override;
  // Handlers that take over the connection (live captions, the study agent, podium previews).
  void attach(SoupServer* server) {
    speech_.attach(server);
    agent_.attach(server);
    podiums_.attach(server);
  }

 private:
  http::Response route(http::Request& request);
  // Headers, the log line: the same for answers made now or later.
  // `label` names answers given without a route ("(preflight)").
  void complete(const http::Request& request, http::Response& response, const char* label = nullptr);
  // Wraps a deferred answer so it gets the same error handling and completion.
  void finish_later(const http::Request& request, http::Response& response);
  void purge();

  Options options_;
  db::Database db_;
  auth::PasswordHasher passwords_;
  uploads::UploadEvents upload_events_;
  auth::SignInLimiter sign_in_limiter_;
  RightsWithdrawn rights_withdrawn_;
  http::Router router_;
  AppContext ctx_;
  http::CorsPolicy cors_;
  testing::TestState test_state_;
  std::atomic<int> port_{0};
  unsigned purge_source_ = 0;
  speech::SpeechServices speech_;
  agent::ConversationServer agent_;  // after speech_: it listens with its decoders
  // Stopped before the speech services: nothing of a podium announces an
  // upload to a transcription service that has gone.
  podiums::PodiumService podiums_;
};

}  // namespace talvane
