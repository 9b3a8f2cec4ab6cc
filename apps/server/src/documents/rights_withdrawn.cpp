#include "documents/rights_withdrawn.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "util/clock.h"
#include "util/log.h"

namespace talvane::documents {

void announce_rights_withdrawn(const std::string& data_dir, const std::string& user_id) {
  const std::string path = (std::filesystem::path(data_dir) / kRightsWithdrawnFile).string();
  const std::string line = std::to_string(now_ms()) + " " + user_id + "\n";
  // One short write to a file opened for appending lands whole, after every other.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    log_line("cannot append to " + path + ": " + std::strerror(errno));
  if (fd >= 0) ::close(fd);
}

}  // namespace talvane::documents
