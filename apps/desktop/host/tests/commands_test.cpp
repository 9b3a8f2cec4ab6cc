/*
 * Checks the way of a page's call through the host: the router decides whether it may run, the
 * dispatcher matches the name and reads the arguments, and the capture service or the pop-out
 * relay does the work. A fake app collects the emitted events and a recording service logs its
 * calls as text, so a test can compare both what was answered and what was reached. The
 * dispatcher's reply has two layers: an empty optional means the name is not its own, while a
 * filled one holds the command's value or error.
 */
#include <gtest/gtest.h>

#include "framework/core/router.h"
#include "framework/core/testing/fake_app.h"
#include "lib/commands.h"
#include "lib/popout_relay.h"

using namespace talvane;
using framework::Invocation;
using nlohmann::json;
using talvane::testing::FakeApp;

namespace {

// Stands in for the real capture and writes one line per call, including the arguments that
// matter. Comparing the whole list shows both the order of calls and that a refused call did not
// get this far.
class RecordingCapture final : public CaptureService {
 public:
  Result<nlohmann::ordered_json> list_capture_sources() override {
    calls.push_back("list");
    // The ordered JSON type keeps keys as inserted, where the plain one would sort them. The
    // dispatcher test compares the dumped text and so depends on this order.
    nlohmann::ordered_json source;
    source["id"] = "monitor-1";
    source["name"] = "Screen 1";
    source["source_type"] = "screen";
    source["thumbnail"] = nullptr;
    source["width"] = 1920;
    source["height"] = 1080;
    return nlohmann::ordered_json::array({source});
  }
  Status start_system_audio(framework::App&) override {
    calls.push_back("start");
    // A test fills start_error to make the start fail with that text; left empty, the start
    // succeeds.
    return start_error.empty() ? ok() : error(start_error);
  }
  Status stop_system_audio(framework::App&) override {
    calls.push_back("stop");
    return ok();
  }
  Result<nlohmann::json> start_screen_source(const std::string& source_id, unsigned frame_rate) override {
    calls.push_back("screen " + source_id + " " + std::to_string(frame_rate));
    return json{{"width", 1280}, {"height", 800}};
  }
  Status stop_screen_source() override {
    calls.push_back("screen stop");
    return ok();
  }
  Result<nlohmann::json> start_microphone(const std::string& window, const std::string& label) override {
    calls.push_back(window + " microphone " + label);
    return json{{"sampleRate", 48000}};
  }
  Result<nlohmann::json> take_microphone_packets(const std::string& window) override {
    calls.push_back(window + " take");
    return json{{"first", 0}};
  }
  Status pause_microphone(const std::string& window, bool paused) override {
    // Pause and resume share this one method, so the flag is logged as a word to tell the two
    // commands apart.
    calls.push_back(window + (paused ? " pause" : " resume"));
    return ok();
  }
  Result<nlohmann::json> stop_microphone(const std::string& window) override {
    calls.push_back(window + " microphone stop");
    // The stop fails on purpose, so that a test can see a service error travel back unchanged.
    return error("the microphone is not recording");
  }
  std::vector<std::string> calls;
  std::string start_error;
};

// Arguments default to an empty object and the calling window to main, so a test spells out just
// what it is about.
Invocation call(std::string command, json args = json::object(), std::string label = "main") {
  return {std::move(command), std::move(args), std::move(label)};
}

}  // namespace

TEST(Dispatcher, AnswersItsSixCommandsByExactName) {
  FakeApp app;
  RecordingCapture capture;
  auto run = [&](const char* name) { return dispatch_command(app, call(name), capture); };

  auto granted = run("system_audio_permission_granted");
  ASSERT_TRUE(granted && granted->ok());
  EXPECT_EQ(granted->value(), true);
  auto settings = run("open_screen_recording_settings");
  ASSERT_TRUE(settings && settings->ok());
  EXPECT_TRUE(settings->value().is_null());
  auto started = run("start_system_audio");
  // The optional is tested before its result is read, since reading an empty one would be
  // undefined.
  ASSERT_TRUE(started && started->ok());
  EXPECT_TRUE(started->value().is_null());
  ASSERT_TRUE(run("stop_system_audio")->ok());
  auto listed = run("list_capture_sources");
  ASSERT_TRUE(listed && listed->ok());
  // Passed on untouched, keys in their order.
  EXPECT_EQ(
      listed->value().dump(),
      R"([{"id":"monitor-1","name":"Screen 1","source_type":"screen","thumbnail":null,"width":1920,"height":1080}])");
  // The permission and settings commands are missing from this list: they were answered without
  // calling the service.
  EXPECT_EQ(capture.calls, (std::vector<std::string>{"start", "stop", "list"}));
  // Granted before any capture and after it stopped.
  EXPECT_EQ(run("system_audio_permission_granted")->value(), true);
}

TEST(Dispatcher, StartsTheScreenSourceWithItsIdAndRateAndRefusesBadArguments) {
  FakeApp app;
  RecordingCapture capture;
  auto started =
      dispatch_command(app, call("start_screen_source", {{"sourceId", "monitor-7"}, {"frameRate", 30}}), capture);
  ASSERT_TRUE(started && started->ok());
  EXPECT_EQ(started->value(), (json{{"width", 1280}, {"height", 800}}));
  ASSERT_TRUE(dispatch_command(app, call("stop_screen_source"), capture)->ok());
  // In turn: no id, an id that is not text, no rate, a negative rate and a rate given as text.
  // Each is the dispatcher's own command, so the optional is filled and holds an error.
  for (const json& args :
       {json{{"frameRate", 30}}, json{{"sourceId", 7}, {"frameRate", 30}}, json{{"sourceId", "monitor-7"}},
        json{{"sourceId", "monitor-7"}, {"frameRate", -30}}, json{{"sourceId", "monitor-7"}, {"frameRate", "30"}}}) {
    auto refused = dispatch_command(app, call("start_screen_source", args), capture);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->ok()) << args.dump();
  }
  // The five refused calls left no line, so their arguments were checked before the service was
  // called.
  EXPECT_EQ(capture.calls, (std::vector<std::string>{"screen monitor-7 30", "screen stop"}));
}

TEST(Dispatcher, RunsTheMicrophoneCommandsAndPassesTheirAnswersAndErrorsOn) {
  FakeApp app;
  RecordingCapture capture;
  auto run = [&](const char* name, json args = json::object()) {
    return dispatch_command(app, call(name, args), capture);
  };
  EXPECT_EQ(run("start_microphone_capture", {{"label", "Desk microphone"}})->value(), (json{{"sampleRate", 48000}}));
  // A missing label and one that is not text are both refused, and neither shows up in the calls
  // compared at the end.
  for (const json& args : {json::object(), json{{"label", 3}}})
    EXPECT_FALSE(run("start_microphone_capture", args)->ok());
  EXPECT_EQ(run("take_microphone_packets")->value(), (json{{"first", 0}}));
  EXPECT_TRUE(run("pause_microphone_capture")->ok());
  EXPECT_TRUE(run("resume_microphone_capture")->ok());
  EXPECT_EQ(run("stop_microphone_capture")->error(), "the microphone is not recording");
  // Each for the window that called.
  EXPECT_EQ(capture.calls, (std::vector<std::string>{"main microphone Desk microphone", "main take", "main pause",
                                                     "main resume", "main microphone stop"}));
}

TEST(Dispatcher, NamesThatAreNotExactlyItsOwnAreNotHandled) {
  FakeApp app;
  RecordingCapture capture;
  using namespace std::string_literals;
  // The s suffix keeps the full length of each name, including the zero byte in the last one.
  // Compared as a C string, that name would end at the zero and match stop_system_audio.
  for (const std::string& name : {"popout_emit "s, "Popout_emit"s, "popout-emit"s, "popout_emi"s, "start_system_audiO"s,
                                  "list_capture_sources2"s, ""s, "plugin:event|emit"s, "stop_system_audio\0x"s})
    EXPECT_FALSE(dispatch_command(app, call(name), capture).has_value()) << "'" << name << "'";
  EXPECT_TRUE(capture.calls.empty());
}

TEST(Dispatcher, ArgumentErrorsNameTheArgumentAndTheCommand) {
  FakeApp app;
  RecordingCapture capture;
  struct Case {
    json args;
    std::string expected;
  };
  // A missing key and a value of the wrong type give different endings after the same opening,
  // which names the argument and the command.
  for (const auto& c : {
           Case{{{"payload", json::object()}},
                "invalid args `event` for command `popout_emit`: command popout_emit missing required key event"},
           Case{{{"event", 3}, {"payload", json::object()}},
                "invalid args `event` for command `popout_emit`: invalid type: expected a string"},
           Case{{{"event", "qv:seek-request"}},
                "invalid args `payload` for command `popout_emit`: command popout_emit missing required key payload"},
       }) {
    auto reply = dispatch_command(app, call("popout_emit", c.args, "panel-s1-notes"), capture);
    ASSERT_TRUE(reply.has_value());
    ASSERT_FALSE(reply->ok());
    EXPECT_EQ(reply->error(), c.expected);
  }
  EXPECT_TRUE(app.events().empty());
  // A null payload passes the argument step and is refused by the relay instead.
  auto null_payload = dispatch_command(
      app, call("popout_emit", {{"event", "qv:seek-request"}, {"payload", nullptr}}, "panel-x"), capture);
  EXPECT_EQ(
      null_payload->error(),
      "popout_emit rejected: 'qv:seek-request' payload must be a JSON object, so the verified sender can be stamped");
}

TEST(Dispatcher, BodyErrorsAreTheRejection) {
  FakeApp app;
  RecordingCapture capture;
  // The service's text must come back as it is, with no prefix from the dispatcher.
  capture.start_error = "Lock failed";
  auto reply = dispatch_command(app, call("start_system_audio"), capture);
  ASSERT_FALSE(reply->ok());
  EXPECT_EQ(reply->error(), "Lock failed");
}

TEST(PopoutRelay, ChecksInOrderWithTheirTexts) {
  struct Case {
    std::string label, event;
    json payload;
    std::string error;  // empty: delivered
  };
  // The caller is tested first, then the event, then the payload. A label needs the exact,
  // case-sensitive prefix "panel-", so "panel-" alone passes while "panel" and "Panel-1" do not.
  const std::vector<Case> cases = {
      {"main", "qv:seek-request", json::object(), "popout_emit rejected: caller 'main' is not a pop-out window"},
      {"panel", "qv:seek-request", json::object(), "popout_emit rejected: caller 'panel' is not a pop-out window"},
      {"Panel-1", "qv:seek-request", json::object(), "popout_emit rejected: caller 'Panel-1' is not a pop-out window"},
      {"panel-", "qv:seek-request", json::object(), ""},
      {"panel-s1-notes", "qv:playback-state", json::object(),
       "popout_emit rejected: 'qv:playback-state' is not an allowed pop-out mutation"},
      {"panel-s1-notes", "qv:Seek-request", json::object(),
       "popout_emit rejected: 'qv:Seek-request' is not an allowed pop-out mutation"},
      // The notes window acknowledges an insert; the insert itself only `main` sends.
      {"panel-s1-notes", "qv:notes-insert-ack", json::object(), ""},
      {"panel-s1-notes", "qv:notes-insert", json::object(),
       "popout_emit rejected: 'qv:notes-insert' is not an allowed pop-out mutation"},
      // The event is tested before the payload.
      {"panel-s1-notes", "qv:other", json::array({1, 2}),
       "popout_emit rejected: 'qv:other' is not an allowed pop-out mutation"},
      {"panel-s1-notes", "qv:add-bookmark", json::array({1, 2}),
       "popout_emit rejected: 'qv:add-bookmark' payload must be a JSON object, so the verified sender can be stamped"},
      {"panel-s1-notes", "qv:add-bookmark", nullptr,
       "popout_emit rejected: 'qv:add-bookmark' payload must be a JSON object, so the verified sender can be stamped"},
      {"panel-s1-notes", "qv:add-bookmark", "text",
       "popout_emit rejected: 'qv:add-bookmark' payload must be a JSON object, so the verified sender can be stamped"},
  };
  for (const auto& c : cases) {
    // A new app for each case keeps an earlier delivery from showing up in the check that a
    // refusal sent nothing.
    FakeApp app;
    auto status = popout_emit(app, c.label, {c.event, c.payload});
    if (c.error.empty()) {
      EXPECT_TRUE(status.ok()) << c.label << " " << c.event;
    } else {
      ASSERT_FALSE(status.ok()) << c.label << " " << c.event;
      EXPECT_EQ(status.error(), c.error);
      EXPECT_TRUE(app.events().empty());
    }
  }
}

TEST(PopoutRelay, StampsTheVerifiedSenderAndDeliversToMainOnly) {
  FakeApp app;
  for (auto event : POPOUT_ALLOWED_EVENTS) {
    // The payload claims to come from main. The relay must overwrite that claim with the label of
    // the real caller and leave the other keys alone.
    json payload = {{"sourceLabel", "main"}, {"time", 12.5}};
    ASSERT_TRUE(popout_emit(app, "panel-s1-notes", {std::string(event), payload}).ok()) << event;
  }
  auto sent_events = app.events();
  // Equal counts show that each allowed event was delivered exactly once.
  ASSERT_EQ(sent_events.size(), POPOUT_ALLOWED_EVENTS.size());
  for (const auto& sent : sent_events) {
    EXPECT_EQ(sent.target, "main");
    EXPECT_EQ(sent.payload, (json{{"sourceLabel", "panel-s1-notes"}, {"time", 12.5}}));
  }
}

TEST(PopoutRelay, ReportsAFailedForward) {
  FakeApp app;
  // From here on the app's emits fail with this text, which the relay puts at the end of its own
  // message.
  app.fail_emits("no window");
  auto status = popout_emit(app, "panel-x", {"qv:seek-request", json::object()});
  EXPECT_EQ(status.error(), "popout_emit: failed to forward 'qv:seek-request' to main: no window");
}

TEST(Router, HostCommandsSkipTheGrantsAndUnknownNamesAreNotFound) {
  FakeApp app;
  RecordingCapture capture;
  framework::InvokeHandler dispatcher = [&](framework::App& a, const Invocation& c) {
    return dispatch_command(a, c, capture);
  };
  int checks = 0;
  // Refuses whatever it is asked and counts the questions, so a test can tell a call that skipped
  // the grants from one that was allowed.
  framework::AccessChecker refuse_all = [&](std::string_view key, std::string_view label, bool) {
    ++checks;
    return framework::AccessCheck{false, std::string(key) + " not allowed on window '" + std::string(label) + "'"};
  };
  // The callback stores the reply in a local variable by reference, which works because the router
  // answers before route_call returns. A later answer would write to a variable that is gone.
  auto route = [&](std::string name, bool from_app = true) {
    std::optional<framework::Reply> answer;
    framework::route_call(app, {}, dispatcher, refuse_all, call(std::move(name), json::object(), "panel-a"), from_app,
                          [&](framework::Reply reply) { answer = std::move(reply); });
    // Host commands and refusals are answered before the call returns.
    EXPECT_TRUE(answer.has_value());
    // If no answer came, an error reply takes its place, so the caller's comparison fails instead
    // of value() throwing.
    return answer.value_or(framework::Reply(error("no answer")));
  };
  EXPECT_EQ(route("system_audio_permission_granted").value(), true);
  // The checker refuses everything, so this answer was possible only because host commands do not
  // ask it.
  EXPECT_EQ(checks, 0);
  // The name is reported as received, with its trailing space, hence the two spaces before "not
  // found".
  EXPECT_EQ(route("popout_emit ").error(), "Command popout_emit  not found");
  EXPECT_EQ(route("nothing_here").error(), "Command nothing_here not found");
  EXPECT_EQ(route("plugin:event|emit").error(), "plugin:event|emit not allowed on window 'panel-a'");
  // The plugin call accounts for the single check, so the two unknown names were turned down
  // without asking.
  EXPECT_EQ(checks, 1);
  // Pages from anywhere else cannot call at all, not even the host's own commands.
  EXPECT_FALSE(route("system_audio_permission_granted", false).ok());
  // The count has not moved: a call from a foreign page is refused before the grants are
  // consulted.
  EXPECT_EQ(checks, 1);
}
