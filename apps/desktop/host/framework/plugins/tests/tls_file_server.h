#pragma once
// A small HTTPS server on loopback that serves files kept in memory.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace talvane::testing {

class TlsFileServer {
 public:
  TlsFileServer(const std::string& certificate_file, const std::string& key_file);
  ~TlsFileServer();
  void put(const std::string& path, std::string body);
  std::string url(const std::string& path) const;
  // The next answer for `path` stops after the headers and `body_bytes` of the body: the
  // server calls `on_held` (on its own thread) and sends the rest only after release().
  void hold(const std::string& path, std::size_t body_bytes, std::function<void()> on_held);
  void release();

 private:
  void serve();
  void answer(int client);

  void* ssl_context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;
  std::map<std::string, std::string> files_;
  struct Hold {
    std::string path;
    std::size_t body_bytes = 0;
    std::function<void()> on_held;
  };
  std::optional<Hold> hold_;
  bool released_ = false;
  std::condition_variable release_signal_;
  std::thread thread_;
};

}  // namespace talvane::testing
