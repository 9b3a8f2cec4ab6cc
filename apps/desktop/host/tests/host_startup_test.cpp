// The real host under a private Xvfb: start-up, the window `main`, the second
// start hand-off and the fatal start-up path.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "host_process.h"

// Xlib defines macros such as None and Bool: it comes after everything else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using nlohmann::json;
using talvane::testing::HostSandbox;

namespace {

struct Geometry {
  int width = 0, height = 0;
};

// Top-level X windows titled `title` that are mapped.
std::vector<Geometry> windows_titled(const std::string& title) {
  std::vector<Geometry> found;
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) return found;
  Window root = DefaultRootWindow(display.get()), parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display.get(), root, &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    XTextProperty name{};
    if (!XGetWMName(display.get(), children[i], &name) || !name.value) continue;
    std::string text(reinterpret_cast<char*>(name.value));
    XFree(name.value);
    XWindowAttributes attrs{};
    XGetWindowAttributes(display.get(), children[i], &attrs);
    if (text == title && attrs.map_state == IsViewable) found.push_back({attrs.width, attrs.height});
  }
  if (children) XFree(children);
  return found;
}

class HostStartup : public ::testing::Test {
 protected:
  void start_first_instance() {
    first_ = sandbox_.start({});
    ASSERT_TRUE(sandbox_.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60))
        << sandbox_.read_stderr(first_);
  }
  HostSandbox sandbox_{TALVANE_TEST_HOST};
  HostSandbox::Process first_;
};

TEST_F(HostStartup, MainOpensAt1280By800WithoutDecorationsOnTheEmbeddedPage) {
  start_first_instance();
  EXPECT_EQ(
      sandbox_.count_probes(
          {{"probe", "window-created"}, {"label", "main"}, {"width", 1280}, {"height", 800}, {"title", "Talvane"}}),
      1u);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "decorations"}, {"label", "main"}, {"decorated", false}}, 30));
  // The embedded page, loaded once. Its router may already have replaced the address with its
  // start route by the time the load finishes, so only the origin is fixed.
  std::vector<std::string> loaded;
  for (const auto& record : sandbox_.probes())
    if (talvane::testing::probe_matches(record, {{"probe", "page-loaded"}, {"label", "main"}}))
      loaded.push_back(record.value("uri", ""));
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0].starts_with("app://localhost/")) << loaded[0];
  auto windows = windows_titled("Talvane");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].width, 1280);
  EXPECT_EQ(windows[0].height, 800);
}

TEST_F(HostStartup, SecondStartWithOneDeepLinkHandsItOverAndExits) {
  start_first_instance();
  auto second = sandbox_.start({"talvane://session/abc"});
  EXPECT_EQ(sandbox_.wait(second, 20), 0) << sandbox_.read_stderr(second);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "deep-link"}, {"url", "talvane://session/abc"}}, 30));
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "event"}, {"event", "deep-link://new-url"}}, 30));
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "focus"}, {"label", "main"}}, 30));
  EXPECT_EQ(sandbox_.count_probes({{"probe", "window-created"}}), 1u);
  EXPECT_EQ(windows_titled("Talvane").size(), 1u);
}

TEST_F(HostStartup, SecondStartWithoutExactlyOneTalvaneLinkChangesNoLink) {
  start_first_instance();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"talvane://session/a", "talvane://session/b"},
      {"https://example.org/session/abc"},
      {"not a url"},
  };
  for (const auto& args : cases) {
    auto second = sandbox_.start(args);
    EXPECT_EQ(sandbox_.wait(second, 20), 0);
  }
  // Each start reaches the running instance after its process ended: wait for all of them.
  ASSERT_TRUE(sandbox_.wait_for_count({{"probe", "focus"}, {"label", "main"}}, cases.size(), 30));
  EXPECT_EQ(sandbox_.count_probes({{"probe", "second-start"}}), cases.size());
  EXPECT_EQ(sandbox_.count_probes({{"probe", "deep-link"}}), 0u);
  EXPECT_EQ(sandbox_.count_probes({{"probe", "event"}, {"event", "deep-link://new-url"}}), 0u);
  EXPECT_EQ(windows_titled("Talvane").size(), 1u);
}

// A process that connects to the instance socket and trickles bytes without end.
class Trickler {
 public:
  explicit Trickler(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    thread_ = std::thread([this] {
      while (!stop_ && ::send(fd_, "{", 1, MSG_NOSIGNAL) == 1) {
        ++sent_;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~Trickler() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  bool connected() const { return connected_; }
  int sent() const { return sent_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::thread thread_;
};

TEST_F(HostStartup, ASlowClientOnTheInstanceSocketHoldsUpNothing) {
  start_first_instance();
  std::vector<std::unique_ptr<Trickler>> slow;
  for (int i = 0; i < 2; ++i) {
    slow.push_back(std::make_unique<Trickler>((sandbox_.root() / "run/com.talvane.desktop/instance.sock").string()));
    ASSERT_TRUE(slow.back()->connected());
  }
  while (slow.front()->sent() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The page keeps answering while they trickle, and a real second start still gets through.
  EXPECT_EQ(sandbox_.eval("main", "return await __TALVANE__.invoke('system_audio_permission_granted')"), true);
  auto second = sandbox_.start({"talvane://session/while-busy"});
  EXPECT_EQ(sandbox_.wait(second, 30), 0) << sandbox_.read_stderr(second);
  EXPECT_TRUE(sandbox_.wait_for_probe({{"probe", "deep-link"}, {"url", "talvane://session/while-busy"}}, 20));
  EXPECT_EQ(sandbox_.eval("main", "return 1 + 1"), 2);
}

TEST_F(HostStartup, ThePageGetsTheServerAddressesOfTheEnvironment) {
  first_ =
      sandbox_.start({}, {{"TALVANE_SERVER_URL", "http://127.0.0.1:9/"}, {"TALVANE_COLLAB_URL", "ws://127.0.0.1:10"}});
  ASSERT_TRUE(sandbox_.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60))
      << sandbox_.read_stderr(first_);
  EXPECT_EQ(sandbox_.eval("main", "return window.__TALVANE_SERVERS__"),
            json({{"apiBaseUrl", "http://127.0.0.1:9"}, {"collabServerUrl", "ws://127.0.0.1:10"}}));
  EXPECT_EQ(sandbox_.eval("main", "return Object.isFrozen(window.__TALVANE_SERVERS__)"), true);
}

TEST_F(HostStartup, WithoutServerAddressesThePageKeepsItsOwn) {
  first_ = sandbox_.start({}, {{"TALVANE_SERVER_URL", "file:///etc/passwd"}});
  ASSERT_TRUE(sandbox_.wait_for_probe({{"probe", "page-loaded"}, {"label", "main"}}, 60))
      << sandbox_.read_stderr(first_);
  EXPECT_EQ(sandbox_.eval("main", "return window.__TALVANE_SERVERS__ === undefined"), true);
  EXPECT_NE(sandbox_.read_stderr(first_).find("TALVANE_SERVER_URL is not a http:// or https:// address"),
            std::string::npos);
}

TEST_F(HostStartup, ContextFailureExits101BeforeAnyWindow) {
  auto p = sandbox_.start({}, {{"TALVANE_TEST_FAIL_CONTEXT", "1"}});
  EXPECT_EQ(sandbox_.wait(p, 20), 101);
  auto err = sandbox_.read_stderr(p);
  EXPECT_NE(err.find("thread 'context' failed at"), std::string::npos) << err;
  EXPECT_NE(err.find("failed to create the generated application context"), std::string::npos) << err;
  EXPECT_EQ(sandbox_.count_probes({{"probe", "window-created"}}), 0u);
}

}  // namespace
