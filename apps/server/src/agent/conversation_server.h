#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app_context.h"
#include "http/worker_pool.h"
#include "speech/recogniser.h"
#include "speech/stream_worker.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _SoupWebsocketConnection SoupWebsocketConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

namespace talvane::agent {

// Conversations with the study agent over WebSocket at /v1/agent/conversation
// (protocol in apps/server/README.md). The upgrade is refused unless it
// comes from an allowed origin. Everything slow runs off the main loop: the
// token check and reading the session on the agent's threads, one job of a
// conversation after another; recognition on a thread per listening
// conversation; answers and their speech on the agent's threads. Frames go
// out from the main loop, in the order they were made. A conversation ends
// once its user may no longer read its session: that is asked with every
// question, and of every conversation whenever rights are taken away.
class ConversationServer {
 public:
  static constexpr const char* kPath = "/v1/agent/conversation";

  ConversationServer(AppContext& ctx, speech::RecogniserPool& recognisers);
  ConversationServer(const ConversationServer&) = delete;
  ConversationServer& operator=(const ConversationServer&) = delete;
  ~ConversationServer();

  // Registers the path on the server; call once, on the main loop's thread.
  void attach(SoupServer* server);

  struct Core;
  struct Conversation;
  struct Opening;

 private:
  static void open_socket(SoupServerMessage* msg, SoupWebsocketConnection* connection, void* self);
  void start(SoupServerMessage* msg, SoupWebsocketConnection* connection);
  void open(const std::shared_ptr<Core>& core);  // on the agent's threads
  void begin(Conversation& conversation, const Opening& opening);
  void take_frame(Conversation& conversation, std::string_view text);
  void take_audio(Conversation& conversation, std::vector<int16_t> samples);
  void ask(Conversation& conversation, std::string text);
  void answer(const std::shared_ptr<Core>& core, uint64_t answer_id,
              const std::string& text);  // on the agent's threads
  void finish_answer(Conversation& conversation, uint64_t answer_id);
  void stop_speaking(Conversation& conversation);
  void tick(Conversation& conversation);
  // Someone's rights were taken away: each conversation asks again whether
  // its user may still read its session. From any thread.
  void rights_withdrawn();
  void recheck_readers();
  void recheck_reader(const std::shared_ptr<Core>& core) const;  // on the agent's threads
  void end(Conversation& conversation);
  void reap_listeners();
  size_t live_conversations() const;

  AppContext& ctx_;
  speech::RecogniserPool& recognisers_;
  GMainContext* context_ = nullptr;
  std::map<Conversation*, std::shared_ptr<Conversation>> conversations_;
  std::vector<std::unique_ptr<speech::StreamWorker>> retired_;  // stopped, ending on their own
  std::mutex recheck_mutex_;
  GSource* recheck_ = nullptr;              // recheck_readers(), waiting for the main loop
  std::unique_ptr<http::WorkerPool> pool_;  // stopped first when the server goes
};

}  // namespace talvane::agent
