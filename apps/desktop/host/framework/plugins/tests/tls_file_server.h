#pragma once
// A small HTTPS server on loopback that serves files kept in memory.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace talvane::testing {

class TlsFileServer {
 public:
  TlsFileServer(const std::string& certificate_file, const std::string& key_file);
  ~TlsFileServer();
  void put(const std::string& path, std::string body);
  std::string url(const std::string& path) const;

 private:
  void serve();
  void answer(int client);

  void* ssl_context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;
  std::map<std::string, std::string> files_;
  std::thread thread_;
};

}  // namespace talvane::testing
