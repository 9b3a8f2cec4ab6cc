// Run on a private D-Bus session each (see CMakeLists.txt): one where the test starts
// gnome-keyring, one where no secret service can start, and one where the test itself
// holds the secret store's name and keeps every call waiting. The last suite runs
// scripts/with-xvfb itself, twice, for the keyring its sessions share.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "call.h"
#include "framework/core/testing/fake_app.h"
#include "framework/gtk/gobject_ptr.h"
#include "framework/plugins/secrets/secrets_plugin.h"
#include "private_home.h"

namespace talvane::testing {
namespace {

using framework::SecretsPlugin;
using json = nlohmann::json;
using gtk::GObjectPtr;

bool secret_service_on_bus() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* answer =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  gboolean owned = FALSE;
  if (answer) {
    g_variant_get(answer, "(b)", &owned);
    g_variant_unref(answer);
  }
  g_object_unref(bus);
  return owned;
}

class SecretsWithKeyring : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string home = PrivateHome::get().path();
    std::string runtime = home + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // A password on standard input creates and unlocks the login keyring (a bare
    // end of input does not; a lone line break does).
    char* argv[] = {const_cast<char*>("gnome-keyring-daemon"), const_cast<char*>("--foreground"),
                    const_cast<char*>("--unlock"), const_cast<char*>("--components=secrets"), nullptr};
    gint input = -1;
    ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, argv, nullptr,
                                         GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                     G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                                         nullptr, nullptr, &daemon_, &input, nullptr, nullptr, nullptr));
    (void)!::write(input, "\n", 1);
    ::close(input);
    while (!secret_service_on_bus()) {
      ASSERT_EQ(::waitpid(daemon_, nullptr, WNOHANG), 0) << "gnome-keyring-daemon ended before it served secrets";
      g_usleep(20000);
    }
  }
  static void TearDownTestSuite() {
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
  }
  static inline GPid daemon_ = 0;
  FakeApp app_;
  SecretsPlugin secrets_;
};

TEST_F(SecretsWithKeyring, KeepsReplacesAndForgetsASecret) {
  EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", "refreshToken"}})), nullptr);
  value_of(call(secrets_, app_, "set", {{"name", "refreshToken"}, {"value", "first-value"}}));
  value_of(call(secrets_, app_, "set", {{"name", "accessToken"}, {"value", "other"}}));
  EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", "refreshToken"}})), "first-value");
  value_of(call(secrets_, app_, "set", {{"name", "refreshToken"}, {"value", "second-value"}}));
  EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", "refreshToken"}})), "second-value");
  value_of(call(secrets_, app_, "delete", {{"name", "refreshToken"}}));
  EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", "refreshToken"}})), nullptr);
  EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", "accessToken"}})), "other");
  value_of(call(secrets_, app_, "delete", {{"name", "never-stored"}}));
}

TEST_F(SecretsWithKeyring, ASecretSurvivesANewPlugin) {
  value_of(call(secrets_, app_, "set", {{"name", "kept"}, {"value", "v"}}));
  SecretsPlugin later;
  EXPECT_EQ(value_of(call(later, app_, "get", {{"name", "kept"}})), "v");
}

TEST_F(SecretsWithKeyring, AnswersThroughTheLoopOnly) {
  EXPECT_FALSE(secrets_.invoke(app_, invocation("get", {{"name", "kept"}}), "get").has_value());
  value_of(call(secrets_, app_, "set", {{"name", "kept"}, {"value", "v"}}));
  std::vector<std::string> order;
  ASSERT_TRUE(secrets_.invoke_async(app_, invocation("get", {{"name", "kept"}}), "get", [&](framework::Reply reply) {
    order.push_back("answered " + value_of(reply).get<std::string>());
  }));
  order.push_back("returned");
  while (order.size() < 2) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(order, (std::vector<std::string>{"returned", "answered v"}));
}

TEST_F(SecretsWithKeyring, ArgumentsAreChecked) {
  EXPECT_FALSE(call(secrets_, app_, "get", json::object()).ok());
  EXPECT_FALSE(call(secrets_, app_, "set", {{"name", "x"}}).ok());
}

TEST(SecretsWithoutService, EveryCallSaysStorageIsNotAvailable) {
  ASSERT_FALSE(secret_service_on_bus());
  FakeApp app;
  SecretsPlugin secrets;
  for (const auto& [command, args] :
       std::vector<std::pair<std::string, json>>{{"get", {{"name", "refreshToken"}}},
                                                 {"set", {{"name", "refreshToken"}, {"value", "v"}}},
                                                 {"delete", {{"name", "refreshToken"}}}}) {
    auto reply = call(secrets, app, command, args);
    ASSERT_FALSE(reply.ok()) << command;
    EXPECT_EQ(reply.error(), "Secret storage is not available") << command;
  }
}

// Owns the secret store's name on its own connection and holds every call made to it,
// answering none until released; after that every call is refused at once.
class SilentSecretService {
 public:
  SilentSecretService() {
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    connection_.reset(
        g_dbus_connection_new_for_address_sync(address.get(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, nullptr));
    if (!connection_) return;
    filter_ = g_dbus_connection_add_filter(connection_.get(), &SilentSecretService::filter, this, nullptr);
    GVariant* answer = g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.secrets", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!answer) return;
    guint32 outcome = 0;
    g_variant_get(answer, "(u)", &outcome);
    g_variant_unref(answer);
    owner_ = outcome == 1;  // the primary owner
  }
  ~SilentSecretService() {
    if (!connection_) return;
    release();
    g_dbus_connection_remove_filter(connection_.get(), filter_);
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
  }

  bool owns_the_name() const { return owner_; }
  size_t held() {
    std::lock_guard guard(lock_);
    return held_.size();
  }
  // Refuses what is held; later calls go unanswered by any object, so they fail at once.
  void release() {
    std::vector<GObjectPtr<GDBusMessage>> calls;
    {
      std::lock_guard guard(lock_);
      released_ = true;
      calls.swap(held_);
    }
    for (const auto& call : calls) {
      GObjectPtr<GDBusMessage> refusal(
          g_dbus_message_new_method_error_literal(call.get(), "org.freedesktop.DBus.Error.Failed", "released"));
      g_dbus_connection_send_message(connection_.get(), refusal.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                     nullptr);
    }
  }

 private:
  using GCharPtr = gtk::GCharPtr;
  // On GDBus's own thread; a method call kept here is one the caller waits for.
  static GDBusMessage* filter(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    auto* self = static_cast<SilentSecretService*>(data);
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
    std::lock_guard guard(self->lock_);
    if (self->released_) return message;
    self->held_.emplace_back(message);
    return nullptr;
  }

  GObjectPtr<GDBusConnection> connection_;
  guint filter_ = 0;
  bool owner_ = false;
  std::mutex lock_;
  bool released_ = false;
  std::vector<GObjectPtr<GDBusMessage>> held_;
};

// The store sits on the call; the loop must go on dispatching meanwhile. The call is let
// go only from a loop callback that runs after the store has the call in hand, so the
// order of the records says whether the loop ran while the call was outstanding.
TEST(SecretsWithSilentService, TheLoopKeepsRunningWhileTheStoreHoldsACall) {
  SilentSecretService service;
  ASSERT_TRUE(service.owns_the_name());
  FakeApp app;
  SecretsPlugin secrets;
  std::vector<std::string> order;
  std::optional<framework::Reply> answer;
  ASSERT_TRUE(
      secrets.invoke_async(app, invocation("get", {{"name", "refreshToken"}}), "get", [&](framework::Reply reply) {
        order.push_back("answered");
        answer.emplace(std::move(reply));
      }));
  order.push_back("returned");

  struct Watch {
    SilentSecretService& service;
    std::vector<std::string>& order;
    bool ran = false;
  } watch{service, order};
  g_timeout_add(
      5,
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Watch*>(data);
        if (!w->ran) w->order.push_back("loop ran");
        w->ran = true;
        if (w->service.held() == 0) return G_SOURCE_CONTINUE;
        w->order.push_back("store holds the call");
        w->service.release();
        return G_SOURCE_REMOVE;
      },
      &watch);
  while (!answer) g_main_context_iteration(nullptr, TRUE);

  EXPECT_EQ(order, (std::vector<std::string>{"returned", "loop ran", "store holds the call", "answered"}));
  ASSERT_FALSE(answer->ok());
  EXPECT_EQ(answer->error(), "Secret storage is not available");
}

// Runs the probe under scripts/with-xvfb with that keyring folder: whether it succeeded, and what it printed.
std::pair<bool, std::string> under_xvfb(const std::string& keyring, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"env", "TALVANE_XVFB_KEYRING=" + keyring, TALVANE_WITH_XVFB, TALVANE_SECRET_PROBE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string output;
  bool succeeded = run_program(argv, &output);
  return {succeeded, output};
}

TEST(XvfbKeyring, ASecretStoredInOneSessionIsThereInTheNextWithoutAPasswordPrompt) {
  const std::string folder = PrivateHome::get() / "xvfb-keyring";
  auto stored = under_xvfb(folder, {"set", "remembered", "token-one"});
  ASSERT_TRUE(stored.first) << "the store failed or waited for a password prompt: " << stored.second;
  EXPECT_TRUE(std::filesystem::exists(folder + "/keyrings/login.keyring"));
  struct stat facts {};
  ASSERT_EQ(::stat((folder + "/keyring-password").c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u) << "the keyring's password is for its owner alone";

  auto read = under_xvfb(folder, {"get", "remembered"});
  EXPECT_EQ(read, (std::pair<bool, std::string>{true, "token-one\n"}));
  auto elsewhere = under_xvfb(PrivateHome::get() / "other-keyring", {"get", "remembered"});
  EXPECT_EQ(elsewhere, (std::pair<bool, std::string>{true, "null\n"})) << "each folder is a keyring of its own";
}

}  // namespace
}  // namespace talvane::testing
