#pragma once
#include <chrono>
#include <memory>

#include "http/connections.h"
#include "http/request.h"
#include "http/response.h"
#include "http/service.h"
#include "http/worker_pool.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GMainContext GMainContext;

namespace talvane::http {

// libsoup's server on the calling thread's GLib main loop, bound to
// 127.0.0.1 only. The loop reads requests and writes answers; everything
// between (the database, making the answer's text) runs on a small pool of
// worker threads while the request waits paused, and slow work on threads of
// its own lane (response.h).
class SoupHttpServer {
 public:
  // The threads of one lane of slow work, and how many jobs may wait for them
  // (beyond that, 429): `waiting`, or with `bound` what they end in time;
  // threads that `yield` give way to the request workers and the loop.
  struct Lane {
    size_t threads = 2;
    size_t waiting = 2;
    std::optional<WorkerPool::TimeBound> bound;
    bool yield = false;
  };
  struct Settings {
    std::chrono::milliseconds idle_timeout{60000};
    // More than the cores: a write holds its worker until its batch is on
    // the disk, and the writes let in at once are what one flush can take.
    size_t workers = 16;
    size_t waiting_requests = 256;  // beyond this, 503
    Lane general;
    Lane password_hashing;
    Lane speech{2, 16, std::nullopt, false};
  };

  SoupHttpServer(Service& service, Settings settings);
  SoupHttpServer(const SoupHttpServer&) = delete;
  SoupHttpServer& operator=(const SoupHttpServer&) = delete;
  ~SoupHttpServer();

  // Starts listening; port 0 picks a free one. Returns the bound port.
  int listen(int port);
  // For handlers beyond plain requests (WebSocket upgrades, which pass the
  // same Host and Origin checks first).
  SoupServer* native() const { return server_.get(); }

  struct Pending;

 private:
  struct Unref {
    void operator()(SoupServer* server) const;
  };
  struct ContextUnref {
    void operator()(GMainContext* context) const;
  };
  void on_headers(SoupServerMessage* msg, void* query);
  void on_chunk(SoupServerMessage* msg, const char* data, size_t size);
  void on_request(SoupServerMessage* msg);
  // Answers now on a connection whose body is still coming, and closes it.
  void cut_short(SoupServerMessage* msg, int status, const std::string& message, const std::string& code);
  void run(const std::shared_ptr<Pending>& pending);
  void deliver(const std::shared_ptr<Pending>& pending, Response response);

  Service& service_;
  Settings settings_;
  std::unique_ptr<SoupServer, Unref> server_;
  std::unique_ptr<GMainContext, ContextUnref> context_;
  std::unique_ptr<Connections> connections_;
  WorkerPool& lane(SlowLane lane);

  WorkerPool workers_;
  // Declared after the workers, so they stop first: slow work that ends
  // meanwhile still finds the workers to hand its answer to.
  WorkerPool general_;
  WorkerPool password_hashing_;
  WorkerPool speech_;
};

}  // namespace talvane::http
