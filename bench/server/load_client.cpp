// Requests per second of the sessions list at 1,000 sessions against a
// static answer of the same size from the same server, in one run.
// usage: talvane-server-bench BASE_URL (a server started with --test-controls)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Reply {
  int status = 0;
  std::string body;
};

// One keep-alive HTTP/1.1 connection to 127.0.0.1.
class Connection {
 public:
  explicit Connection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("connect failed");
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(fd_); }

  Reply send(const std::string& method, const std::string& path, const std::string& token = {},
             const std::string& body = {}, const std::string& type = "application/json") {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    if (!body.empty() || method == "POST" || method == "PUT")
      request += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    for (size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("send failed");
      sent += static_cast<size_t>(n);
    }
    return read_reply();
  }

 private:
  Reply read_reply() {
    size_t header_end;
    while ((header_end = buffer_.find("\r\n\r\n")) == std::string::npos) fill();
    const std::string head = buffer_.substr(0, header_end);
    Reply reply;
    reply.status = std::stoi(head.substr(9, 3));
    size_t length = 0;
    for (const char* name : {"Content-Length: ", "content-length: "}) {
      const size_t at = head.find(name);
      if (at != std::string::npos) length = std::stoul(head.substr(at + 16));
    }
    while (buffer_.size() < header_end + 4 + length) fill();
    reply.body = buffer_.substr(header_end + 4, length);
    buffer_.erase(0, header_end + 4 + length);
    return reply;
  }
  void fill() {
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) throw std::runtime_error("connection closed");
    buffer_.append(chunk, static_cast<size_t>(n));
  }

  int fd_;
  std::string buffer_;
};

struct Measurement {
  double requests_per_second = 0;
  long requests = 0;
};

Measurement measure(int port, const std::string& path, const std::string& token, int connections, double seconds) {
  std::atomic<long> done{0};
  std::atomic<bool> failed{false};
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int i = 0; i < connections; ++i) {
    workers.emplace_back([&] {
      try {
        Connection connection(port);
        while (std::chrono::steady_clock::now() < until) {
          if (connection.send("GET", path, token).status != 200) failed = true;
          ++done;
        }
      } catch (const std::exception&) {
        failed = true;
      }
    });
  }
  for (auto& worker : workers) worker.join();
  if (failed) throw std::runtime_error("a request to " + path + " failed");
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return {static_cast<double>(done) / elapsed, done.load()};
}

int port_of(const std::string& base) {
  const auto colon = base.rfind(':');
  return std::stoi(base.substr(colon + 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: talvane-server-bench BASE_URL [SECONDS] [CONNECTIONS]\n";
    return 2;
  }
  const int port = port_of(argv[1]);
  const double seconds = argc > 2 ? std::stod(argv[2]) : 3.0;
  const int connections = argc > 3 ? std::stoi(argv[3]) : 4;
  try {
    Connection setup(port);
    const nlohmann::json account = {{"firstName", "Bench"},         {"lastName", "User"},
                                    {"name", "Bench User"},         {"email", "bench@example.com"},
                                    {"password", "Bench-Passw0rd"}, {"location", "GB"}};
    const auto signed_up = setup.send("POST", "/users", {}, account.dump());
    if (signed_up.status != 201) throw std::runtime_error("sign-up failed: " + signed_up.body);
    const std::string token = nlohmann::json::parse(signed_up.body)["data"]["auth"]["accessToken"];
    for (int i = 0; i < 1000; ++i) {
      const nlohmann::json session = {{"title", "Lecture " + std::to_string(i + 1) + " of the autumn term"}};
      if (setup.send("POST", "/self/sessions", token, session.dump()).status != 201)
        throw std::runtime_error("session creation failed");
    }
    const std::string list_path = "/self/sessions/list?perPage=1000&currentPage=1";
    const auto list = setup.send("GET", list_path, token);
    if (list.status != 200) throw std::runtime_error("list failed: " + list.body);
    if (setup.send("PUT", "/__test/static", {}, list.body).status != 200)
      throw std::runtime_error("the server needs --test-controls");

    std::printf("sessions list: 1000 sessions, %zu bytes per answer; %d connections, %.1f s each\n", list.body.size(),
                connections, seconds);
    const auto baseline = measure(port, "/__test/static", {}, connections, seconds);
    const auto sessions = measure(port, list_path, token, connections, seconds);
    std::printf("static answer of the same size: %8.1f requests/s (%ld requests)\n", baseline.requests_per_second,
                baseline.requests);
    std::printf("sessions list:                  %8.1f requests/s (%ld requests)\n", sessions.requests_per_second,
                sessions.requests);
    std::printf("ratio sessions/static: %.3f\n", sessions.requests_per_second / baseline.requests_per_second);
  } catch (const std::exception& error) {
    std::cerr << "talvane-server-bench: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
