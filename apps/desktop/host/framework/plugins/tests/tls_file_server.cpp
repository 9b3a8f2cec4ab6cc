/*
 * Answers HTTPS requests one connection at a time, on a single thread, from a map of paths to
 * bodies. The constructor loads the certificate, takes a loopback port and starts the thread; the
 * destructor wakes the thread wherever it waits and joins it. Other threads add files and holds
 * under lock_, and a held answer sleeps on release_signal_ until release() or the end of the
 * server.
 */
#include "tls_file_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <stdexcept>

namespace talvane::testing {

TlsFileServer::TlsFileServer(const std::string& certificate_file, const std::string& key_file) {
  // A client that gives up mid-answer (a cancelled download) must not end the test program.
  std::signal(SIGPIPE, SIG_IGN);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, certificate_file.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, key_file.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("the test server's certificate could not be loaded");
  ssl_context_ = ctx;
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one; getsockname reads it back for url().
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("the test server could not listen");
  port_ = ntohs(address.sin_port);
  // Started last, since the thread uses the context and the listener at once.
  thread_ = std::thread([this] { serve(); });
}

TlsFileServer::~TlsFileServer() {
  {
    // Set under the lock, so a held answer cannot check the flag, miss the notify and then sleep
    // for ever. The shutdown below ends a blocked accept, and the socket is closed only after the
    // join.
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  release_signal_.notify_all();
  ::shutdown(listener_, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(ssl_context_));
}

void TlsFileServer::put(const std::string& path, std::string body) {
  std::lock_guard guard(lock_);
  files_[path] = std::move(body);
}

void TlsFileServer::hold(const std::string& path, std::size_t body_bytes, std::function<void()> on_held) {
  std::lock_guard guard(lock_);
  hold_ = Hold{path, body_bytes, std::move(on_held)};
  // Without this, an earlier release() would let the new hold straight through.
  released_ = false;
}

void TlsFileServer::release() {
  {
    std::lock_guard guard(lock_);
    released_ = true;
  }
  release_signal_.notify_all();
}

std::string TlsFileServer::url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port_) + path;
}

void TlsFileServer::serve() {
  while (!stopping_) {
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    answer(client);
    ::close(client);
  }
}

void TlsFileServer::answer(int client) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ssl_context_));
  SSL_set_fd(ssl, client);
  if (SSL_accept(ssl) == 1) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    std::string path;
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 6 - 3 - 1 = 2 characters
    // from position 4: "/a".
    auto first_space = request.find(' ');
    if (first_space != std::string::npos)
      path = request.substr(first_space + 1, request.find(' ', first_space + 1) - first_space - 1);
    std::string response;
    std::optional<Hold> hold;
    size_t held_at = 0;
    {
      std::lock_guard guard(lock_);
      auto it = files_.find(path);
      if (it == files_.end()) {
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      } else {
        response =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) + "\r\nConnection: close\r\n\r\n";
        if (hold_ && hold_->path == path) {
          // The hold is taken out of the shared field, so it stops one answer only.
          hold = std::move(hold_);
          hold_.reset();
          // The response is only headers here, so its size is where the body starts. Asking for 99
          // bytes of a 10-byte body holds after all 10.
          held_at = response.size() + std::min(hold->body_bytes, it->second.size());
        }
        response += it->second;
      }
    }
    auto send = [&](size_t from, size_t to) {
      while (from < to) {
        int n = SSL_write(ssl, response.data() + from, static_cast<int>(std::min<size_t>(to - from, 16384)));
        if (n <= 0) return false;
        from += static_cast<size_t>(n);
      }
      return true;
    };
    bool sent = true;
    size_t done = 0;
    if (hold) {
      sent = send(0, held_at);
      done = held_at;
      if (sent) {
        // Called without the lock, so the callback may itself call release(); the wait below then
        // finds released_ set and goes on.
        hold->on_held();
        std::unique_lock wait(lock_);
        release_signal_.wait(wait, [&] { return released_ || stopping_; });
      }
    }
    if (sent) send(done, response.size());
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}

}  // namespace talvane::testing
