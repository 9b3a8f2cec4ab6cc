// The host's screen source against real windows on a private Xvfb display: frames of the
// picked screen or window at the source's size, the end of a window that goes away, and
// the frame served at its path beside the application's files.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#undef Status

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "screen_capture/screen_capture.h"
#include "screen_capture/screen_source/jpeg_codec.h"
#include "screen_capture/screen_source/screen_frame.h"
#include "screen_capture/screen_source/screen_frame_assets.h"
#include "screen_capture/screen_source/screen_source.h"

namespace talvane::screen_capture {
namespace {

struct Frame {
  uint32_t width = 0, height = 0, sequence = 0, flags = 0;
  std::vector<uint8_t> bytes;
  std::optional<RgbaImage> picture() const {
    return decode_jpeg(std::span<const uint8_t>(bytes).subspan(screen_frame_header_bytes));
  }
  // JPEG is lossy: each channel is rounded to its nearest 0 or 255.
  uint32_t colour_at(uint32_t x, uint32_t y) const {
    auto image = picture();
    if (!image || x >= image->width || y >= image->height) return 0xdeadbeef;
    const uint8_t* p = image->pixels.data() + (size_t{y} * image->width + x) * 4;
    auto snap = [](uint8_t value) { return value >= 128 ? 255u : 0u; };
    return snap(p[0]) << 16 | snap(p[1]) << 8 | snap(p[2]);
  }
};

Frame read_frame(std::vector<uint8_t> bytes) {
  auto word = [&](size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  };
  Frame frame{word(0), word(4), word(8), word(12), {}};
  frame.bytes = std::move(bytes);
  return frame;
}

// Polls until the condition holds; fails the test after a generous deadline.
bool eventually(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

class ScreenSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(display_) << "no display: run under scripts/with-xvfb"; }

  Window make_window(int x, int y, unsigned width, unsigned height, unsigned long colour) {
    Window window =
        XCreateSimpleWindow(display_.get(), DefaultRootWindow(display_.get()), x, y, width, height, 0, 0, colour);
    XStoreName(display_.get(), window, "Lecture slides");
    XMapWindow(display_.get(), window);
    XSync(display_.get(), False);
    return window;
  }

  std::string first_screen_id() {
    auto sources = list_capture_sources();
    EXPECT_TRUE(sources.ok());
    return sources.ok() ? (*sources)[0]["id"].get<std::string>() : "";
  }

  std::unique_ptr<Display, DisplayCloser> display_{XOpenDisplay(nullptr)};
};

TEST_F(ScreenSourceTest, GivesFramesOfThePickedScreenAtItsSizeAndAFreshSequence) {
  Window red = make_window(100, 100, 200, 100, 0xff0000);
  ScreenSource source;
  auto size = source.start(first_screen_id(), 30);
  ASSERT_TRUE(size.ok()) << size.error();
  EXPECT_EQ(size->width, 1920u);
  EXPECT_EQ(size->height, 1080u);
  Frame first = read_frame(source.latest_frame());
  EXPECT_EQ(first.width, 1920u);
  EXPECT_EQ(first.height, 1080u);
  EXPECT_GE(first.sequence, 1u);
  auto picture = first.picture();
  ASSERT_TRUE(picture) << "the frame is a JPEG";
  EXPECT_EQ(picture->width, 1920u);
  EXPECT_EQ(picture->height, 1080u);
  // Far smaller than the raw pixels, which is why frames travel as JPEG.
  EXPECT_LT(first.bytes.size(), 1920u * 1080u * 4u / 8u);
  EXPECT_EQ(first.colour_at(150, 150), 0xff0000u);
  // Later frames follow at the rate asked for.
  EXPECT_TRUE(eventually([&] { return read_frame(source.latest_frame()).sequence >= first.sequence + 3; }));
  source.stop();
  EXPECT_EQ(read_frame(source.latest_frame()).sequence, 0u);
  EXPECT_EQ(source.latest_frame().size(), screen_frame_header_bytes);
  XDestroyWindow(display_.get(), red);
}

TEST_F(ScreenSourceTest, SendsAChangeOfAStillScreenAtOnce) {
  ScreenSource source;
  ASSERT_TRUE(source.start(first_screen_id(), 30).ok());
  Frame still = read_frame(source.latest_frame());
  Window green = make_window(400, 300, 200, 100, 0x00ff00);
  // The still screen is not sent over and over, but the window's arrival is.
  EXPECT_TRUE(eventually([&] {
    Frame frame = read_frame(source.latest_frame());
    return frame.sequence > still.sequence && frame.colour_at(500, 350) == 0x00ff00u;
  }));
  XDestroyWindow(display_.get(), green);
}

TEST_F(ScreenSourceTest, CapturesAWindowAndEndsWhenItGoes) {
  Window blue = make_window(300, 200, 320, 240, 0x0000ff);
  ScreenSource source;
  auto size = source.start("window-" + std::to_string(uint32_t(blue)), 30);
  ASSERT_TRUE(size.ok()) << size.error();
  EXPECT_EQ(size->width, 320u);
  EXPECT_EQ(size->height, 240u);
  Frame frame = read_frame(source.latest_frame());
  EXPECT_EQ(frame.width, 320u);
  EXPECT_EQ(frame.colour_at(160, 120), 0x0000ffu);
  EXPECT_EQ(frame.flags & screen_frame_ended, 0u);

  XDestroyWindow(display_.get(), blue);
  XSync(display_.get(), False);
  EXPECT_TRUE(eventually([&] { return (read_frame(source.latest_frame()).flags & screen_frame_ended) != 0; }));
}

TEST_F(ScreenSourceTest, RefusesSourcesItCannotFindAndRatesOutOfRange) {
  ScreenSource source;
  for (const char* id : {"monitor-999999", "window-1", "window-", "window-12x", "speaker-1", ""}) {
    auto size = source.start(id, 30);
    EXPECT_FALSE(size.ok()) << id;
  }
  EXPECT_FALSE(source.start(first_screen_id(), 0).ok());
  EXPECT_FALSE(source.start(first_screen_id(), 61).ok());
  EXPECT_EQ(source.latest_frame().size(), screen_frame_header_bytes);
}

class FixedFiles final : public AssetProvider {
 public:
  void setup() override {}
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const override {
    if (path == "/index.html") return std::vector<std::uint8_t>{'<', 'p', '>'};
    return std::nullopt;
  }
  std::vector<AssetFile> iter() const override { return {}; }
};

TEST_F(ScreenSourceTest, ServesTheNewestFrameAtItsPathBesideTheFiles) {
  auto source = std::make_shared<ScreenSource>();
  ScreenFrameAssets assets(std::make_unique<FixedFiles>(), source);
  EXPECT_EQ(assets.get(screen_frame_path)->size(), screen_frame_header_bytes);
  ASSERT_TRUE(source->start(first_screen_id(), 30).ok());
  EXPECT_EQ(read_frame(*assets.get(screen_frame_path)).width, 1920u);
  EXPECT_EQ(assets.get("/index.html")->size(), 3u);
  EXPECT_FALSE(assets.get("/__screen-source/other").has_value());
}

}  // namespace
}  // namespace talvane::screen_capture
