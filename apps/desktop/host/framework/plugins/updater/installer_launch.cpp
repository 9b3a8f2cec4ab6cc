/*
 * Puts installer bytes into a new folder only this user can enter and starts the file as a
 * program. The bytes are taken as they come, so the caller must have verified them first.
 */
#include "framework/plugins/updater/installer_launch.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "framework/core/io/unique_fd.h"
#include "framework/core/io/write_all.h"

namespace talvane::framework {

Status launch_installer(const std::string& parent, const std::string& file_name, const std::string& bytes) {
  if (g_mkdir_with_parents(parent.c_str(), 0700) != 0) return error("Failed to create " + parent);
  std::string folder = parent + "/update-XXXXXX";
  // Replaces the X characters in place, so the folder string holds the real name afterwards.
  if (!g_mkdtemp_full(folder.data(), 0700)) return error("Failed to create a folder for the installer");
  std::string path = folder + "/" + file_name;
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
  if (!fd.valid()) return error("Failed to create the installer file: " + std::string(std::strerror(errno)));
  if (auto written = write_all(fd.get(), bytes); !written)
    return error("Failed to write the installer: " + written.error());
  // The mode given to open is reduced by the umask; fchmod sets it exactly.
  if (::fchmod(fd.get(), 0700) != 0 || ::fsync(fd.get()) != 0) return error("Failed to prepare the installer");
  // Linux refuses to execute a file that is still open for writing, so it is closed before the
  // start.
  fd.reset();

  char* argv[] = {path.data(), nullptr};
  GError* failure = nullptr;
  // Without a reaping child watch GLib detaches the child, so it outlives us.
  if (!g_spawn_async(folder.c_str(), argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &failure)) {
    std::string message = failure ? failure->message : "unknown error";
    if (failure) g_error_free(failure);
    return error("Failed to start the installer: " + message);
  }
  return ok();
}

}  // namespace talvane::framework
