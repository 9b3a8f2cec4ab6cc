#include "framework/plugins/store/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace talvane::framework {
namespace {

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

Status write_all(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return error(system_error("Failed to write the store file"));
    }
    done += static_cast<size_t>(n);
  }
  return ok();
}

}  // namespace

Status write_file_atomically(const std::string& path, const std::string& contents, unsigned mode,
                             const AtomicWriteHooks& hooks) {
  std::string temporary = path + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return error(system_error("Failed to create a temporary file beside " + path));
  auto discard = [&] { ::unlink(temporary.c_str()); };
  if (::fchmod(fd.get(), mode) != 0) {
    discard();
    return error(system_error("Failed to set the mode of " + temporary));
  }
  if (auto written = write_all(fd.get(), contents); !written) {
    discard();
    return written;
  }
  if (::fsync(fd.get()) != 0) {
    discard();
    return error(system_error("Failed to flush " + temporary));
  }
  if (::close(fd.release()) != 0) {
    discard();
    return error(system_error("Failed to close " + temporary));
  }
  if (hooks.before_rename && !hooks.before_rename(temporary)) return error("The write was interrupted before the rename");
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    discard();
    return error(system_error("Failed to replace " + path));
  }
  // The rename itself lives in the folder: flush it too.
  FileDescriptor folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
  return ok();
}

}  // namespace talvane::framework
