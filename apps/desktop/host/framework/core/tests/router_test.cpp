// A page's call answered through a completion: synchronous commands at once, as before;
// a plugin that answers later leaves the call open while the main loop runs on.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/router.h"
#include "framework/core/testing/fake_app.h"

namespace talvane::testing {
namespace {

using framework::Completion;
using framework::Invocation;
using framework::Reply;

// Overrides only the synchronous invoke, so route_call must get past the asynchronous offer to
// reach it.
class AtOnce final : public framework::Plugin {
 public:
  std::string name() const override { return "now"; }
  std::optional<Reply> invoke(framework::App&, const Invocation& call, const std::string& command) override {
    // An empty result is how a plugin says it does not know the command; route_call turns it into
    // the not-found error.
    if (command != "echo") return std::nullopt;
    return Reply(nlohmann::ordered_json(call.args.value("text", "")));
  }
};

// Keeps the call open until told to answer.
class Later final : public framework::Plugin {
 public:
  std::string name() const override { return "later"; }
  bool invoke_async(framework::App&, const Invocation&, const std::string& command, const Completion& done) override {
    // Declining leaves the completion untouched, and route_call goes on to the synchronous invoke.
    if (command != "ping") return false;
    asked++;
    // A copy is needed because the reference is to a temporary made for the route_call expression,
    // which is gone by the time answer runs.
    held = done;
    return true;
  }
  void answer() {
    // Moved to a local first, so that the callback being run is no longer the member and could be
    // replaced during the call.
    Completion done = std::move(held);
    done(nlohmann::ordered_json("pong"));
  }
  int asked = 0;
  Completion held;
};

framework::AccessCheck allow_all(std::string_view, std::string_view, bool) { return {true, "", {}, {}}; }
framework::AccessCheck refuse_all(std::string_view, std::string_view, bool) { return {false, "refused", {}, {}}; }

class AsyncRoute : public ::testing::Test {
 protected:
  // Routes the call; records "returned" when route_call returns and "answer: ..." when answered.
  void route(const std::string& command, framework::AccessChecker access = allow_all, bool from_app_pages = true) {
    // The dispatcher passed below is null, so these tests cover plugin commands only.
    Invocation call;
    call.command = command;
    call.args = {{"text", "hi"}};
    call.window_label = "main";
    framework::route_call(app_, plugins_, nullptr, access, call, from_app_pages, [this](Reply reply) {
      order_.push_back("answer: " + (reply.ok() ? reply->dump() : reply.error()));
    });
    // Its place in the list relative to the answer shows whether the completion ran inside
    // route_call or after it.
    order_.push_back("returned");
  }
  void run_until_answered(size_t records) {
    while (order_.size() < records) g_main_context_iteration(nullptr, TRUE);
  }

  // Open to the loop callbacks of the tests.
 public:
  FakeApp app_;
  AtOnce now_;
  Later later_;
  std::vector<framework::Plugin*> plugins_{&now_, &later_};
  std::vector<std::string> order_;
};

TEST_F(AsyncRoute, ASynchronousCommandIsAnsweredBeforeTheCallReturns) {
  route("plugin:now|echo");
  EXPECT_EQ(order_, (std::vector<std::string>{"answer: \"hi\"", "returned"}));
}

TEST_F(AsyncRoute, AnAsynchronousCommandIsAnsweredLaterFromTheLoop) {
  route("plugin:later|ping");
  // The plugin holds the completion now. Without this check a lost one would show up only when
  // answer calls it.
  ASSERT_TRUE(later_.held);
  // An idle callback runs only when the loop is turned, so "loop ran" between the other two
  // records proves that the call stayed open after route_call returned.
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* self = static_cast<AsyncRoute*>(data);
        self->order_.push_back("loop ran");
        self->later_.answer();
        // Makes the callback run once; a second run would call a completion that has already been
        // moved away.
        return G_SOURCE_REMOVE;
      },
      this);
  // Each turn of the loop blocks until a source is ready, so the idle callback has to be scheduled
  // before this.
  run_until_answered(3);
  EXPECT_EQ(order_, (std::vector<std::string>{"returned", "loop ran", "answer: \"pong\""}));
}

// In order: refused by the checker, sent from a foreign page, a command the plugin declines, and a
// plugin name that is not registered.
TEST_F(AsyncRoute, RefusalsAndUnknownCommandsAreAnsweredAtOnce) {
  route("plugin:later|ping", refuse_all);
  route("plugin:later|ping", allow_all, false);
  route("plugin:later|nothing");
  route("plugin:none|ping");
  // The first two calls stop before the plugin, the third is declined before the counter goes up,
  // and the fourth finds no plugin.
  EXPECT_EQ(later_.asked, 0);
  EXPECT_EQ(order_, (std::vector<std::string>{"answer: refused", "returned",
                                              "answer: Calls are accepted only from the app's own pages", "returned",
                                              "answer: Command plugin:later|nothing not found", "returned",
                                              "answer: Command plugin:none|ping not found", "returned"}));
}

}  // namespace
}  // namespace talvane::testing
