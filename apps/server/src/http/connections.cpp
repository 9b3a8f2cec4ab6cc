#include "http/connections.h"

#include <gio/gunixsocketaddress.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace talvane::http {

namespace {

using Clock = std::chrono::steady_clock;

// How long a refused client may go on sending before its connection closes.
constexpr auto kLinger = std::chrono::seconds(2);
// Enough of a connection's first bytes to see its request's head whole.
constexpr size_t kFirstBytes = 4096;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

std::string key_of(GSocketAddress* address) {
  if (address == nullptr || !G_IS_INET_SOCKET_ADDRESS(address)) return {};
  auto* inet = G_INET_SOCKET_ADDRESS(address);
  gchar* host = g_inet_address_to_string(g_inet_socket_address_get_address(inet));
  std::string key = std::string(host) + ":" + std::to_string(g_inet_socket_address_get_port(inet));
  g_free(host);
  return key;
}

// libsoup keeps a connection open after an answer only while it has a
// listener of its own. Connections come in through our listener, so it gets
// one that nobody can reach: a Unix socket whose name is gone.
GSocket* unreachable_listener() {
  gchar* folder = g_dir_make_tmp("talvane-server-XXXXXX", nullptr);
  if (folder == nullptr) throw std::runtime_error("cannot make a temporary folder");
  gchar* path = g_build_filename(folder, "l", nullptr);
  GSocket* socket = g_socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr);
  Owned<GSocketAddress> address(g_unix_socket_address_new(path));
  const bool listening =
      socket != nullptr && g_socket_bind(socket, address.get(), FALSE, nullptr) && g_socket_listen(socket, nullptr);
  ::unlink(path);
  ::rmdir(folder);
  g_free(path);
  g_free(folder);
  if (!listening) {
    if (socket != nullptr) g_object_unref(socket);
    throw std::runtime_error("cannot set up the keep-alive listener");
  }
  return socket;
}

}  // namespace

bool starts_plain_request(std::string_view bytes) {
  const size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) return false;
  const std::string_view head = bytes.substr(0, end + 2);
  // Header lines only: the request line is skipped.
  for (size_t line = head.find("\r\n"); line + 2 < head.size(); line = head.find("\r\n", line + 2)) {
    const std::string_view rest = head.substr(line + 2);
    if (rest.size() >= 8 && g_ascii_strncasecmp(rest.data(), "upgrade:", 8) == 0) return false;
  }
  return true;
}

struct Connections::Entry {
  Connections* owner = nullptr;
  std::string key;
  GWeakRef connection;  // weak: libsoup (or a WebSocket) owns it
  bool busy = false;
  Clock::time_point idle_since = Clock::now();
  GSource* watch = nullptr;
  GIOStream* taken = nullptr;  // set while a refused connection lingers
  Clock::time_point linger_until{};

  ~Entry() {
    if (watch != nullptr) {
      g_source_destroy(watch);
      g_source_unref(watch);
    }
    if (taken != nullptr) g_object_unref(taken);
    g_weak_ref_clear(&connection);
  }
  Owned<GSocketConnection> strong() {
    return Owned<GSocketConnection>(static_cast<GSocketConnection*>(g_weak_ref_get(&connection)));
  }
  void stop_watching() {
    if (watch == nullptr) return;
    g_source_destroy(watch);
    g_source_unref(watch);
    watch = nullptr;
  }
};

// A connection accepted, whose first bytes are awaited.
struct Connections::Arrival {
  Connections* owner = nullptr;
  GSocketConnection* connection = nullptr;  // a reference of its own
  GSource* readable = nullptr;
  Clock::time_point since = Clock::now();

  ~Arrival() {
    g_source_destroy(readable);
    g_source_unref(readable);
    g_object_unref(connection);
  }
  void close() { g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr); }
};

Connections::Connections(SoupServer* server, std::chrono::milliseconds idle_timeout)
    : server_(server), context_(g_main_context_ref_thread_default()), idle_timeout_(idle_timeout) {
  keep_alive_listener_ = unreachable_listener();
  GError* raw_error = nullptr;
  if (!soup_server_listen_socket(server_, keep_alive_listener_, static_cast<SoupServerListenOptions>(0), &raw_error)) {
    std::unique_ptr<GError, ErrorFree> error(raw_error);
    throw std::runtime_error(std::string("cannot set up the keep-alive listener: ") + error->message);
  }
  const auto period = std::clamp<std::chrono::milliseconds>(idle_timeout_ / 4, std::chrono::milliseconds(100),
                                                            std::chrono::milliseconds(1000));
  sweep_source_ = g_timeout_source_new(static_cast<guint>(period.count()));
  g_source_set_callback(sweep_source_, sweep, this, nullptr);
  g_source_attach(sweep_source_, context_);
  // A WebSocket's upgrade goes to its own handlers, past began() and ended():
  // its 101 marks the connection as taken over, or it would be closed as idle
  // however much it carries.
  g_signal_connect(server_, "request-started", G_CALLBACK(+[](SoupServer*, SoupServerMessage* msg, gpointer self) {
                     g_signal_connect(msg, "wrote-informational", G_CALLBACK(upgraded), self);
                   }),
                   this);
}

void Connections::upgraded(SoupServerMessage* msg, gpointer self) {
  if (soup_server_message_get_status(msg) != SOUP_STATUS_SWITCHING_PROTOCOLS) return;
  if (Entry* entry = static_cast<Connections*>(self)->find(msg)) {
    entry->busy = true;  // for good: the WebSocket ends it itself
    entry->stop_watching();
  }
}

Connections::~Connections() {
  g_source_destroy(sweep_source_);
  g_source_unref(sweep_source_);
  if (service_ != nullptr) {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
  }
  arrivals_.clear();
  entries_.clear();
  if (keep_alive_listener_ != nullptr) g_object_unref(keep_alive_listener_);
  g_main_context_unref(context_);
}

int Connections::listen(int port, Placement place) {
  place_ = std::move(place);
  service_ = g_socket_service_new();
  // Room for a crowd connecting at once: a connection the full queue drops
  // is retried by the client's kernel only a second later.
  g_socket_listener_set_backlog(G_SOCKET_LISTENER(service_), 1024);
  Owned<GInetAddress> loopback(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
  Owned<GSocketAddress> address(g_inet_socket_address_new(loopback.get(), static_cast<guint16>(port)));
  GSocketAddress* bound = nullptr;
  GError* raw_error = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address.get(), G_SOCKET_TYPE_STREAM,
                                     G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &raw_error)) {
    std::unique_ptr<GError, ErrorFree> error(raw_error);
    throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + error->message);
  }
  Owned<GSocketAddress> bound_address(bound);
  g_signal_connect(service_, "incoming", G_CALLBACK(incoming), this);
  g_socket_service_start(service_);
  return g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
}

gboolean Connections::incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto* self = static_cast<Connections*>(data);
  GSocket* socket = g_socket_connection_get_socket(connection);
  // Answers are written in two parts (head, body): without this each waits
  // for the client's delayed acknowledgement.
  g_socket_set_option(socket, IPPROTO_TCP, TCP_NODELAY, TRUE, nullptr);
  auto arrival = std::make_unique<Arrival>();
  arrival->owner = self;
  arrival->connection = G_SOCKET_CONNECTION(g_object_ref(connection));
  arrival->readable = g_socket_create_source(socket, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
  g_source_set_callback(arrival->readable, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(on_first_bytes)),
                        arrival.get(), nullptr);
  g_source_attach(arrival->readable, self->context_);
  Arrival* key = arrival.get();
  self->arrivals_.emplace(key, std::move(arrival));
  return TRUE;
}

gboolean Connections::on_first_bytes(GSocket* socket, GIOCondition, gpointer data) {
  auto* arrival = static_cast<Arrival*>(data);
  Connections& self = *arrival->owner;
  char bytes[kFirstBytes];
  const ssize_t got = ::recv(g_socket_get_fd(socket), bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
  auto found = self.arrivals_.find(arrival);
  std::unique_ptr<Arrival> placed = std::move(found->second);
  self.arrivals_.erase(found);
  if (got > 0)
    self.place_(placed->connection, starts_plain_request(std::string_view(bytes, static_cast<size_t>(got))));
  else
    placed->close();  // hung up before asking anything
  return G_SOURCE_REMOVE;
}

void Connections::adopt(GSocketConnection* connection) {
  GSocket* socket = g_socket_connection_get_socket(connection);
  Owned<GSocketAddress> local(g_socket_get_local_address(socket, nullptr));
  Owned<GSocketAddress> remote(g_socket_get_remote_address(socket, nullptr));
  const std::string key = key_of(remote.get());
  if (key.empty()) return;  // dropped, and so closed

  auto entry = std::make_unique<Entry>();
  entry->owner = this;
  entry->key = key;
  g_weak_ref_init(&entry->connection, connection);
  Entry& kept = *entry;
  entries_[key] = std::move(entry);
  if (!soup_server_accept_iostream(server_, G_IO_STREAM(connection), local.get(), remote.get(), nullptr)) {
    entries_.erase(key);
    return;
  }
  watch(kept);
}

Connections::Entry* Connections::find(SoupServerMessage* msg) {
  auto found = entries_.find(key_of(soup_server_message_get_remote_address(msg)));
  return found == entries_.end() ? nullptr : found->second.get();
}

void Connections::began(SoupServerMessage* msg) {
  if (Entry* entry = find(msg)) {
    entry->busy = true;
    entry->stop_watching();
  }
}

void Connections::ended(SoupServerMessage* msg) {
  Entry* entry = find(msg);
  if (entry == nullptr || entry->taken != nullptr) return;
  entry->busy = false;
  entry->idle_since = Clock::now();
  watch(*entry);
}

void Connections::watch(Entry& entry) {
  if (entry.watch != nullptr) return;
  auto connection = entry.strong();
  // A closed socket is left to the sweep.
  if (!connection || g_socket_is_closed(g_socket_connection_get_socket(connection.get()))) return;
  entry.watch = g_socket_create_source(g_socket_connection_get_socket(connection.get()),
                                       static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
  g_source_set_callback(entry.watch, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(on_socket)), &entry,
                        nullptr);
  g_source_attach(entry.watch, context_);
}

gboolean Connections::on_socket(GSocket* socket, GIOCondition, gpointer data) {
  auto& entry = *static_cast<Entry*>(data);
  Connections& self = *entry.owner;
  const auto connection = entry.strong();
  if (!connection || g_socket_is_closed(socket)) {
    // Closed by libsoup (or a WebSocket) meanwhile: nothing more to watch.
    g_source_unref(entry.watch);
    entry.watch = nullptr;
    self.entries_.erase(entry.key);
    return G_SOURCE_REMOVE;
  }
  char scratch[65536];
  const int fd = g_socket_get_fd(socket);
  if (entry.taken != nullptr) {
    // A refused client still sending: read and drop, until it stops.
    const ssize_t got = ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) self.close(entry);
    return G_SOURCE_CONTINUE;  // close() removed the source already when it ran
  }
  const ssize_t got = ::recv(fd, scratch, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got > 0) {
    // The next request is coming: libsoup reads it.
    g_source_unref(entry.watch);
    entry.watch = nullptr;
    return G_SOURCE_REMOVE;
  }
  if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    self.close(entry);  // hung up between requests
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void Connections::answer_and_close(SoupServerMessage* msg, const std::string& answer) {
  Entry* entry = find(msg);
  Owned<GIOStream> taken(soup_server_message_steal_connection(msg));
  auto connection = entry != nullptr ? entry->strong() : nullptr;
  if (!taken || !connection) {
    if (taken) g_io_stream_close(taken.get(), nullptr, nullptr);
    return;
  }
  GSocket* socket = g_socket_connection_get_socket(connection.get());
  for (size_t sent = 0; sent < answer.size();) {
    // The answer is small and the socket's buffer empty; what does not fit
    // now is not waited for.
    const gssize n =
        g_socket_send_with_blocking(socket, answer.data() + sent, answer.size() - sent, FALSE, nullptr, nullptr);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  g_socket_shutdown(socket, FALSE, TRUE, nullptr);
  entry->stop_watching();
  entry->busy = false;
  entry->taken = taken.release();
  entry->linger_until = Clock::now() + kLinger;
  watch(*entry);
}

void Connections::close(Entry& entry) {
  if (auto connection = entry.strong()) {
    GSocket* socket = g_socket_connection_get_socket(connection.get());
    if (!g_socket_is_closed(socket)) g_socket_shutdown(socket, TRUE, TRUE, nullptr);
    g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, nullptr);
  }
  entries_.erase(entry.key);  // entry is gone from here on
}

gboolean Connections::sweep(gpointer data) {
  auto* self = static_cast<Connections*>(data);
  const auto now = Clock::now();
  std::vector<Entry*> to_close;
  for (auto it = self->entries_.begin(); it != self->entries_.end();) {
    Entry& entry = *it->second;
    auto connection = entry.strong();
    if (!connection || g_socket_is_closed(g_socket_connection_get_socket(connection.get()))) {
      it = self->entries_.erase(it);
      continue;
    }
    const bool lingered_enough = entry.taken != nullptr && now >= entry.linger_until;
    const bool idle_too_long = entry.taken == nullptr && !entry.busy && now - entry.idle_since >= self->idle_timeout_;
    if (lingered_enough || idle_too_long) to_close.push_back(&entry);
    ++it;
  }
  for (Entry* entry : to_close) self->close(*entry);
  // Connected and silent as long as an idle connection may be.
  for (auto it = self->arrivals_.begin(); it != self->arrivals_.end();) {
    if (now - it->second->since < self->idle_timeout_) {
      ++it;
      continue;
    }
    it->second->close();
    it = self->arrivals_.erase(it);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace talvane::http
