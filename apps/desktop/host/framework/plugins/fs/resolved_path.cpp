/*
 * Turns an absolute path into an open folder, that folder's real location and a file name. The
 * folder is opened first and its location read back from the descriptor, so the path tested
 * against scopes and the folder written in are the same. The file itself is not looked at and need
 * not exist.
 */
#include "framework/plugins/fs/resolved_path.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>

namespace talvane::framework {

std::optional<std::string> real_folder(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return std::nullopt;
  struct stat info;
  if (::stat(buffer, &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return std::string(buffer);
}

namespace {

// Where an open descriptor really is, as the kernel sees it.
std::optional<std::string> location_of(int fd) {
  char buffer[PATH_MAX];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  // readlink adds no closing NUL, so the length comes from n.
  ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (n <= 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

Result<ResolvedPath> resolve_for_writing(const std::string& path) {
  if (path.empty() || path.front() != '/') return error("The path must be absolute: " + path);
  // The C calls would stop at the NUL and open a shorter name than the one checked.
  if (path.find('\0') != std::string::npos) return error("The path must not contain a NUL character");
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Compares whole components: "/a/../c" is refused, "/a/..b/c" is not.
    if (path.compare(start, end - start, "..") == 0) return error("The path must not contain '..': " + path);
    start = end + 1;
  }
  auto slash = path.rfind('/');
  std::string name = path.substr(slash + 1);
  if (name.empty() || name == ".") return error("The path does not name a file: " + path);
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  // O_PATH needs no read permission on the folder, and is enough as a base for openat.
  UniqueFd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return error("The folder does not exist: " + folder);
  auto real = location_of(fd.get());
  if (!real || real->front() != '/') return error("The folder cannot be located: " + folder);
  return ResolvedPath(std::move(fd), *real, std::move(name));
}

}  // namespace talvane::framework
