/*
 * Writes the contents to a temporary file beside the target, flushes and closes it, renames it
 * over the target and then flushes the folder. A system call that fails before the rename takes
 * effect leaves the target as it was and the temporary unlinked, whereas a hook answering false
 * leaves the temporary behind.
 */
#include "framework/plugins/store/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/core/io/unique_fd.h"
#include "framework/core/io/write_all.h"

namespace talvane::framework {
namespace {

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string folder_of(const std::string& path) {
  // "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/".
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Status write_file_atomically(const std::string& path, const std::string& contents, unsigned mode,
                             const AtomicWriteHooks& hooks) {
  std::string temporary = path + ".XXXXXX";
  // The X's are overwritten in place, so temporary holds the real name from here on.
  UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) return error(system_error("Failed to create a temporary file beside " + path));
  auto discard = [&] { ::unlink(temporary.c_str()); };
  if (::fchmod(fd.get(), mode) != 0) {
    discard();
    return error(system_error("Failed to set the mode of " + temporary));
  }
  if (auto written = write_all(fd.get(), contents); !written) {
    discard();
    return error("Failed to write the store file: " + written.error());
  }
  // Without this flush, a crash after the rename could leave the new name on incomplete contents.
  if (::fsync(fd.get()) != 0) {
    discard();
    return error(system_error("Failed to flush " + temporary));
  }
  // Released first, so that UniqueFd does not close the same descriptor again.
  if (::close(fd.release()) != 0) {
    discard();
    return error(system_error("Failed to close " + temporary));
  }
  if (hooks.before_rename && !hooks.before_rename(temporary))
    return error("The write was interrupted before the rename");
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    discard();
    return error(system_error("Failed to replace " + path));
  }
  // The rename itself lives in the folder: flush it too.
  UniqueFd folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
  return ok();
}

}  // namespace talvane::framework
