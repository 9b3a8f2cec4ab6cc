// The title bar's window calls on `main`, with a real window manager on the
// private display (maximising and minimising are the window manager's work).
#include <gtest/gtest.h>

#include "host_process.h"

using talvane::testing::HostSandbox;
using nlohmann::json;

TEST(TitleBar, MinimizeMaximizeAndCloseWorkOnMain) {
  HostSandbox sandbox{TALVANE_TEST_HOST};
  auto wm = sandbox.spawn({"/usr/bin/openbox", "--sm-disable"}, {});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto host = sandbox.start({});
  ASSERT_TRUE(sandbox.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60)) << sandbox.read_stderr(host);
  auto in = [&](const std::string& body) { return sandbox.eval("main", body); };
  const std::string poll = "for (let i = 0; i < 100; i++) { if (await check()) return true; "
                           "await new Promise(r => setTimeout(r, 50)) } return false";

  ASSERT_EQ(in("window.__sizes = []; await __TALVANE__.listen('window-resized', e => window.__sizes.push(e.payload)); return true"), true);
  EXPECT_EQ(in("return await __TALVANE__.invoke('plugin:window|is_maximized', {label: 'main'})"), false);
  EXPECT_TRUE(in("return await __TALVANE__.invoke('plugin:window|toggle_maximize', {label: 'main'})").is_null());
  EXPECT_EQ(in("const check = () => __TALVANE__.invoke('plugin:window|is_maximized', {label: 'main'}); " + poll), true);
  EXPECT_EQ(in("const check = async () => window.__sizes.some(s => s.width > 1280); " + poll), true);
  EXPECT_TRUE(in("return await __TALVANE__.invoke('plugin:window|toggle_maximize', {label: 'main'})").is_null());
  EXPECT_EQ(in("const check = async () => !(await __TALVANE__.invoke('plugin:window|is_maximized', {label: 'main'})); " + poll), true);

  EXPECT_TRUE(in("return await __TALVANE__.invoke('plugin:window|minimize', {label: 'main'})").is_null());
  EXPECT_EQ(in("const check = () => __TALVANE__.invoke('plugin:window|is_minimized', {label: 'main'}); " + poll), true);

  // Pressing on the drag region asks for the move (the pointer press itself comes from the user).
  EXPECT_EQ(in("const bar = document.createElement('div'); bar.setAttribute('data-drag-region', ''); "
               "bar.style.cssText = 'position:fixed;top:0;left:0;width:300px;height:40px'; document.body.append(bar); "
               "const e = new MouseEvent('mousedown', {bubbles: true, cancelable: true, button: 0, detail: 1}); "
               "bar.dispatchEvent(e); bar.remove(); return e.defaultPrevented"),
            true);

  in("setTimeout(() => __TALVANE__.invoke('plugin:window|close', {label: 'main'}), 50); return true");
  EXPECT_EQ(sandbox.wait(host, 20), 0);
  sandbox.kill(wm);
}
