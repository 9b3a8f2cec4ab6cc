// The title bar's window calls on `main`, with a real window manager on the
// private display (maximising and minimising are the window manager's work).
#include <gtest/gtest.h>

#include <cstdio>

#include "host_process.h"

// Xlib defines macros such as None and Bool: it comes after everything else.
#include <X11/Xlib.h>

using nlohmann::json;
using talvane::testing::HostSandbox;

namespace {

// True once a window manager owns the screen.
bool window_manager_running() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool owned = XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) != 0;
  XCloseDisplay(display);
  return owned;
}

// What xdotool prints for `xdotool <arguments>`.
std::string xdotool(const std::string& arguments) {
  std::string out;
  if (FILE* pipe = ::popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

int field(const std::string& shell, const std::string& name) {
  auto at = shell.find(name + "=");
  return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + name.size() + 1);
}

}  // namespace

TEST(TitleBar, MinimizeMaximizeResizeAndCloseWorkOnMain) {
  HostSandbox sandbox{TALVANE_TEST_HOST};
  auto wm = sandbox.spawn({"/usr/bin/openbox", "--sm-disable"}, {});
  for (int i = 0; i < 400 && !window_manager_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(window_manager_running());
  auto host = sandbox.start({});
  ASSERT_TRUE(sandbox.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60)) << sandbox.read_stderr(host);
  auto in = [&](const std::string& body) { return sandbox.eval("main", body); };
  const std::string poll =
      "for (let i = 0; i < 400; i++) { if (await check()) return true; "
      "await new Promise(r => setTimeout(r, 50)) } return false";

  ASSERT_EQ(in("window.__sizes = []; await __TALVANE__.listen('window-resized', e => window.__sizes.push(e.payload)); "
               "return true"),
            true);
  ASSERT_TRUE(sandbox.wait_for_probe({{"probe", "decorations"}, {"label", "main"}, {"decorated", false}}, 20));

  // The edge of the frameless window still resizes it.
  auto geometry = xdotool("search --name '^Talvane$' getwindowgeometry --shell");
  int x = field(geometry, "X"), y = field(geometry, "Y"), width = field(geometry, "WIDTH"),
      height = field(geometry, "HEIGHT");
  ASSERT_EQ(width, 1280) << geometry;
  const std::string edge_x = std::to_string(x + width - 2), middle_y = std::to_string(y + height / 2);
  // On a busy machine the window manager can take the press before it knows the pointer is on
  // the edge, and the drag then moves nothing: drag again until the window follows.
  bool resized = false;
  for (int attempt = 0; attempt < 5 && !resized; ++attempt) {
    xdotool("mousemove " + edge_x + " " + middle_y + " mousedown 1");
    xdotool("mousemove " + std::to_string(x + width - 150) + " " + middle_y);
    xdotool("mousemove " + std::to_string(x + width - 200) + " " + middle_y + " mouseup 1");
    resized =
        in("const check = async () => window.__sizes.some(s => s.width < 1280 && s.width > 1000); " + poll) == true;
  }
  EXPECT_TRUE(resized);
  auto inner = in("return await __TALVANE__.invoke('plugin:window|inner_size', {label: 'main'})");
  EXPECT_EQ(inner, in("return {width: window.innerWidth, height: window.innerHeight}"));

  EXPECT_EQ(in("return await __TALVANE__.invoke('plugin:window|is_maximized', {label: 'main'})"), false);
  EXPECT_TRUE(in("return await __TALVANE__.invoke('plugin:window|toggle_maximize', {label: 'main'})").is_null());
  EXPECT_EQ(in("const check = () => __TALVANE__.invoke('plugin:window|is_maximized', {label: 'main'}); " + poll), true);
  EXPECT_EQ(in("const check = async () => window.__sizes.some(s => s.width > 1280); " + poll), true);
  EXPECT_TRUE(in("return await __TALVANE__.invoke('plugin:window|toggle_maximize', {label: 'main'})").is_null());
  EXPECT_EQ(
      in("const check = async () => !(await __TALVANE__.invoke('plugin:window|is_maximized', {label: 'main'})); " +
         poll),
      true);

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
