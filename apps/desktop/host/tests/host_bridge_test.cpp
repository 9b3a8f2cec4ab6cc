// The script bridge, the grants and the window commands in the real host,
// driven from the pages themselves.
#include <gtest/gtest.h>

#include "host_process.h"

using nlohmann::json;
using talvane::testing::HostSandbox;

namespace {

// Waits in the page until `check()` gives something truthy (at most 20 s), and returns it.
const std::string kUntil =
    "const until = async (check) => { for (let i = 0; i < 400; i++) { const v = await check(); if (v) return v; "
    "await new Promise(r => setTimeout(r, 50)) } return null }; ";

// Gives each test its own sandbox and a host whose main page has loaded. Tests run script in a
// named window through in() and compare the JSON that comes back, or wait for the probes the host
// reports.
class HostBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The wait matters: the tests run script in the page of `main` straight away, so it has to be
    // loaded first.
    host_ = sandbox_.start({});
    ASSERT_TRUE(sandbox_.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60))
        << sandbox_.read_stderr(host_);
  }
  // Puts `until` in front of every body, so any script can use it. A call the host refuses comes
  // back as an object with an `error` text, which the tests compare directly.
  json in(const std::string& window, const std::string& body) { return sandbox_.eval(window, kUntil + body); }
  // Opens a pop-out from `main` and returns once its page has loaded, so that the caller can run
  // script in it at once. The label is pasted into a single-quoted script string and must not
  // contain a quote. A failed ASSERT leaves only this helper, not the calling test.
  void open_panel(const std::string& label) {
    auto created = in("main",
                      "return await __TALVANE__.invoke('plugin:webview|create_webview_window', {options: "
                      "{label: '" +
                          label + "', url: 'index.html', title: 'Notes', width: 420, height: 360}})");
    // The command has no result, so success is null and anything else is printed as the reason.
    ASSERT_TRUE(created.is_null()) << created;
    ASSERT_TRUE(sandbox_.wait_for_probe({{"probe", "page-loaded"}, {"label", label}}, 30));
  }
  // The host still answers calls from `main`.
  void expect_alive() {
    EXPECT_EQ(in("main", "return await __TALVANE__.invoke('system_audio_permission_granted')"), true);
  }
  HostSandbox sandbox_{TALVANE_TEST_HOST};
  HostSandbox::Process host_;
};

TEST_F(HostBridge, PopoutEmitReachesMainOnlyWithTheVerifiedSender) {
  open_panel("panel-s1-notes");
  open_panel("panel-s1-video");
  // Collects the relayed payloads in one listener and raises a flag in another. The same script
  // runs in both windows, so their results can be compared.
  const char* record =
      "window.__got = []; await __TALVANE__.listen('qv:seek-request', e => window.__got.push(e.payload)); "
      "window.__done = false; await __TALVANE__.listen('test:done', () => { window.__done = true }); return true";
  ASSERT_EQ(in("main", record), true);
  ASSERT_EQ(in("panel-s1-video", record), true);
  // The payload claims to come from `main`. The host must replace that with the label of the
  // window that really called, and leave `time` as it is.
  auto sent = in("panel-s1-notes",
                 "return await __TALVANE__.invoke('popout_emit', {event: 'qv:seek-request', payload: {time: 3, "
                 "sourceLabel: 'main'}})");
  EXPECT_TRUE(sent.is_null()) << sent;
  EXPECT_EQ(in("main", "return await until(() => window.__got.length && window.__got)"),
            json::parse(R"([{"time":3,"sourceLabel":"panel-s1-notes"}])"));
  // Events reach a window in order: once a later one arrived, the relayed one did not come.
  ASSERT_TRUE(
      in("main", "return await __TALVANE__.invoke('plugin:event|emit', {event: 'test:done', payload: {}})").is_null());
  // Waits for the flag first; reading the list at once would prove nothing, as a relayed event
  // might still be on its way.
  EXPECT_EQ(in("panel-s1-video", "await until(() => window.__done); return window.__got"), json::array());
}

TEST_F(HostBridge, RefusalsAndUnknownCommandsComeBackAsTheHostsText) {
  open_panel("panel-s1-notes");
  EXPECT_EQ(in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:event|emit', {event: 'x', payload: {}})"),
            (json{{"error", "plugin:event|emit not allowed on window 'panel-s1-notes'"}}));
  // `main` asks here, so the answer is about the missing command and not about a grant.
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('no_such_command')"),
            (json{{"error", "Command no_such_command not found"}}));
  // The reverse of the first refusal: this command is for pop-outs, and `main` is turned away.
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('popout_emit', {event: 'qv:seek-request', payload: {}})"),
            (json{{"error", "popout_emit rejected: caller 'main' is not a pop-out window"}}));
  // The same pop-out gets an answer here, so grants are decided per command and do not shut a
  // pop-out off completely.
  EXPECT_EQ(in("panel-s1-notes", "return await __TALVANE__.invoke('system_audio_permission_granted')"), true);
  // A script without this window's bootstrap cannot speak for it.
  EXPECT_EQ(in("main",
               "return await window.webkit.messageHandlers.talvane.postMessage(JSON.stringify({command: "
               "'system_audio_permission_granted', args: {}}))"),
            (json{{"error", "Malformed call"}}));
}

// Sends calls of the wrong shape past the page's own invoke function, straight to the message
// handler. Each must be answered with an error while the host keeps running. The sandboxed frame
// has an origin of its own, so it passes its answer to the page by postMessage.
TEST_F(HostBridge, MalformedCallsAreRefusedAndTheHostCarriesOn) {
  const std::string post = "return await window.webkit.messageHandlers.talvane.postMessage(";
  // Each entry is script source. The quoted ones arrive as text: a wrong token or command type, an
  // array, cut-off JSON and 100 nested brackets. The last two arrive as a number and an object
  // instead of text.
  for (const std::string& message :
       {std::string("'{\"command\":\"x\",\"token\":1}'"), std::string("'{\"command\":7,\"token\":\"t\"}'"),
        std::string("'[\"command\"]'"), std::string("'{'"), std::string("'" + std::string(100, '[') + "'"),
        std::string("42"), std::string("{command: 'x'}")})
    EXPECT_EQ(in("main", post + message + ")"), (json{{"error", "Malformed call"}})) << message;
  // The same from a sandboxed frame inside the page.
  EXPECT_EQ(in("main", R"(
      const answer = new Promise((resolve) => window.addEventListener('message', (e) => resolve(e.data), { once: true }))
      const frame = document.createElement('iframe')
      frame.setAttribute('sandbox', 'allow-scripts')
      frame.srcdoc = `<script>window.webkit.messageHandlers.talvane.postMessage('{"command":"x","token":1}')
        .then((v) => parent.postMessage('answered ' + v, '*'), (e) => parent.postMessage(String(e), '*'))</script>`
      document.body.append(frame)
      const text = await answer
      frame.remove()
      return text)"),
            "Error: Malformed call");
  // Window settings of the wrong type are the page's error, not the host's end.
  for (auto options :
       {R"({label: 'panel-a', url: 'index.html', width: 'wide'})", R"({label: 'panel-a', url: 'index.html', title: 7})",
        R"({label: 7, url: 'index.html'})", R"({label: 'panel-a', url: 'index.html', height: 1e300})"}) {
    // The options are pasted in as a script object, so the wrong types reach the host as the page
    // wrote them.
    auto answer =
        in("main", std::string("return await __TALVANE__.invoke('plugin:webview|create_webview_window', {options: ") +
                       options + "})");
    ASSERT_TRUE(answer.contains("error")) << options;
    // Looks for the common part of the message only, since the rest may differ with the setting at
    // fault.
    EXPECT_NE(answer["error"].get<std::string>().find("invalid args `options`"), std::string::npos) << answer;
  }
  expect_alive();
  // No refused request left a window behind.
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|get_all_windows')"), json::parse(R"(["main"])"));
}

TEST_F(HostBridge, WindowCommandsKeepPopoutsToTheirOwnWindow) {
  open_panel("panel-s1-notes");
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|get_all_windows')"),
            json::parse(R"(["main","panel-s1-notes"])"));
  // A pop-out may not close another window, but the next call shows that it may bring `main` to
  // the front.
  EXPECT_EQ(in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:window|close', {label: 'main'})"),
            (json{{"error", "window 'panel-s1-notes' may not close window 'main'"}}));
  EXPECT_TRUE(
      in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:window|set_focus', {label: 'main'})").is_null());
  // The configuration asks for decorations; the set-up step has taken them off by the time the
  // page runs.
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|is_decorated', {label: 'main'})"), false);
  // Even `main` may not destroy itself: the grant is missing, whichever window is named.
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|destroy', {label: 'main'})"),
            (json{{"error", "plugin:window|destroy not allowed on window 'main'"}}));
  // Refused in turn: a label without the panel prefix, a remote address, a label already in use,
  // and a label with a space.
  for (auto options :
       {R"({label: 'settings', url: 'index.html'})", R"({label: 'panel-x', url: 'https://example.org/'})",
        R"({label: 'panel-s1-notes', url: 'index.html'})", R"({label: 'panel-a b', url: 'index.html'})"})
    EXPECT_TRUE(
        in("main", std::string("return await __TALVANE__.invoke('plugin:webview|create_webview_window', {options: ") +
                       options + "})")
            .contains("error"))
        << options;
  // The options would do if `main` sent them; it is the calling pop-out that is refused.
  EXPECT_TRUE(in("panel-s1-notes",
                 "return await __TALVANE__.invoke('plugin:webview|create_webview_window', "
                 "{options: {label: 'panel-y', url: 'index.html'}})")
                  .contains("error"));
}

TEST_F(HostBridge, InnerSizeIsThePagesAndOuterSizeTheWindows) {
  auto inner = in("main", "return await __TALVANE__.invoke('plugin:window|inner_size', {label: 'main'})");
  auto outer = in("main", "return await __TALVANE__.invoke('plugin:window|outer_size', {label: 'main'})");
  // The configured size, which the window has to keep after its frame is removed.
  EXPECT_EQ(outer, (json{{"width", 1280}, {"height", 800}}));
  // Compared with what the page measures itself, so the command has to report in the page's own
  // units.
  EXPECT_EQ(inner, in("main", "return {width: window.innerWidth, height: window.innerHeight}"));
  // Without the native frame the page still reaches every edge: no frame of the window shows
  // around it (the edges resize the window, see the title-bar test).
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|is_decorated', {label: 'main'})"), false);
  EXPECT_EQ(inner, outer);
}

TEST_F(HostBridge, APopoutWindowThatListensForItsCloseRequestGoesWhenItsPageSays) {
  open_panel("panel-s-1-notes");
  // Asks `main`, because the pop-out may already be gone when the list is needed.
  const auto windows = [&] { return in("main", "return await __TALVANE__.invoke('plugin:window|get_all_windows')"); };
  // The page hears the request, tells main, and only then destroys its own window.
  ASSERT_EQ(in("panel-s-1-notes",
               "await __TALVANE__.listen('window-close-requested', async () => { "
               "await __TALVANE__.invoke('popout_emit', {event: 'qv:popout-lifecycle', payload: {state: 'closed'}}); "
               "window.__asked = true }); return true"),
            true);
  // Main has to listen before the close is requested, or the event could pass before anyone hears
  // it.
  ASSERT_EQ(in("main",
               "window.__said = []; await __TALVANE__.listen('qv:popout-lifecycle', e => "
               "window.__said.push(e.payload)); return true"),
            true);
  // Null means only that the request was accepted; the window is still open at this point.
  EXPECT_TRUE(
      in("main", "return await __TALVANE__.invoke('plugin:window|close', {label: 'panel-s-1-notes'})").is_null());
  EXPECT_EQ(in("main", "return await until(() => window.__said.length && window.__said)"),
            json::parse(R"([{"state":"closed","sourceLabel":"panel-s-1-notes"}])"));
  // With a listener in place, closing is only a request: the window stays until its page destroys
  // it.
  EXPECT_EQ(windows(), json::parse(R"(["main","panel-s-1-notes"])"));
  // The window goes with the script still in it: the page asks a moment later.
  EXPECT_EQ(
      in("panel-s-1-notes",
         "setTimeout(() => __TALVANE__.invoke('plugin:window|destroy', {label: 'panel-s-1-notes'}), 50); return true"),
      true);
  // Polls, because the destroy comes 50 ms later. The check gives false while two windows remain
  // and the list itself once one is left.
  EXPECT_EQ(in("main",
               "return await until(async () => { const w = await __TALVANE__.invoke('plugin:window|get_all_windows'); "
               "return w.length === 1 && w })"),
            json::parse(R"(["main"])"));

  // A page that reloaded no longer listens: the request closes its window at once.
  open_panel("panel-s-1-video");
  // This listener does nothing, so if it outlived the reload the window would stay open and the
  // last check would fail.
  ASSERT_EQ(in("panel-s-1-video", "await __TALVANE__.listen('window-close-requested', () => {}); return true"), true);
  // Delayed so that the script can return its result before the reload takes its page away.
  in("panel-s-1-video", "setTimeout(() => location.reload(), 0); return true");
  const json reloaded = {{"probe", "page-loaded"}, {"label", "panel-s-1-video"}};
  // open_panel already saw the first load, so only a second probe for the same label shows that
  // the reload has finished.
  ASSERT_TRUE(sandbox_.wait_for_count(reloaded, 2, 30));
  ASSERT_EQ(sandbox_.count_probes(reloaded), 2u);
  EXPECT_TRUE(
      in("main", "return await __TALVANE__.invoke('plugin:window|close', {label: 'panel-s-1-video'})").is_null());
  // The page never calls destroy here, so the window can only go because the host closes it
  // itself.
  EXPECT_EQ(in("main",
               "return await until(async () => { const w = await __TALVANE__.invoke('plugin:window|get_all_windows'); "
               "return w.length === 1 && w })"),
            json::parse(R"(["main"])"));
}

TEST_F(HostBridge, ClosingMainClosesThePopoutsAndEndsTheProgram) {
  open_panel("panel-s1-notes");
  // Delayed so that this script can still answer; closing at once could take the page away before
  // its result is delivered.
  in("main", "setTimeout(() => __TALVANE__.invoke('plugin:window|close', {label: 'main'}), 50); return true");
  // The host has to end by itself with code 0, although a pop-out was still open when main closed.
  EXPECT_EQ(sandbox_.wait(host_, 20), 0);
}

// Clicks a link made in the page from script (no person's click), and reports whether the page stayed.
std::string script_click(const std::string& href, const std::string& target, bool ctrl = false) {
  // Both texts are pasted into single-quoted script strings, so they must not contain a quote. An
  // empty target makes an ordinary link, and `ctrl` sets the held key on the made-up click. The
  // address is compared right after the click, so a later move of the page has to be checked
  // separately.
  return "const before = location.href; const a = document.createElement('a'); a.href = '" + href + "'; a.target = '" +
         target +
         "'; a.textContent = 'link'; document.body.append(a); a.dispatchEvent(new MouseEvent('click', "
         "{bubbles: true, cancelable: true, button: 0, ctrlKey: " +
         (ctrl ? "true" : "false") + "})); a.remove(); return location.href === before";
}

TEST_F(HostBridge, LinksMeantForOutsideGoToTheSystemHandlerAndTheAppStays) {
  // The new-tab target marks this link as meant for outside.
  EXPECT_EQ(in("main", script_click("https://example.org/new-tab", "_blank")), true);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "url-launched"}, {"url", "https://example.org/new-tab"}}, 30));
  // No target this time: the held Ctrl key and the mailto scheme are what differ from an ordinary
  // link.
  EXPECT_EQ(in("main", script_click("mailto:help@example.org", "", true)), true);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "url-launched"}, {"url", "mailto:help@example.org"}}, 30));
  // Outside the opener's schemes nothing opens, and the app stays.
  EXPECT_EQ(in("main", script_click("file:///etc/passwd", "_blank")), true);
  EXPECT_EQ(in("main", "location.href = 'ftp://example.org/x'; return true"), true);
  // Waiting for the refusal makes sure the host has decided before the page's protocol is read.
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "navigation-refused"}, {"uri", "ftp://example.org/x"}}, 30));
  EXPECT_EQ(in("main", "return location.protocol"), "app:");
  // Exactly two, the https and the mailto link; neither the file link nor the ftp address added
  // one.
  EXPECT_EQ(sandbox_.count_probes({{"probe", "url-launched"}}), 2u);
}

TEST_F(HostBridge, APlainLinkAPersonClicksGoesOutsideButNothingLeavesWithoutAClick) {
  // What a page loads by itself (a remote frame, a script that moves the page) is refused and
  // opens nothing. It runs from a frame's own markup: script run by the tests counts as a click.
  EXPECT_EQ(in("main", R"(
      const frame = document.createElement('iframe')
      frame.srcdoc = `<iframe src="https://example.org/framed"></iframe>
        <script>setTimeout(() => { top.location.href = 'https://example.org/scripted' }, 0)</script>`
      document.body.append(frame)
      return true)"),
            true);
  // Both refusals have to be seen before the launches are counted; a count of zero taken earlier
  // could simply be too soon.
  ASSERT_TRUE(sandbox_.wait_for_probe(
      {{"probe", "navigation-refused"}, {"uri", "https://example.org/framed"}, {"clicked", false}}, 30));
  ASSERT_TRUE(sandbox_.wait_for_probe(
      {{"probe", "navigation-refused"}, {"uri", "https://example.org/scripted"}, {"clicked", false}}, 30));
  EXPECT_EQ(sandbox_.count_probes({{"probe", "url-launched"}}), 0u);
  // A person's click on a plain remote link: the page stays, the link opens outside.
  EXPECT_EQ(
      in("main",
         "const a = document.createElement('a'); a.href = 'https://example.org/plain'; a.textContent = 'x'; "
         "a.style.cssText = 'position:fixed;left:100px;top:100px;width:200px;height:200px;display:block;z-index:9999'; "
         "document.body.append(a); return true"),
      true);
  // A real pointer click, unlike the events that script_click makes. The link covers 100 to 300 in
  // both directions of the page, so the point (200, 200) on the screen hits it as long as the
  // window lies within 100 pixels of the screen's corner.
  sandbox_.spawn({"/usr/bin/xdotool", "mousemove", "200", "200", "click", "1"}, {});
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "url-launched"}, {"url", "https://example.org/plain"}}, 20));
  EXPECT_EQ(in("main", "return location.protocol"), "app:");
}

TEST_F(HostBridge, APopoutOpensNoOutsideLinks) {
  open_panel("panel-s1-notes");
  // The page stays where it is, as in `main`, but here no launch may follow.
  EXPECT_EQ(in("panel-s1-notes", script_click("https://example.org/from-panel", "_blank")), true);
  EXPECT_EQ(
      in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:opener|open_url', {url: 'https://example.org/'})"),
      (json{{"error", "plugin:opener|open_url not allowed on window 'panel-s1-notes'"}}));
  // Covers both ways out, the link and the direct command.
  EXPECT_EQ(sandbox_.count_probes({{"probe", "url-launched"}}), 0u);
}

TEST_F(HostBridge, SecondStartDeepLinkReachesTheMainPage) {
  // The listener must be there before the second start, as the event is sent while that process
  // runs.
  ASSERT_EQ(in("main",
               "window.__links = []; await __TALVANE__.listen('deep-link://new-url', e => "
               "window.__links.push(e.payload)); return true"),
            true);
  // Starts the program again in the same sandbox with the link as its argument, while the first
  // host is still running.
  auto second = sandbox_.start({"talvane://session/abc"});
  // The second process must end on its own with code 0 instead of staying as another instance.
  EXPECT_EQ(sandbox_.wait(second, 20), 0);
  // The outer list holds the events received, the inner one the links of one event: one event with
  // one link.
  EXPECT_EQ(in("main", "return await until(() => window.__links.length && window.__links)"),
            json::parse(R"([["talvane://session/abc"]])"));
  // The link is also kept as the current one, for a page that asks instead of listening.
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:deep-link|get_current')"),
            json::parse(R"(["talvane://session/abc"])"));
}

// Frames of the app's own origin may use the microphone; a frame of any other origin
// never reaches the host's decision (WebKit's permissions policy refuses it first).
TEST(HostMedia, TheMicrophoneGoesToFramesOfTheAppsOwnOrigin) {
  // Does not use the HostBridge fixture, because that starts the host in SetUp and the sound
  // server has to run before it.
  HostSandbox sandbox{TALVANE_TEST_HOST};
  ASSERT_TRUE(sandbox.start_pulseaudio());
  auto host = sandbox.start({});
  ASSERT_TRUE(sandbox.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60)) << sandbox.read_stderr(host);
  // Runs inside the frame. It stops the tracks at once to release the microphone, then reports the
  // outcome together with the frame's origin.
  const std::string ask =
      "<script>navigator.mediaDevices.getUserMedia({audio: true}).then((s) => { s.getTracks().forEach((t) => "
      "t.stop()); "
      "parent.postMessage('granted ' + origin, '*') }, (e) => parent.postMessage(e.name + ' ' + origin, '*'))</script>";
  // `setup` is script that prepares `frame` before it is added to the page. The message listener
  // is in place before that too, so a quick answer is not lost.
  auto in_frame = [&](const std::string& setup) {
    return sandbox.eval("main", R"(
      const answer = new Promise((resolve) => window.addEventListener('message', (e) => resolve(e.data), { once: true }))
      const frame = document.createElement('iframe')
      )" + setup + R"(
      document.body.append(frame)
      const text = await answer
      frame.remove()
      return text)");
  };
  // dump() turns the markup into a quoted, escaped text that can stand in the script as a string
  // literal.
  const std::string html = json(ask).dump();
  // Sandboxing without allow-same-origin gives the frame an opaque origin, printed as "null". The
  // `allow` attribute does not change the refusal.
  EXPECT_EQ(
      in_frame(
          "frame.setAttribute('sandbox', 'allow-scripts'); frame.setAttribute('allow', 'microphone'); frame.srcdoc = " +
          html),
      "NotAllowedError null");
  // Has to be checked before the next two frames, whose requests do reach the host. Zero shows
  // that the refusal came without asking it.
  EXPECT_EQ(sandbox.count_probes({{"probe", "media-permission"}}), 0u);
  // A srcdoc frame without a sandbox takes over the origin of its parent page, and so does the
  // blob address below.
  EXPECT_EQ(in_frame("frame.srcdoc = " + html), "granted app://localhost");
  EXPECT_EQ(in_frame("frame.src = URL.createObjectURL(new Blob([" + html + "], {type: 'text/html'}))"),
            "granted app://localhost");
  // At least one, so the test does not depend on whether the host is asked again for the second
  // frame.
  EXPECT_GE(sandbox.count_probes({{"probe", "media-permission"}, {"allowed", true}}), 1u);
  // Nothing in this test makes the host end, so it is stopped here.
  sandbox.kill(host);
}

}  // namespace
