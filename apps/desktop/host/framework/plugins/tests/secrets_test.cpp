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
#include <optional>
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

// Asks the bus daemon whether the name has an owner. NameHasOwner never starts a service by
// activation, so the check does not change what it looks at. No session bus and a failed call both
// count as "not owned".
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
  // g_bus_get_sync hands out a reference to the process's shared connection; this drops the
  // reference and does not close the bus for others.
  g_object_unref(bus);
  return owned;
}

// One daemon serves the whole suite while app_ and secrets_ are new for each test. What a test
// leaves in the keyring is still there for the next one, so a test that expects null needs a name
// no earlier test left stored.
class SecretsWithKeyring : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string home = PrivateHome::get().path();
    // The daemon puts its sockets in the runtime folder, which by convention only its owner may
    // enter. The variable has to be set before the spawn, because the child inherits this
    // environment.
    std::string runtime = home + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // A password on standard input creates and unlocks the login keyring (a bare
    // end of input does not; a lone line break does).
    char* argv[] = {const_cast<char*>("gnome-keyring-daemon"), const_cast<char*>("--foreground"),
                    const_cast<char*>("--unlock"), const_cast<char*>("--components=secrets"), nullptr};
    gint input = -1;
    // The do-not-reap flag keeps the daemon a direct child, which the waitpid calls below and in
    // the teardown need. The only pipe asked for is its standard input, for the password.
    ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, argv, nullptr,
                                         GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                     G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                                         nullptr, nullptr, &daemon_, &input, nullptr, nullptr, nullptr));
    (void)!::write(input, "\n", 1);
    ::close(input);
    // Polls every 20 ms until the name is owned. waitpid with WNOHANG gives 0 while the child
    // still runs, so a daemon that dies early fails the suite instead of leaving this loop waiting
    // for ever.
    while (!secret_service_on_bus()) {
      ASSERT_EQ(::waitpid(daemon_, nullptr, WNOHANG), 0) << "gnome-keyring-daemon ended before it served secrets";
      g_usleep(20000);
    }
  }
  static void TearDownTestSuite() {
    // Before a spawn the pid is 0, and kill with pid 0 would signal the test's own process group.
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
  }
  static inline GPid daemon_ = 0;
  FakeApp app_;
  SecretsPlugin secrets_;
};

// Walks one name from missing (null) through two values and back to missing. The accessToken entry
// stored in between shows that replacing and deleting touch only the named secret.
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
  // A second plugin shares the keyring but not the first one's memory, so its answer has to come
  // from the store. Later tests use the same step to stand for the next start of the program.
  SecretsPlugin later;
  EXPECT_EQ(value_of(call(later, app_, "get", {{"name", "kept"}})), "v");
}

TEST_F(SecretsWithKeyring, ASecretForThisRunIsReadInTheRunAndNeverStored) {
  EXPECT_EQ(value_of(call(secrets_, app_, "set", {{"name", "was-kept"}, {"value", "old"}})), true);
  // The value of a set reply says whether the secret will last, so false here is a success: the
  // value lives in this plugin only.
  EXPECT_EQ(value_of(call(secrets_, app_, "set", {{"name", "was-kept"}, {"value", "run"}, {"lasting", false}})), false);
  EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", "was-kept"}})), "run");
  SecretsPlugin next_run;
  EXPECT_EQ(value_of(call(next_run, app_, "get", {{"name", "was-kept"}})), nullptr)
      << "the earlier lasting copy goes too";
}

// A replace keeps the lifetime the secret already has, without being told: the stored one is
// stored again, the run-only one stays in memory.
TEST_F(SecretsWithKeyring, AReplacedSecretIsKeptAsItWas) {
  value_of(call(secrets_, app_, "set", {{"name", "lasting"}, {"value", "one"}}));
  value_of(call(secrets_, app_, "set", {{"name", "run-only"}, {"value", "one"}, {"lasting", false}}));
  for (const char* name : {"lasting", "run-only"}) {
    // Both names give true, the run-only one too: for replace the answer means there was a secret
    // to replace, while for set it means the secret lasts.
    EXPECT_EQ(value_of(call(secrets_, app_, "replace", {{"name", name}, {"value", "two"}})), true) << name;
    EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", name}})), "two") << name;
  }
  SecretsPlugin next_run;
  EXPECT_EQ(value_of(call(next_run, app_, "get", {{"name", "lasting"}})), "two");
  EXPECT_EQ(value_of(call(next_run, app_, "get", {{"name", "run-only"}})), nullptr);
}

// Guards against a late refresh bringing back a secret that was deleted meanwhile: replace answers
// false and writes nothing when the run keeps no such name.
TEST_F(SecretsWithKeyring, OnlyASecretTheRunKeepsIsReplaced) {
  EXPECT_EQ(value_of(call(secrets_, app_, "replace", {{"name", "never-set"}, {"value", "v"}})), false);
  value_of(call(secrets_, app_, "set", {{"name", "ended"}, {"value", "v"}}));
  value_of(call(secrets_, app_, "delete", {{"name", "ended"}}));
  EXPECT_EQ(value_of(call(secrets_, app_, "replace", {{"name", "ended"}, {"value", "late"}})), false);
  SecretsPlugin next_run;
  // Each name is read through both plugins: secrets_ would show a value left in memory, next_run
  // one that had reached the keyring.
  for (const char* name : {"never-set", "ended"}) {
    EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", name}})), nullptr) << name;
    EXPECT_EQ(value_of(call(next_run, app_, "get", {{"name", name}})), nullptr) << name;
  }
}

// The next start reads the stored secret once; a refresh of it then reaches the store again.
TEST_F(SecretsWithKeyring, AStoredSecretReadInARunIsKeptThereAndLastsWhenReplaced) {
  value_of(call(secrets_, app_, "set", {{"name", "remembered"}, {"value", "first"}}));
  SecretsPlugin next_run;
  EXPECT_EQ(value_of(call(next_run, app_, "get", {{"name", "remembered"}})), "first");
  // next_run never set this name itself. The get just above is what makes it a secret the run
  // keeps, and so one that replace accepts.
  EXPECT_EQ(value_of(call(next_run, app_, "replace", {{"name", "remembered"}, {"value", "refreshed"}})), true);
  SecretsPlugin third_run;
  EXPECT_EQ(value_of(call(third_run, app_, "get", {{"name", "remembered"}})), "refreshed");
}

// What the store is asked comes back through the loop; what the run keeps, at once.
TEST_F(SecretsWithKeyring, AnswersFromTheStoreThroughTheLoopOnly) {
  // The synchronous entry point gives no answer for get; the reply comes only through the callback
  // of invoke_async.
  EXPECT_FALSE(secrets_.invoke(app_, invocation("get", {{"name", "kept"}}), "get").has_value());
  value_of(call(secrets_, app_, "set", {{"name", "kept"}, {"value", "v"}}));
  SecretsPlugin next_run;
  // Records whether the callback ran inside invoke_async or after it. The callback holds a
  // reference to the local vector, so the loop below must wait for both records before the lambda
  // returns.
  auto order_of_a_get = [&] {
    std::vector<std::string> order;
    EXPECT_TRUE(next_run.invoke_async(app_, invocation("get", {{"name", "kept"}}), "get", [&](framework::Reply reply) {
      order.push_back("answered " + value_of(reply).get<std::string>());
    }));
    order.push_back("returned");
    while (order.size() < 2) g_main_context_iteration(nullptr, TRUE);
    return order;
  };
  // The first get has to ask the keyring, so the call returns before its answer. That answer is
  // then kept in next_run, and the second get is answered before invoke_async returns.
  EXPECT_EQ(order_of_a_get(), (std::vector<std::string>{"returned", "answered v"}));
  EXPECT_EQ(order_of_a_get(), (std::vector<std::string>{"answered v", "returned"}));
}

// Covers a missing name, a missing value and a lasting that is not a boolean. The last error must
// name the argument at fault, and the final get shows that the refused set stored nothing.
TEST_F(SecretsWithKeyring, ArgumentsAreChecked) {
  EXPECT_FALSE(call(secrets_, app_, "get", json::object()).ok());
  EXPECT_FALSE(call(secrets_, app_, "set", {{"name", "x"}}).ok());
  EXPECT_FALSE(call(secrets_, app_, "replace", {{"name", "x"}}).ok());
  auto wrong = call(secrets_, app_, "set", {{"name", "x"}, {"value", "v"}, {"lasting", "no"}});
  ASSERT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error().find("lasting"), std::string::npos) << wrong.error();
  EXPECT_EQ(value_of(call(secrets_, app_, "get", {{"name", "x"}})), nullptr);
}

TEST(SecretsWithoutService, TheStoreIsNotAvailableAndTheRunKeepsWhatIsSet) {
  // The test means nothing if a secret service is running, so it stops here in that case.
  ASSERT_FALSE(secret_service_on_bus());
  FakeApp app;
  SecretsPlugin secrets;
  // An ASSERT inside a lambda leaves only the lambda, so a failed expectation is recorded and the
  // test goes on with the next command.
  auto expect_unavailable = [&](const std::string& command, const json& args) {
    auto reply = call(secrets, app, command, args);
    ASSERT_FALSE(reply.ok()) << command;
    EXPECT_EQ(reply.error(), "Secret storage is not available") << command;
  };
  // With nothing in memory and no store to ask, the answer is an error and not null: null would
  // claim the secret is known to be missing.
  expect_unavailable("get", {{"name", "refreshToken"}});
  EXPECT_EQ(value_of(call(secrets, app, "set", {{"name", "refreshToken"}, {"value", "v"}})), false)
      << "it does not last";
  EXPECT_EQ(value_of(call(secrets, app, "get", {{"name", "refreshToken"}})), "v");
  // True although the set above answered false: the run keeps the value, and that is all replace
  // asks for.
  EXPECT_EQ(value_of(call(secrets, app, "replace", {{"name", "refreshToken"}, {"value", "w"}})), true);
  EXPECT_EQ(value_of(call(secrets, app, "get", {{"name", "refreshToken"}})), "w");
  // The delete reports that the store could not be reached, yet it drops the run's copy: the next
  // get is an error again and no longer "w".
  expect_unavailable("delete", {{"name", "refreshToken"}});
  expect_unavailable("get", {{"name", "refreshToken"}});
}

// Owns the secret store's name on its own connection and holds every call made to it,
// answering none until released; after that every call is refused at once.
class SilentSecretService {
 public:
  // Opens a connection of its own, because the process's shared one may carry the plugin's calls.
  // Any failure on the way leaves owner_ false, which the fixture checks before a test starts.
  SilentSecretService() {
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    connection_.reset(
        g_dbus_connection_new_for_address_sync(address.get(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, nullptr));
    if (!connection_) return;
    // The filter goes in before the name is requested, so no call can arrive between owning the
    // name and holding calls. It keeps a plain pointer to this object, and the destructor
    // therefore removes it.
    filter_ = g_dbus_connection_add_filter(connection_.get(), &SilentSecretService::filter, this, nullptr);
    // If another process has the name, the flag makes the bus answer 3 (exists) instead of
    // queueing this connection with 2, and only 1 sets owner_.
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
    // Callers still waiting get their refusal while the connection is open. After an earlier
    // release() this finds held_ empty and does nothing more.
    release();
    g_dbus_connection_remove_filter(connection_.get(), filter_);
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
  }

  bool owns_the_name() const { return owner_; }
  // Takes the lock because GDBus's thread adds to held_ while the test's loop asks for its size.
  size_t held() {
    std::lock_guard guard(lock_);
    return held_.size();
  }
  // Refuses what is held; later calls go unanswered by any object, so they fail at once.
  void release() {
    std::vector<GObjectPtr<GDBusMessage>> calls;
    {
      // The flag and the swap share one lock, so a call is either in the swapped list and refused
      // below, or comes later and is passed on. None can stay behind in held_.
      std::lock_guard guard(lock_);
      released_ = true;
      calls.swap(held_);
    }
    for (const auto& call : calls) {
      // Building the error from the call copies its serial and sender into the reply, which is how
      // the waiting caller recognises it.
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
    // The filter also sees this connection's own RequestName call and the bus's reply to it. Both
    // must pass, or the constructor would wait for an answer that never arrives.
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
    std::lock_guard guard(self->lock_);
    if (self->released_) return message;
    // The filter owns the message it is given. The reference moves into held_, and returning null
    // tells GDBus the message is used up, so no automatic reply goes out.
    self->held_.emplace_back(message);
    return nullptr;
  }

  GObjectPtr<GDBusConnection> connection_;
  guint filter_ = 0;
  bool owner_ = false;
  // Guards released_ and held_, the two fields GDBus's thread shares with the test. The others are
  // set in the constructor and not changed afterwards.
  std::mutex lock_;
  bool released_ = false;
  std::vector<GObjectPtr<GDBusMessage>> held_;
};

// The service is declared first, so it owns the name before the plugin is built and is destroyed
// after it.
class SecretsWithSilentService : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service_.owns_the_name()); }
  SilentSecretService service_;
  FakeApp app_;
  SecretsPlugin secrets_;
};

// The store sits on the call; the loop must go on dispatching meanwhile. The call is let
// go only from a loop callback that runs after the store has the call in hand, so the
// order of the records says whether the loop ran while the call was outstanding.
TEST_F(SecretsWithSilentService, TheLoopKeepsRunningWhileTheStoreHoldsACall) {
  std::vector<std::string> order;
  std::optional<framework::Reply> answer;
  ASSERT_TRUE(
      secrets_.invoke_async(app_, invocation("get", {{"name", "refreshToken"}}), "get", [&](framework::Reply reply) {
        order.push_back("answered");
        answer.emplace(std::move(reply));
      }));
  // Comes after "answered" if the plugin replied inside the call, and is never reached in time if
  // the call blocks on the store.
  order.push_back("returned");

  struct Watch {
    SilentSecretService& service;
    std::vector<std::string>& order;
    bool ran = false;
  } watch{service_, order};
  g_timeout_add(
      5,
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Watch*>(data);
        // The timer may fire several times before the call arrives. With held() at 0 on the first
        // tick and 1 on the second, "loop ran" is still recorded once, followed by "store holds
        // the call".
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
  // A refusal by the store reaches the caller as the same error as a store that is not there.
  ASSERT_FALSE(answer->ok());
  EXPECT_EQ(answer->error(), "Secret storage is not available");
}

// A look-up the store holds on to is overtaken by a value set meanwhile: the newer one is the answer.
TEST_F(SecretsWithSilentService, AValueSetWhileTheStoreLooksIsTheAnswer) {
  std::optional<framework::Reply> looked;
  ASSERT_TRUE(secrets_.invoke_async(app_, invocation("get", {{"name", "refreshToken"}}), "get",
                                    [&](framework::Reply reply) { looked.emplace(std::move(reply)); }));
  std::optional<framework::Reply> set;
  ASSERT_TRUE(
      secrets_.invoke_async(app_, invocation("set", {{"name", "refreshToken"}, {"value", "newer"}, {"lasting", false}}),
                            "set", [&](framework::Reply reply) { set.emplace(std::move(reply)); }));
  // No answer can run before the loop does: the look-up is still out when the value is set.
  service_.release();
  while (!looked || !set) g_main_context_iteration(nullptr, TRUE);
  // The release refuses the look-up, so the store's own answer would be an error. "newer" can only
  // come from the value the run kept in the meantime.
  EXPECT_EQ(value_of(*looked), "newer");
  EXPECT_EQ(value_of(*set), false);
}

// Runs the probe under scripts/with-xvfb with that keyring folder: whether it succeeded, and what it printed.
std::pair<bool, std::string> under_xvfb(const std::string& keyring, const std::vector<std::string>& args) {
  // Going through env sets the folder for the child alone. The finished command is env, the
  // setting, the script, the probe and then the probe's own arguments.
  std::vector<std::string> argv = {"env", "TALVANE_XVFB_KEYRING=" + keyring, TALVANE_WITH_XVFB, TALVANE_SECRET_PROBE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string output;
  bool succeeded = run_program(argv, &output);
  return {succeeded, output};
}

// The second session has to open the keyring the first one created, with no one there to type a
// password. A prompt would show as a failed probe, since the probe gives up by itself.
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
  // The probe prints "null" and succeeds when a secret is missing, so this result tells an empty
  // keyring from a failed look-up.
  auto elsewhere = under_xvfb(PrivateHome::get() / "other-keyring", {"get", "remembered"});
  EXPECT_EQ(elsewhere, (std::pair<bool, std::string>{true, "null\n"})) << "each folder is a keyring of its own";
}

}  // namespace
}  // namespace talvane::testing
