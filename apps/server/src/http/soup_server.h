#pragma once
#include <functional>
#include <memory>

#include "http/request.h"
#include "http/response.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GThreadPool GThreadPool;
typedef struct _GMainContext GMainContext;

namespace talvane::http {

// libsoup's server on the calling thread's GLib main context, bound to
// 127.0.0.1 only. Every request is handed whole to one function.
class SoupHttpServer {
 public:
  using Dispatch = std::function<Response(Request&)>;

  explicit SoupHttpServer(Dispatch dispatch);
  SoupHttpServer(const SoupHttpServer&) = delete;
  SoupHttpServer& operator=(const SoupHttpServer&) = delete;
  ~SoupHttpServer();

  // Starts listening; port 0 picks a free one. Returns the bound port.
  int listen(int port);

 private:
  struct Unref {
    void operator()(SoupServer* server) const;
  };
  // Pauses the message, runs the work on a worker, answers on the main loop.
  void answer_later(SoupServerMessage* msg, std::shared_ptr<Deferred> deferred);

  Dispatch dispatch_;
  std::unique_ptr<SoupServer, Unref> server_;
  GMainContext* context_ = nullptr;
  GThreadPool* workers_ = nullptr;
};

}  // namespace talvane::http
