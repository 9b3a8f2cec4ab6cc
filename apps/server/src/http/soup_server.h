#pragma once
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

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
// 127.0.0.1 only. A loop reads requests and writes answers; everything
// between (the database, making the answer's text) runs on a small pool of
// worker threads while the request waits paused, and slow work on threads of
// its own lane (response.h). The main loop accepts every connection and
// keeps those that open WebSockets; plain requests are read and answered on
// loops of their own threads, one libsoup server each, since one loop's
// sends alone take a core under a crowd.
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
    // Loops for plain requests besides the main one; at least one.
    size_t request_loops = 1;
    // Far more than the cores: a write holds its worker until its batch is
    // on the disk, and a crowd keeps dozens of writes waiting at once; with
    // fewer workers, reads would wait behind them.
    size_t workers = 64;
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
  // same Host and Origin checks first), on the main loop.
  SoupServer* native() const;

  struct Pending;
  struct Loop;

 private:
  // Makes the loop's server, on the loop's own thread.
  void serve(Loop& loop);
  void start_request_loop(Loop& loop);
  void place(GSocketConnection* connection, bool plain);
  void on_headers(Loop& loop, SoupServerMessage* msg, void* query);
  void on_chunk(Loop& loop, SoupServerMessage* msg, const char* data, size_t size);
  void on_request(Loop& loop, SoupServerMessage* msg);
  // Answers now on a connection whose body is still coming, and closes it.
  void cut_short(Loop& loop, SoupServerMessage* msg, int status, const std::string& message, const std::string& code);
  void run(const std::shared_ptr<Pending>& pending);
  void deliver(const std::shared_ptr<Pending>& pending, Response response);
  WorkerPool& lane(SlowLane lane);

  Service& service_;
  Settings settings_;
  // Declared before the workers, so they outlive them: an answer ending
  // meanwhile still finds its loop's queue.
  std::unique_ptr<Loop> main_;
  std::vector<std::unique_ptr<Loop>> request_loops_;
  size_t next_loop_ = 0;

  WorkerPool workers_;
  // Declared after the workers, so they stop first: slow work that ends
  // meanwhile still finds the workers to hand its answer to.
  WorkerPool general_;
  WorkerPool password_hashing_;
  WorkerPool speech_;
};

}  // namespace talvane::http
