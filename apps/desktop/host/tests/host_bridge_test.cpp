// The script bridge, the grants and the window commands in the real host,
// driven from the pages themselves.
#include <gtest/gtest.h>

#include "host_process.h"

using talvane::testing::HostSandbox;
using nlohmann::json;

namespace {

class HostBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = sandbox_.start({});
    ASSERT_TRUE(sandbox_.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60)) << sandbox_.read_stderr(host_);
  }
  json in(const std::string& window, const std::string& body) { return sandbox_.eval(window, body); }
  void open_panel(const std::string& label) {
    auto created = in("main", "return await __TALVANE__.invoke('plugin:webview|create_webview_window', {options: "
                              "{label: '" + label + "', url: 'index.html', title: 'Notes', width: 420, height: 360}})");
    ASSERT_TRUE(created.is_null()) << created;
    ASSERT_TRUE(sandbox_.wait_for_probe({{"probe", "page-loaded"}, {"label", label}}, 30));
  }
  HostSandbox sandbox_{TALVANE_TEST_HOST};
  HostSandbox::Process host_;
};

TEST_F(HostBridge, PopoutEmitReachesMainOnlyWithTheVerifiedSender) {
  open_panel("panel-s1-notes");
  open_panel("panel-s1-video");
  const char* record = "window.__got = []; await __TALVANE__.listen('qv:seek-request', e => window.__got.push(e.payload)); return true";
  ASSERT_EQ(in("main", record), true);
  ASSERT_EQ(in("panel-s1-video", record), true);
  auto sent = in("panel-s1-notes",
                 "return await __TALVANE__.invoke('popout_emit', {event: 'qv:seek-request', payload: {time: 3, sourceLabel: 'main'}})");
  EXPECT_TRUE(sent.is_null()) << sent;
  EXPECT_EQ(in("main", "await new Promise(r => setTimeout(r, 100)); return window.__got"),
            json::parse(R"([{"time":3,"sourceLabel":"panel-s1-notes"}])"));
  EXPECT_EQ(in("panel-s1-video", "return window.__got"), json::array());
}

TEST_F(HostBridge, RefusalsAndUnknownCommandsComeBackAsTheHostsText) {
  open_panel("panel-s1-notes");
  EXPECT_EQ(in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:event|emit', {event: 'x', payload: {}})"),
            (json{{"error", "plugin:event|emit not allowed on window 'panel-s1-notes'"}}));
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('no_such_command')"),
            (json{{"error", "Command no_such_command not found"}}));
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('popout_emit', {event: 'qv:seek-request', payload: {}})"),
            (json{{"error", "popout_emit rejected: caller 'main' is not a pop-out window"}}));
  EXPECT_EQ(in("panel-s1-notes", "return await __TALVANE__.invoke('system_audio_permission_granted')"), true);
  // A script without this window's bootstrap cannot speak for it.
  EXPECT_EQ(in("main",
               "return await window.webkit.messageHandlers.talvane.postMessage(JSON.stringify({command: "
               "'system_audio_permission_granted', args: {}}))"),
            (json{{"error", "Malformed call"}}));
}

TEST_F(HostBridge, WindowCommandsKeepPopoutsToTheirOwnWindow) {
  open_panel("panel-s1-notes");
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|get_all_windows')"),
            json::parse(R"(["main","panel-s1-notes"])"));
  EXPECT_EQ(in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:window|close', {label: 'main'})"),
            (json{{"error", "window 'panel-s1-notes' may not close window 'main'"}}));
  EXPECT_TRUE(in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:window|set_focus', {label: 'main'})").is_null());
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|is_decorated', {label: 'main'})"), false);
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:window|destroy', {label: 'main'})"),
            (json{{"error", "plugin:window|destroy not allowed on window 'main'"}}));
  for (auto options : {R"({label: 'settings', url: 'index.html'})", R"({label: 'panel-x', url: 'https://example.org/'})",
                       R"({label: 'panel-s1-notes', url: 'index.html'})", R"({label: 'panel-a b', url: 'index.html'})"})
    EXPECT_TRUE(in("main", std::string("return await __TALVANE__.invoke('plugin:webview|create_webview_window', {options: ") +
                               options + "})")
                    .contains("error"))
        << options;
  EXPECT_TRUE(in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:webview|create_webview_window', "
                                   "{options: {label: 'panel-y', url: 'index.html'}})")
                  .contains("error"));
}

TEST_F(HostBridge, ClosingMainClosesThePopoutsAndEndsTheProgram) {
  open_panel("panel-s1-notes");
  in("main", "setTimeout(() => __TALVANE__.invoke('plugin:window|close', {label: 'main'}), 50); return true");
  EXPECT_EQ(sandbox_.wait(host_, 20), 0);
}

// Clicks a link made in the page, as a user would.
std::string click_link(const std::string& href, const std::string& target, bool ctrl = false) {
  return "const before = location.href; const a = document.createElement('a'); a.href = '" + href + "'; a.target = '" + target +
         "'; a.textContent = 'link'; document.body.append(a); a.dispatchEvent(new MouseEvent('click', "
         "{bubbles: true, cancelable: true, button: 0, ctrlKey: " + (ctrl ? "true" : "false") +
         "})); a.remove(); await new Promise(r => setTimeout(r, 200)); return location.href === before";
}

TEST_F(HostBridge, OutsideLinksGoToTheSystemHandlerAndTheAppStays) {
  EXPECT_EQ(in("main", click_link("https://example.org/new-tab", "_blank")), true);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "url-launched"}, {"url", "https://example.org/new-tab"}}, 10));
  EXPECT_EQ(in("main", click_link("mailto:help@example.org", "", true)), true);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "url-launched"}, {"url", "mailto:help@example.org"}}, 10));
  // A plain click on a remote link is not followed either: the page would lose the app and its bridge.
  EXPECT_EQ(in("main", click_link("https://example.org/plain", "")), true);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "url-launched"}, {"url", "https://example.org/plain"}}, 10));
  // Outside the opener's schemes nothing opens, and the app stays.
  EXPECT_EQ(in("main", click_link("file:///etc/passwd", "_blank")), true);
  EXPECT_EQ(in("main", "const before = location.href; setTimeout(() => { location.href = 'ftp://example.org/x' }, 10); "
                       "await new Promise(r => setTimeout(r, 300)); return location.href === before"),
            true);
  EXPECT_EQ(sandbox_.count_probes({{"probe", "url-launched"}}), 3u);
}

TEST_F(HostBridge, APopoutOpensNoOutsideLinks) {
  open_panel("panel-s1-notes");
  EXPECT_EQ(in("panel-s1-notes", click_link("https://example.org/from-panel", "_blank")), true);
  EXPECT_EQ(in("panel-s1-notes", "return await __TALVANE__.invoke('plugin:opener|open_url', {url: 'https://example.org/'})"),
            (json{{"error", "plugin:opener|open_url not allowed on window 'panel-s1-notes'"}}));
  EXPECT_EQ(sandbox_.count_probes({{"probe", "url-launched"}}), 0u);
}

TEST_F(HostBridge, SecondStartDeepLinkReachesTheMainPage) {
  ASSERT_EQ(in("main", "window.__links = []; await __TALVANE__.listen('deep-link://new-url', e => window.__links.push(e.payload)); return true"),
            true);
  auto second = sandbox_.start({"talvane://session/abc"});
  EXPECT_EQ(sandbox_.wait(second, 20), 0);
  EXPECT_EQ(in("main", "for (let i = 0; i < 50 && !window.__links.length; i++) await new Promise(r => setTimeout(r, 50)); return window.__links"),
            json::parse(R"([["talvane://session/abc"]])"));
  EXPECT_EQ(in("main", "return await __TALVANE__.invoke('plugin:deep-link|get_current')"),
            json::parse(R"(["talvane://session/abc"])"));
}

}  // namespace
