// talvane-server: the local implementation of the API the front end calls.
#include <glib-unix.h>
#include <glib.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app.h"
#include "auth/passwords.h"
#include "config/options.h"
#include "http/soup_server.h"
#include "util/crypto.h"

namespace {
struct LoopUnref {
  void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};

// What a sign-in may spend waiting for and making its hash: well under a
// second, leaving room for the rest of its answer.
constexpr std::chrono::milliseconds kHashingBudget{400};

gboolean quit_loop(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}
}  // namespace

int main(int argc, char** argv) {
  // glibc hands a thread's freed memory back to the system once 128 KiB lie
  // free at the top of its heap, which under a crowd is after nearly every
  // answer: each time the pages go, every core running the server has its
  // TLB flushed, and the next answer faults them in again. That cost about
  // a third of the server's throughput; a few MiB kept per heap do not.
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
  // Setting that also fixes this one, which glibc would raise as it sees
  // big blocks: answers of up to a MiB (a long sessions list) come from the
  // heap, not from mmap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::cout << talvane::usage_text();
      return 0;
    }
  }
  talvane::Options options;
  try {
    options = talvane::parse_options(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::cerr << "talvane-server: " << error.what() << "\n" << talvane::usage_text();
    return 2;
  }
  try {
    talvane::init_crypto();
    talvane::App app(options);
    talvane::http::SoupHttpServer::Settings settings;
    settings.idle_timeout = std::chrono::seconds(options.idle_timeout_seconds);
    // Half the cores read and answer plain requests, up to four loops; the
    // rest are the workers'.
    settings.request_loops = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    // A sign-in is let in only while the hashing threads can end it, and all
    // let in before it, within the budget, at what hashes take lately (a full
    // lane's worth timed now to start with, as a crowd signing in at once
    // finds them); the rest are told at once to come back (429).
    const size_t hashing_threads = talvane::auth::hashing_threads(options);
    const auto first_cost = talvane::auth::time_hashes(talvane::auth::hash_cost(options), hashing_threads);
    // Hashes give way to other requests: a crowd signing in slows itself
    // (and so is let in fewer at a time), not everyone's lists.
    settings.password_hashing = {hashing_threads, 0, {{kHashingBudget, first_cost}}, true};
    talvane::http::SoupHttpServer server(app, settings);
    app.attach(server.native());
    const int port = server.listen(options.port);
    app.listening_on(port);

    std::unique_ptr<GMainLoop, LoopUnref> loop(g_main_loop_new(nullptr, FALSE));
    g_unix_signal_add(SIGINT, quit_loop, loop.get());
    g_unix_signal_add(SIGTERM, quit_loop, loop.get());

    std::cout << "talvane-server listening on http://127.0.0.1:" << port << std::endl;
    if (options.test_controls) std::cerr << "talvane-server: test controls are on under /__test/" << std::endl;
    g_main_loop_run(loop.get());
  } catch (const std::exception& error) {
    std::cerr << "talvane-server: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
