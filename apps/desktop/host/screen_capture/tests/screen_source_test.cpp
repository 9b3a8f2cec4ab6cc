// The host's screen source against real windows on a private Xvfb display, read through its
// frame stream as a page reads it: frames of the picked screen or window at the source's
// size, only what changed after the first, the end of a window that goes away, and who may
// open the stream.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#undef Status

#include <memory>
#include <string>

#include "frame_stream_client.h"
#include "screen_capture/screen_capture.h"
#include "screen_capture/screen_source/screen_frame.h"
#include "screen_capture/screen_source/screen_source.h"

namespace talvane::screen_capture {
namespace {

using testing::FrameStreamClient;

// unique_ptr does not call its deleter on null, so a display that failed to open is never passed
// to XCloseDisplay.
struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

class ScreenSourceTest : public ::testing::Test {
 protected:
  // The assertion is fatal, so no test body runs with a null display.
  void SetUp() override { ASSERT_TRUE(display_) << "no display: run under scripts/with-xvfb"; }

  // Makes a window of one flat colour, so that a single pixel tells whether it is in the picture.
  // The border width is 0, which keeps the captured area at exactly width by height.
  Window make_window(int x, int y, unsigned width, unsigned height, unsigned long colour) {
    Window window =
        XCreateSimpleWindow(display_.get(), DefaultRootWindow(display_.get()), x, y, width, height, 0, 0, colour);
    XStoreName(display_.get(), window, "Lecture slides");
    XMapWindow(display_.get(), window);
    // Xlib only queues requests; XSync returns once the server has carried them out, so the window
    // exists before a test starts capturing it.
    XSync(display_.get(), False);
    return window;
  }

  // Relies on a screen being the first source listed. The check is an EXPECT because gtest's fatal
  // assertions need a function returning void; on failure the empty id makes the later start fail
  // too.
  std::string first_screen_id() {
    auto sources = list_capture_sources();
    EXPECT_TRUE(sources.ok());
    return sources.ok() ? (*sources)[0]["id"].get<std::string>() : "";
  }

  // Null means the display named by the DISPLAY variable.
  std::unique_ptr<Display, DisplayCloser> display_{XOpenDisplay(nullptr)};
};

TEST_F(ScreenSourceTest, StreamsThePickedScreenWholeAtFirstThenOnlyWhatChanged) {
  // Covers x 100 to 299 and y 100 to 199, so (150, 150) below lies inside it and (50, 50) on the
  // bare background.
  Window red = make_window(100, 100, 200, 100, 0xff0000);
  ScreenSource source;
  auto stream = source.start(first_screen_id(), 30);
  ASSERT_TRUE(stream.ok()) << stream.error();
  // The expected size is that of the Xvfb screen the tests run on.
  EXPECT_EQ(stream->width, 1920u);
  EXPECT_EQ(stream->height, 1080u);
  FrameStreamClient page(stream->url);
  ASSERT_TRUE(page.open()) << page.status();
  ASSERT_TRUE(page.next());
  EXPECT_EQ(page.width, 1920u);
  EXPECT_EQ(page.height, 1080u);
  EXPECT_GE(page.sequence, 1u);
  EXPECT_EQ(page.flags, 0u);
  EXPECT_EQ(page.colour_at(150, 150), 0xff0000u);
  EXPECT_EQ(page.colour_at(50, 50), 0x000000u);
  // 1920 * 1080 * 3 / 2 is 3,110,400 bytes, one and a half per pixel.
  EXPECT_GE(page.message_bytes, 1920u * 1080u * 3u / 2u) << "the first message holds the whole picture";

  // A window arriving on a still screen is sent at once, and alone.
  const uint32_t before = page.sequence;
  // The window is 64 by 48, or 3072 pixels: 4608 bytes at one and a half per pixel. The limit of
  // 40,000 below leaves room for tiles reaching past its edges, yet is far under a whole picture.
  Window green = make_window(400, 300, 64, 48, 0x00ff00);
  ASSERT_TRUE(page.until([&] { return page.colour_at(430, 320) == 0x00ff00u; }));
  EXPECT_GT(page.sequence, before);
  EXPECT_LT(page.message_bytes, 40'000u) << "only the tiles of the new window";
  EXPECT_EQ(page.colour_at(150, 150), 0xff0000u) << "the rest of the picture stays";
  // A still screen goes on about once a second, with nothing in it.
  EXPECT_TRUE(page.until([&] { return page.rectangles == 0; }));
  XDestroyWindow(display_.get(), green);
  XDestroyWindow(display_.get(), red);
  source.stop();
  EXPECT_FALSE(page.next(5)) << "the stream closes with the source";
}

TEST_F(ScreenSourceTest, CapturesAWindowAndEndsWhenItGoes) {
  // Both sides are odd on purpose: the stream must round 321 by 241 down to 320 by 240.
  Window blue = make_window(300, 200, 321, 241, 0x0000ff);
  ScreenSource source;
  // A window's id is its X number in decimal; X ids fit in 32 bits, though Window is a wider type
  // on 64-bit systems.
  auto stream = source.start("window-" + std::to_string(uint32_t(blue)), 30);
  ASSERT_TRUE(stream.ok()) << stream.error();
  EXPECT_EQ(stream->width, 320u) << "an odd size loses its last column";
  EXPECT_EQ(stream->height, 240u);
  FrameStreamClient page(stream->url);
  ASSERT_TRUE(page.next());
  EXPECT_EQ(page.colour_at(160, 120), 0x0000ffu);
  // Tests the one bit, so other flags would not disturb the check.
  EXPECT_EQ(page.flags & screen_frame_ended, 0u);

  XDestroyWindow(display_.get(), blue);
  // Pushes the request out to the server. Left in Xlib's queue, the window would stay and the end
  // would not come.
  XSync(display_.get(), False);
  EXPECT_TRUE(page.until([&] { return (page.flags & screen_frame_ended) != 0; }));
  EXPECT_FALSE(page.next(5)) << "nothing after the end";
}

TEST_F(ScreenSourceTest, RefusesSourcesItCannotFindAndRatesOutOfRange) {
  ScreenSource source;
  // In turn: a monitor and a window that do not exist, a missing number, a number with a letter
  // after it, an unknown kind and no text at all. "window-12x" makes sure the number is not read
  // just up to the first bad character.
  for (const char* id : {"monitor-999999", "window-1", "window-", "window-12x", "speaker-1", ""}) {
    auto stream = source.start(id, 30);
    EXPECT_FALSE(stream.ok()) << id;
  }
  // The screen is one that exists, so the rate alone is the reason for these refusals.
  EXPECT_FALSE(source.start(first_screen_id(), 0).ok());
  EXPECT_FALSE(source.start(first_screen_id(), 61).ok());
}

TEST_F(ScreenSourceTest, OnlyAPageOfTheAppWithTheStreamsOwnPathIsLetIn) {
  ScreenSource source;
  auto stream = source.start(first_screen_id(), 30);
  ASSERT_TRUE(stream.ok()) << stream.error();
  // Keeps the path as the stream gave it, for the case below that shortens it.
  const std::string path = stream->url.substr(stream->url.find("/screen-source/"));
  struct Case {
    const char* what;
    std::string origin;
    std::optional<std::string> path;
    const char* status;
  };
  // The first two cases spoil only the origin and the last two only the path, so each check must
  // hold by itself. The path one character short would pass if the server compared just a prefix.
  const Case cases[] = {
      {"another page's origin", "http://127.0.0.1:8000", std::nullopt, "HTTP/1.1 403 Forbidden"},
      {"no origin at all", "", std::nullopt, "HTTP/1.1 403 Forbidden"},
      {"a guessed path", "app://localhost", "/screen-source/00000000000000000000000000000000",
       "HTTP/1.1 403 Forbidden"},
      {"the path cut short", "app://localhost", path.substr(0, path.size() - 1), "HTTP/1.1 403 Forbidden"},
  };
  for (const auto& c : cases) {
    FrameStreamClient stranger(stream->url, c.origin, c.path);
    EXPECT_EQ(stranger.status(), c.status) << c.what;
    EXPECT_FALSE(stranger.next(2)) << c.what;
  }
  {
    // Lives in its own block: leaving it closes the connection, which frees the stream for the
    // next page.
    FrameStreamClient page(stream->url);
    EXPECT_TRUE(page.next()) << page.status();
    // While one page reads the stream, a second is not served.
    {
      FrameStreamClient second(stream->url, FrameSocket::origin, std::nullopt, 2);
      EXPECT_FALSE(second.next(2));
    }
    // Turning the second page away must not disturb the first.
    EXPECT_TRUE(page.next());
  }
  FrameStreamClient later(stream->url);
  EXPECT_TRUE(later.next()) << "once the first page left, the next is served";
  // A new page has no earlier picture for changes to build on, so sending only those would leave
  // it incomplete.
  EXPECT_GE(later.message_bytes, 1920u * 1080u * 3u / 2u) << "and it gets the whole picture";
}

}  // namespace
}  // namespace talvane::screen_capture
