#include "framework/plugins/single_instance.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/core/app.h"
#include "framework/core/test_hooks.h"
#include "framework/plugins/deep_link.h"

namespace talvane::framework {
namespace {

constexpr size_t kMaxMessage = 64 * 1024;

// The folder must be ours alone, or another user could stand in for the first instance.
Status ensure_private_dir(const std::string& dir) {
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return error("cannot create " + dir + ": " + std::strerror(errno));
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return error("cannot inspect " + dir + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
    return error(dir + " is not a private folder of this user");
  return ok();
}

std::string encode(const std::vector<std::string>& args, const std::string& cwd) {
  return nlohmann::json{{"args", args}, {"cwd", cwd}}.dump();
}

// Second start: hand over and wait for the first instance to confirm.
bool hand_over(const std::string& path, const std::string& message) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  bool delivered = false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    size_t sent = 0;
    while (sent < message.size()) {
      ssize_t n = write(fd, message.data() + sent, message.size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    char ack = 0;
    delivered = sent == message.size() && read(fd, &ack, 1) == 1 && ack == '1';
  }
  close(fd);
  return delivered;
}

}  // namespace

struct SingleInstancePlugin::Listener {
  GSocketService* service = nullptr;
  std::string path;
  ~Listener() {
    if (service) {
      g_socket_service_stop(service);
      g_socket_listener_close(G_SOCKET_LISTENER(service));
      g_object_unref(service);
      g_unlink(path.c_str());
    }
  }
};

SingleInstancePlugin::SingleInstancePlugin(Callback callback, DeepLinkPlugin* deep_link)
    : callback_(std::move(callback)), deep_link_(deep_link) {}

SingleInstancePlugin::~SingleInstancePlugin() = default;

std::string SingleInstancePlugin::socket_path(const std::string& identifier) {
  char* dir = g_build_filename(g_get_user_runtime_dir(), identifier.c_str(), nullptr);
  std::string path = std::string(dir) + "/instance.sock";
  g_free(dir);
  return path;
}

Status SingleInstancePlugin::setup(App& app, const nlohmann::json&) {
  const std::string path = socket_path(app.context().config.identifier);
  std::string dir = path.substr(0, path.rfind('/'));
  if (auto status = ensure_private_dir(dir); !status) return status;

  char* cwd = g_get_current_dir();
  std::string message = encode(app.args(), cwd);
  g_free(cwd);

  for (int attempt = 0; attempt < 2; ++attempt) {
    if (hand_over(path, message)) {
      test_hooks::probe({{"probe", "handed-over"}});
      app.exit(0);
      return ok();
    }
    // Nobody answered: a socket left by an instance that died is removed.
    g_unlink(path.c_str());
    auto listener = std::make_unique<Listener>();
    listener->path = path;
    listener->service = g_socket_service_new();
    GSocketAddress* address = g_unix_socket_address_new(path.c_str());
    GError* err = nullptr;
    gboolean bound = g_socket_listener_add_address(G_SOCKET_LISTENER(listener->service), address,
                                                   G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                                   nullptr, &err);
    g_object_unref(address);
    if (!bound) {
      // Another first start won the race: try handing over to it.
      std::string reason = err ? err->message : "unknown error";
      g_clear_error(&err);
      g_object_unref(listener->service);
      listener->service = nullptr;
      if (attempt == 1) return error("cannot listen on " + path + ": " + reason);
      continue;
    }
    g_chmod(path.c_str(), 0600);
    struct Ctx {
      SingleInstancePlugin* self;
      App* app;
    };
    auto* ctx = new Ctx{this, &app};
    g_signal_connect_data(
        listener->service, "incoming",
        G_CALLBACK(+[](GSocketService*, GSocketConnection* connection, GObject*, gpointer data) -> gboolean {
          auto* c = static_cast<Ctx*>(data);
          GSocket* socket = g_socket_connection_get_socket(connection);
          GCredentials* creds = g_socket_get_credentials(socket, nullptr);
          bool same_user = creds && g_credentials_get_unix_user(creds, nullptr) == getuid();
          if (creds) g_object_unref(creds);
          if (!same_user) return TRUE;  // another user: ignore, close
          g_socket_set_blocking(socket, TRUE);
          g_socket_set_timeout(socket, 2);
          std::string message;
          char buffer[4096];
          for (;;) {
            gssize n = g_socket_receive(socket, buffer, sizeof(buffer), nullptr, nullptr);
            if (n <= 0) break;
            message.append(buffer, static_cast<size_t>(n));
            if (message.size() > kMaxMessage) return TRUE;
          }
          g_socket_send(socket, "1", 1, nullptr, nullptr);
          c->self->received(*c->app, message);
          return TRUE;
        }),
        ctx, [](gpointer data, GClosure*) { delete static_cast<Ctx*>(data); }, GConnectFlags(0));
    g_socket_service_start(listener->service);
    listener_ = std::move(listener);
    return ok();
  }
  return error("cannot reach or replace the running instance");
}

void SingleInstancePlugin::received(App& app, const std::string& message) {
  auto parsed = nlohmann::json::parse(message, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("args") || !parsed["args"].is_array()) return;
  std::vector<std::string> args;
  for (const auto& a : parsed["args"])
    if (a.is_string()) args.push_back(a.get<std::string>());
  std::string cwd = parsed.value("cwd", "");
  test_hooks::probe({{"probe", "second-start"}, {"argc", args.size()}});
  if (deep_link_) deep_link_->handle_cli_arguments(app, args);
  if (callback_) callback_(app, args, cwd);
}

}  // namespace talvane::framework
