// The capture-source list against real windows on a private Xvfb display.
// Xvfb runs no window manager, so the tests either leave the root without a
// client list or set _NET_CLIENT_LIST themselves, as a window manager would.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#undef Status

#include <cmath>
#include <cstring>
#include <memory>

#include "screen_capture/screen_capture.h"
#include "screen_capture/tests/png_decoding.h"

namespace talvane::screen_capture {
namespace {

using nlohmann::ordered_json;

// Whether a test publishes _NET_CLIENT_LIST; with none the root window has no such property at
// all.
enum class Manager { none, client_list };

std::string manager_name(Manager manager) {
  return manager == Manager::none ? "withoutWindowManager" : "withClientList";
}

// Lets a unique_ptr own the connection. It is not called for a null pointer, so a display that
// failed to open needs no special case.
struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// The two separate properties by which a window can be marked as minimised. Neither unmaps the
// window here, so a marked window is left out because of its mark alone.
enum class Mark { none, wm_state_iconic, net_wm_state_hidden };

// The defaults describe a visible, plain red window without a title; a test names only the fields
// that differ. A null title leaves its property unset, while an empty one sets it with no bytes.
struct WindowSpec {
  const char* net_wm_name = nullptr;  // UTF-8 title
  const char* wm_name = nullptr;      // the older title property
  int x = 100;
  int y = 100;
  unsigned width = 400;
  unsigned height = 300;
  unsigned long colour = 0xff0000;
  bool mapped = true;
  Mark mark = Mark::none;
  bool override_redirect = false;
  // Read by publish_client_list alone; the window itself is created the same either way.
  bool in_client_list = true;
};

// A window of the test's own connection, gone when the object goes.
class TestWindow {
 public:
  // Sets every attribute and property before mapping, so the window is complete once it becomes
  // visible.
  TestWindow(Display* display, const WindowSpec& spec) : display_(display), spec_(spec) {
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), spec.x, spec.y, spec.width, spec.height, 0, 0,
                                  spec.colour);
    if (spec.override_redirect) {
      XSetWindowAttributes attributes{};
      attributes.override_redirect = True;
      XChangeWindowAttributes(display, window_, CWOverrideRedirect, &attributes);
    }
    if (spec.net_wm_name) {
      XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                      XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(spec.net_wm_name), int(std::strlen(spec.net_wm_name)));
    }
    if (spec.wm_name) XStoreName(display, window_, spec.wm_name);
    if (spec.mark == Mark::wm_state_iconic) {
      const Atom wm_state = XInternAtom(display, "WM_STATE", False);
      // Xlib takes 32-bit property data as an array of long, even where long has 64 bits. An array
      // of 32-bit integers would be misread there.
      const long state[] = {IconicState, None};
      XChangeProperty(display, window_, wm_state, wm_state, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(state), 2);
    }
    if (spec.mark == Mark::net_wm_state_hidden) {
      const long hidden[] = {long(XInternAtom(display, "_NET_WM_STATE_HIDDEN", False))};
      XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(hidden), 1);
    }
    if (spec.mapped) XMapWindow(display, window_);
    // Xlib buffers requests. Waiting until the server has handled them makes the window visible to
    // list_capture_sources, which is not handed this connection.
    XSync(display, False);
  }
  // Syncs as well, so the window is really gone when the object is, which the vanished-window test
  // relies on.
  ~TestWindow() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Window id() const { return window_; }
  const WindowSpec& spec() const { return spec_; }
  // The id the source list must give this window: its X id in decimal, so 0x200001 becomes
  // "window-2097153".
  std::string source_id() const { return "window-" + std::to_string(uint32_t(window_)); }

 private:
  Display* display_;
  WindowSpec spec_;
  Window window_ = 0;
};

class CaptureSourcesTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs, hence its check for a null
  // display.
  void SetUp() override { ASSERT_TRUE(display_) << "no display: run under scripts/with-xvfb"; }
  void TearDown() override {
    if (!display_) return;
    // The property belongs to the root window, which every test on this display shares. Left
    // behind, it would make a later test without a manager follow an old list.
    XDeleteProperty(x(), DefaultRootWindow(x()), XInternAtom(x(), "_NET_CLIENT_LIST", False));
    XSync(x(), False);
  }

  Display* x() const { return display_.get(); }

  // What a window manager would publish for these windows, in this order.
  void publish_client_list(const std::vector<const TestWindow*>& windows) {
    std::vector<long> ids;
    // When every window is filtered out, the property is still set, with no entries. That differs
    // from having no property: an empty list means no window is managed.
    for (const TestWindow* window : windows) {
      if (window->spec().in_client_list) ids.push_back(long(window->id()));
    }
    XChangeProperty(x(), DefaultRootWindow(x()), XInternAtom(x(), "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()), int(ids.size()));
    XSync(x(), False);
  }

  // Reports a failure and returns an empty array, so the caller goes on and its own size check
  // stops it.
  ordered_json list() {
    auto sources = list_capture_sources();
    EXPECT_TRUE(sources.ok()) << (sources.ok() ? "" : sources.error());
    return sources.ok() ? *sources : ordered_json::array();
  }

  static std::vector<ordered_json> windows_of(const ordered_json& sources) {
    std::vector<ordered_json> windows;
    for (const auto& source : sources) {
      if (source["source_type"] == "window") windows.push_back(source);
    }
    return windows;
  }

  std::unique_ptr<Display, DisplayCloser> display_{XOpenDisplay(nullptr)};
};

// A failed ASSERT leaves only this helper; the calling test carries on with its next line.
void expect_thumbnail(const ordered_json& source, uint32_t width, uint32_t height) {
  ASSERT_TRUE(source["thumbnail"].is_string()) << source["name"];
  const auto image = testing::decode_png_data_url(source["thumbnail"].get<std::string>());
  ASSERT_TRUE(image) << "thumbnail of " << source["name"] << " is not a PNG data URL";
  EXPECT_EQ(image->width, width);
  EXPECT_EQ(image->height, height);
}

// Returns the middle pixel as 0xRRGGBB. An image that cannot be decoded gives 0xdeadbeef, which
// has a non-zero top byte and so equals no real colour.
uint32_t centre_colour(const ordered_json& source) {
  const auto image = testing::decode_png_data_url(source["thumbnail"].get<std::string>());
  if (!image) return 0xdeadbeef;
  // Four bytes per pixel, of which the first three are red, green and blue. For 720 by 540 the
  // middle is row 270, column 360, at byte (270 * 720 + 360) * 4 = 779040.
  const uint8_t* p = image->pixels.data() + (size_t{image->height / 2} * image->width + image->width / 2) * 4;
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

class EligibleWindow : public CaptureSourcesTest, public ::testing::WithParamInterface<Manager> {};

// Only the first window may be listed: the second is marked iconic and the third has no title. The
// result must be the same with and without a client list.
TEST_P(EligibleWindow, ListsTheScreenThenTheOneEligibleWindow) {
  TestWindow eligible(x(), {.net_wm_name = "Lecture slides", .colour = 0xff0000});
  TestWindow minimised(x(), {.net_wm_name = "Minimised notes",
                             .width = 200,
                             .height = 100,
                             .colour = 0x00ff00,
                             .mark = Mark::wm_state_iconic});
  TestWindow untitled(x(), {.x = 600, .width = 300, .height = 200, .colour = 0x0000ff});
  if (GetParam() == Manager::client_list) publish_client_list({&eligible, &minimised, &untitled});

  const ordered_json sources = list();
  ASSERT_EQ(sources.size(), 2u) << sources.dump(1).substr(0, 2000);

  const auto& screen = sources[0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : screen.items()) keys.push_back(key);
  // ordered_json keeps the keys as they were inserted, so this checks their order as well as their
  // names.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "source_type", "thumbnail", "width", "height"}));
  EXPECT_EQ(screen["source_type"], "screen");
  // rfind from position 0 tests for a prefix, leaving the rest of the id, and below the rest of
  // the name, open.
  EXPECT_EQ(screen["id"].get<std::string>().rfind("monitor-", 0), 0u);
  EXPECT_EQ(screen["name"].get<std::string>().rfind("Screen 1", 0), 0u);
  EXPECT_EQ(screen["width"], 1920);
  EXPECT_EQ(screen["height"], 1080);
  // Thumbnails are fitted into 960 by 540 with their proportions kept, so 1920 by 1080 is halved.
  expect_thumbnail(screen, 960, 540);

  const auto& window = sources[1];
  keys.clear();
  for (const auto& [key, value] : window.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "source_type", "thumbnail", "width", "height"}));
  EXPECT_EQ(window["id"], eligible.source_id());
  EXPECT_EQ(window["name"], "Lecture slides");
  EXPECT_EQ(window["source_type"], "window");
  EXPECT_EQ(window["width"], 400);
  EXPECT_EQ(window["height"], 300);
  // The smaller of 960 / 400 = 2.4 and 540 / 300 = 1.8 is the scale, giving 720 by 540: small
  // windows are enlarged.
  expect_thumbnail(window, 720, 540);
  // The minimised window is still mapped and overlaps this one, but covers only x 100 to 300 and y
  // 100 to 200. The centre, at (300, 250), stays clear of it.
  EXPECT_EQ(centre_colour(window), 0xff0000u);
}

INSTANTIATE_TEST_SUITE_P(Managers, EligibleWindow, ::testing::Values(Manager::none, Manager::client_list),
                         [](const auto& info) { return manager_name(info.param); });

// One window and what the list must make of it under each manager. The thumbnail flag and the
// listed name are compared only where the window is expected in the list.
struct EdgeCase {
  const char* name;
  WindowSpec window;
  bool listed_without_manager;
  bool listed_with_client_list;
  bool has_thumbnail;
  const char* listed_name;
};

class EdgeWindows : public CaptureSourcesTest, public ::testing::WithParamInterface<std::tuple<EdgeCase, Manager>> {};

// Runs one edge case under one manager. The window is alone on the display, so the list holds
// either exactly it or no window.
TEST_P(EdgeWindows, FollowTheFilter) {
  const auto& [c, manager] = GetParam();
  TestWindow window(x(), c.window);
  if (manager == Manager::client_list) publish_client_list({&window});

  const auto windows = windows_of(list());
  const bool expected = manager == Manager::none ? c.listed_without_manager : c.listed_with_client_list;
  ASSERT_EQ(windows.size(), expected ? 1u : 0u);
  if (!expected) return;
  EXPECT_EQ(windows[0]["id"], window.source_id());
  EXPECT_EQ(windows[0]["name"], c.listed_name);
  EXPECT_EQ(windows[0]["width"], c.window.width);
  EXPECT_EQ(windows[0]["height"], c.window.height);
  if (c.has_thumbnail) {
    // The same fit as for the screens: a 10 by 10 window gets min(96, 54) = 54 and so a 540 by 540
    // thumbnail.
    const auto fitted = std::min(960.0 / c.window.width, 540.0 / c.window.height);
    expect_thumbnail(windows[0], uint32_t(std::lround(c.window.width * fitted)),
                     uint32_t(std::lround(c.window.height * fitted)));
    EXPECT_EQ(centre_colour(windows[0]), c.window.colour);
  } else {
    EXPECT_TRUE(windows[0]["thumbnail"].is_null());
  }
}

// Where both flags for being listed are false, the last two values are fillers that no check
// reads. The window off the edge starts at 1800 and is 400 wide, so it ends at 2200, past the 1920
// pixels of the screen.
const EdgeCase edge_cases[] = {
    {"singleSpaceTitle", {.net_wm_name = " "}, true, true, true, " "},
    {"emptyTitle", {.net_wm_name = ""}, false, false, true, ""},
    {"olderTitleProperty", {.wm_name = "Plain title", .colour = 0x336699}, true, true, true, "Plain title"},
    {"utf8Title",
     {.net_wm_name = "Notes \xe2\x80\x94 R\xc3\xa9sum\xc3\xa9"},
     true,
     true,
     true,
     "Notes \xe2\x80\x94 R\xc3\xa9sum\xc3\xa9"},
    {"hiddenByNetWmState", {.net_wm_name = "Hidden", .mark = Mark::net_wm_state_hidden}, false, false, true, ""},
    {"iconicByWmState", {.net_wm_name = "Iconic", .mark = Mark::wm_state_iconic}, false, false, true, ""},
    {"unmapped", {.net_wm_name = "Unmapped", .mapped = false}, false, false, true, ""},
    {"partlyOffScreenHasNoThumbnail", {.net_wm_name = "Off the edge", .x = 1800}, true, true, false, "Off the edge"},
    {"smallWindowIsEnlarged",
     {.net_wm_name = "Tiny", .width = 10, .height = 10, .colour = 0x00ff00},
     true,
     true,
     true,
     "Tiny"},
    // Menus and tooltips bypass the window manager; without one they are left out.
    {"overrideRedirect", {.net_wm_name = "Menu", .override_redirect = true}, false, true, true, "Menu"},
    // With a window manager, its client list decides.
    {"notInClientList", {.net_wm_name = "Unmanaged", .in_client_list = false}, true, false, true, "Unmanaged"},
};

// Every case runs once under each manager.
INSTANTIATE_TEST_SUITE_P(Windows, EdgeWindows,
                         ::testing::Combine(::testing::ValuesIn(edge_cases),
                                            ::testing::Values(Manager::none, Manager::client_list)),
                         [](const auto& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores, which is why each case carries its own name, as in
                           // unmapped_withClientList.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  manager_name(std::get<1>(info.param));
                         });

class WindowOrder : public CaptureSourcesTest, public ::testing::WithParamInterface<Manager> {};

// The client list names the windows in the reverse of their creation order, so the result shows
// which order was followed. Without it, the window created first lies lowest in the stack and
// comes first.
TEST_P(WindowOrder, FollowsTheClientListOrElseTheStackingOrder) {
  TestWindow first(x(), {.net_wm_name = "First", .x = 50});
  TestWindow second(x(), {.net_wm_name = "Second", .x = 700});
  if (GetParam() == Manager::client_list) publish_client_list({&second, &first});

  const auto windows = windows_of(list());
  ASSERT_EQ(windows.size(), 2u);
  const std::vector<std::string> expected = GetParam() == Manager::none ? std::vector<std::string>{"First", "Second"}
                                                                        : std::vector<std::string>{"Second", "First"};
  EXPECT_EQ(windows[0]["name"], expected[0]);
  EXPECT_EQ(windows[1]["name"], expected[1]);
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowOrder, ::testing::Values(Manager::none, Manager::client_list),
                         [](const auto& info) { return manager_name(info.param); });

// Two monitors side by side, the first of them primary, as a user would set
// them up with xrandr --setmonitor; removed again when the test ends.
class TwoMonitors : public CaptureSourcesTest {
 protected:
  void SetUp() override {
    CaptureSourcesTest::SetUp();
    add_monitor("TALVANE-LEFT", 0, true);
    add_monitor("TALVANE-RIGHT", 960, false);
  }
  // Monitors set this way stay on the server after the test, so they are deleted while the
  // connection is still open, before the base class cleans up.
  void TearDown() override {
    for (const char* name : {"TALVANE-LEFT", "TALVANE-RIGHT"}) {
      XRRDeleteMonitor(x(), DefaultRootWindow(x()), XInternAtom(x(), name, False));
    }
    XSync(x(), False);
    CaptureSourcesTest::TearDown();
  }

 private:
  void add_monitor(const char* name, int left, bool primary) {
    // Asks for no outputs: the monitor is just a named area of the screen, tied to no real
    // connector.
    XRRMonitorInfo* monitor = XRRAllocateMonitor(x(), 0);
    monitor->name = XInternAtom(x(), name, False);
    monitor->primary = primary;
    monitor->x = left;
    monitor->y = 0;
    monitor->width = 960;
    monitor->height = 1080;
    monitor->mwidth = 250;
    monitor->mheight = 280;
    XRRSetMonitor(x(), DefaultRootWindow(x()), monitor);
    // The request already carries the values, so the structure can be freed before the sync.
    XRRFreeMonitors(monitor);
    XSync(x(), False);
  }
};

// The green window covers x 960 to 1920, so its colour must be at the centre of the second
// thumbnail and not of the first. That would fail if a thumbnail showed the whole screen or the
// wrong half.
TEST_F(TwoMonitors, AreNamedInOrderAndEachShowsItsOwnArea) {
  // Fills the right monitor only.
  TestWindow right_half(x(), {.x = 960, .y = 0, .width = 960, .height = 1080, .colour = 0x00ff00});
  const ordered_json sources = list();
  // Only guards the indexing below; further sources would not fail the test.
  ASSERT_GE(sources.size(), 2u);
  EXPECT_EQ(sources[0]["name"], "Screen 1 (Primary)");
  EXPECT_EQ(sources[1]["name"], "Screen 2");
  EXPECT_NE(sources[0]["id"], sources[1]["id"]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(sources[i]["source_type"], "screen");
    EXPECT_EQ(sources[i]["width"], 960);
    EXPECT_EQ(sources[i]["height"], 1080);
    // Half of 960 by 1080: the height is what limits the scale here.
    expect_thumbnail(sources[i], 480, 540);
  }
  EXPECT_NE(centre_colour(sources[0]), 0x00ff00u);
  EXPECT_EQ(centre_colour(sources[1]), 0x00ff00u);
}

// The entries are stored as XA_CARDINAL where a client list has XA_WINDOW. The call must then fail
// as a whole, without falling back to the stacking order or returning the screens alone.
TEST_F(CaptureSourcesTest, AMalformedClientListFailsTheWholeList) {
  const long not_windows[] = {1, 2};
  XChangeProperty(x(), DefaultRootWindow(x()), XInternAtom(x(), "_NET_CLIENT_LIST", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(not_windows), 2);
  XSync(x(), False);
  const auto sources = list_capture_sources();
  ASSERT_FALSE(sources.ok());
  EXPECT_EQ(sources.error(), "Failed to list windows: the window manager's client list is malformed");
}

TEST_F(CaptureSourcesTest, AClientListNamingAVanishedWindowSkipsIt) {
  TestWindow kept(x(), {.net_wm_name = "Kept"});
  Window gone = 0;
  {
    TestWindow closed(x(), {.net_wm_name = "Closed"});
    // Only the number outlives the block; the window is destroyed at its end.
    gone = closed.id();
  }
  // The vanished window comes first, so the list must get past it to reach the one that is kept.
  const long ids[] = {long(gone), long(kept.id())};
  XChangeProperty(x(), DefaultRootWindow(x()), XInternAtom(x(), "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(ids), 2);
  XSync(x(), False);
  const auto windows = windows_of(list());
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]["name"], "Kept");
}

}  // namespace
}  // namespace talvane::screen_capture
