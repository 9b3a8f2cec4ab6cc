// Run on a private D-Bus session each (see CMakeLists.txt): one where the test starts
// gnome-keyring, one where no secret service can start.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "call.h"
#include "fake_app.h"
#include "framework/plugins/secrets/secrets_plugin.h"
#include "private_home.h"

namespace talvane::testing {
namespace {

using framework::SecretsPlugin;
using json = nlohmann::json;

bool secret_service_on_bus() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* answer = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "NameHasOwner",
                                                 g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
                                                 G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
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

TEST_F(SecretsWithKeyring, ArgumentsAreChecked) {
  EXPECT_FALSE(call(secrets_, app_, "get", json::object()).ok());
  EXPECT_FALSE(call(secrets_, app_, "set", {{"name", "x"}}).ok());
}

TEST(SecretsWithoutService, EveryCallSaysStorageIsNotAvailable) {
  ASSERT_FALSE(secret_service_on_bus());
  FakeApp app;
  SecretsPlugin secrets;
  for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
           {"get", {{"name", "refreshToken"}}},
           {"set", {{"name", "refreshToken"}, {"value", "v"}}},
           {"delete", {{"name", "refreshToken"}}}}) {
    auto reply = call(secrets, app, command, args);
    ASSERT_FALSE(reply.ok()) << command;
    EXPECT_EQ(reply.error(), "Secret storage is not available") << command;
  }
}

}  // namespace
}  // namespace talvane::testing
