#include "screen_capture/capture/screen_grabber.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>

#include "screen_capture/capture/x_error_trap.h"
#include "screen_capture/capture/x_image_to_rgba.h"

namespace talvane::screen_capture {
namespace {

// The byte of a 32-bit little-endian pixel that a colour mask picks, if it picks a whole byte.
std::optional<uint8_t> byte_of(unsigned long mask) {
  for (uint8_t at = 0; at < 4; ++at)
    if (mask == 0xffUL << (8 * at)) return at;
  return std::nullopt;
}

// A view straight into the image when its pixels are 32-bit bytes in this machine's order.
std::optional<PixelView> direct_view(const XImage& image) {
  if (image.bits_per_pixel != 32 ||
      image.byte_order != (std::endian::native == std::endian::little ? LSBFirst : MSBFirst))
    return std::nullopt;
  auto red = byte_of(image.red_mask), green = byte_of(image.green_mask), blue = byte_of(image.blue_mask);
  if (!red || !green || !blue) return std::nullopt;
  return PixelView{reinterpret_cast<const uint8_t*>(image.data),
                   std::size_t(image.bytes_per_line),
                   uint32_t(image.width),
                   uint32_t(image.height),
                   *red,
                   *green,
                   *blue};
}

}  // namespace

ScreenGrabber::ScreenGrabber(Display* display, Drawable drawable, int x, int y, unsigned width, unsigned height)
    : display_(display), drawable_(drawable), x_(x), y_(y), width_(width), height_(height) {
  if (!XShmQueryExtension(display_)) return;
  Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  int depth = DefaultDepth(display_, DefaultScreen(display_));
  if (drawable_ != DefaultRootWindow(display_)) {
    XErrorTrap trap(display_);
    XWindowAttributes facts{};
    if (!XGetWindowAttributes(display_, drawable_, &facts) || trap.take_error()) return;
    visual = facts.visual;
    depth = facts.depth;
  }
  if (!attach_shared(visual, depth)) shared_ = nullptr;
}

bool ScreenGrabber::attach_shared(Visual* visual, int depth) {
  shared_ = XShmCreateImage(display_, visual, unsigned(depth), ZPixmap, nullptr, &segment_, width_, height_);
  if (!shared_) return false;
  segment_.shmid = shmget(IPC_PRIVATE, std::size_t(shared_->bytes_per_line) * shared_->height, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(shared_);
    return false;
  }
  segment_.shmaddr = shared_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  bool attached = false;
  if (segment_.shmaddr != reinterpret_cast<char*>(-1)) {
    segment_.readOnly = False;
    XErrorTrap trap(display_);  // a server on another machine cannot share our memory
    attached = XShmAttach(display_, &segment_) && !trap.take_error();
  }
  // Both sides hold it now (or never will): it goes as soon as both let go, even if this process dies.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (attached) return true;
  if (segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
  shared_->data = nullptr;
  XDestroyImage(shared_);
  segment_ = {};
  return false;
}

ScreenGrabber::~ScreenGrabber() {
  if (!shared_) return;
  XShmDetach(display_, &segment_);
  XSync(display_, False);
  shmdt(segment_.shmaddr);
  shared_->data = nullptr;
  XDestroyImage(shared_);
}

std::optional<PixelView> ScreenGrabber::grab() {
  XErrorTrap trap(display_);
  if (shared_) {
    if (!XShmGetImage(display_, drawable_, shared_, x_, y_, AllPlanes) || trap.take_error()) return std::nullopt;
    if (auto view = direct_view(*shared_)) return view;
    plain_.reset();
  } else {
    plain_.reset(XGetImage(display_, drawable_, x_, y_, width_, height_, AllPlanes, ZPixmap));
    if (trap.take_error() || !plain_) return std::nullopt;
    if (auto view = direct_view(*plain_)) return view;
  }
  // Another pixel layout (a 16-bit screen, say): through the general conversion.
  auto rgba = x_image_to_rgba(shared_ ? *shared_ : *plain_);
  if (!rgba) return std::nullopt;
  converted_ = std::move(rgba->pixels);
  return PixelView{converted_.data(), std::size_t(width_) * 4, width_, height_, 0, 1, 2};
}

}  // namespace talvane::screen_capture
