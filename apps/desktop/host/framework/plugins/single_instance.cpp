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
#include <functional>

#include "framework/core/app.h"
#include "framework/core/callback_guard.h"
#include "framework/core/io/unique_fd.h"
#include "framework/core/io/write_all.h"
#include "framework/core/test_hooks.h"
#include "framework/plugins/deep_link.h"
#include "framework/plugins/second_start.h"

namespace talvane::framework {
namespace {

// The folder must be ours alone, or another user could stand in for the first instance.
Status ensure_private_dir(const std::string& dir) {
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return error("cannot create " + dir + ": " + std::strerror(errno));
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return error("cannot inspect " + dir + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
    return error(dir + " is not a private folder of this user");
  return ok();
}

// Second start: hand over and wait for the first instance to confirm.
bool hand_over(const std::string& path, const std::string& message) {
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  if (connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return false;
  timeval timeout{5, 0};
  setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  if (!write_all(fd.get(), message)) return false;
  shutdown(fd.get(), SHUT_WR);
  char ack = 0;
  return read(fd.get(), &ack, 1) == 1 && ack == '1';
}

}  // namespace

namespace {

// What a worker hands a later start's message to, on the main loop; emptied when the
// listener goes, so a message still on its way then is dropped.
struct Recipient {
  std::function<void(const SecondStart&)> deliver;
};

}  // namespace

// A later start's message is read on a worker of the socket service, never on the main
// loop: a client that trickles bytes (or never finishes) can hold up only that worker,
// and only until the time limit.
struct SingleInstancePlugin::Listener {
  GSocketService* service = nullptr;
  std::string path;
  std::shared_ptr<Recipient> recipient = std::make_shared<Recipient>();

  ~Listener() {
    recipient->deliver = nullptr;
    if (service) {
      g_socket_service_stop(service);
      g_socket_listener_close(G_SOCKET_LISTENER(service));
      g_object_unref(service);
      g_unlink(path.c_str());
    }
  }
};

namespace {

// The whole message within the time limit and the size cap, or nothing.
std::optional<std::string> read_message(GSocket* socket) {
  const gint64 deadline = g_get_monotonic_time() + SingleInstancePlugin::kReadTimeLimitMs * 1000;
  g_socket_set_blocking(socket, FALSE);
  std::string message;
  char buffer[4096];
  for (;;) {
    gint64 left = deadline - g_get_monotonic_time();
    if (left <= 0 || !g_socket_condition_timed_wait(socket, G_IO_IN, left, nullptr, nullptr)) return std::nullopt;
    GError* err = nullptr;
    gssize n = g_socket_receive(socket, buffer, sizeof(buffer), nullptr, &err);
    if (n < 0) {
      bool again = g_error_matches(err, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
      g_clear_error(&err);
      if (again) continue;
      return std::nullopt;
    }
    if (n == 0) return message;
    message.append(buffer, static_cast<size_t>(n));
    if (message.size() > SingleInstancePlugin::kMaxMessageBytes) return std::nullopt;
  }
}

// On a worker thread of the socket service.
gboolean serve_connection(GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto recipient = *static_cast<std::shared_ptr<Recipient>*>(data);
  guarded("second start", [&] {
    GSocket* socket = g_socket_connection_get_socket(connection);
    GCredentials* creds = g_socket_get_credentials(socket, nullptr);
    bool same_user = creds && g_credentials_get_unix_user(creds, nullptr) == getuid();
    if (creds) g_object_unref(creds);
    if (!same_user) return;  // another user: ignored, closed
    auto message = read_message(socket);
    if (!message) return;
    auto start = parse_second_start(*message);
    if (!start) return;
    struct Delivery {
      std::shared_ptr<Recipient> recipient;
      SecondStart start;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
          auto* delivery = static_cast<Delivery*>(p);
          guarded("second start", [&] {
            if (delivery->recipient->deliver) delivery->recipient->deliver(delivery->start);
          });
          return G_SOURCE_REMOVE;
        },
        new Delivery{recipient, std::move(*start)}, [](gpointer p) { delete static_cast<Delivery*>(p); });
    g_socket_set_blocking(socket, TRUE);
    g_socket_set_timeout(socket, 1);
    g_socket_send(socket, "1", 1, nullptr, nullptr);
  });
  return TRUE;
}

}  // namespace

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
  std::string message = encode_second_start({app.args(), cwd});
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
    listener->service = g_threaded_socket_service_new(kReadingWorkers);
    GSocketAddress* address = g_unix_socket_address_new(path.c_str());
    GError* err = nullptr;
    gboolean bound = g_socket_listener_add_address(G_SOCKET_LISTENER(listener->service), address, G_SOCKET_TYPE_STREAM,
                                                   G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &err);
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
    listener->recipient->deliver = [this, &app](const SecondStart& start) { received(app, start); };
    g_signal_connect_data(
        listener->service, "run", G_CALLBACK(serve_connection), new std::shared_ptr<Recipient>(listener->recipient),
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Recipient>*>(data); }, GConnectFlags(0));
    g_socket_service_start(listener->service);
    listener_ = std::move(listener);
    return ok();
  }
  return error("cannot reach or replace the running instance");
}

void SingleInstancePlugin::received(App& app, const SecondStart& start) {
  test_hooks::probe({{"probe", "second-start"}, {"argc", start.args.size()}});
  if (deep_link_) deep_link_->handle_cli_arguments(app, start.args);
  if (callback_) callback_(app, start.args, start.cwd);
}

}  // namespace talvane::framework
