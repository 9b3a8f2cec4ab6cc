#include "documents/rights_withdrawn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "documents/document_names.h"
#include "util/clock.h"
#include "util/log.h"

namespace talvane::documents {

namespace {

std::mutex appending;

void announce(const std::string& data_dir, const std::string& target) {
  const std::string path = (std::filesystem::path(data_dir) / kRightsWithdrawnFile).string();
  const std::string line = std::to_string(now_ms()) + " " + target + "\n";
  const std::lock_guard lock(appending);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return log_line("cannot append to " + path + ": " + std::strerror(errno));
  // The reader starts again from the top when the file shrinks below what it read.
  struct stat status {};
  bool ok = ::fstat(fd, &status) == 0;
  if (ok && static_cast<std::uintmax_t>(status.st_size) >= kRightsWithdrawnMaxBytes) ok = ::ftruncate(fd, 0) == 0;
  // One short write to a file opened for appending lands whole, after every other.
  if (ok) ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (!ok) log_line("cannot append to " + path + ": " + std::strerror(errno));
  ::close(fd);
}

}  // namespace

void announce_rights_withdrawn(const std::string& data_dir, const std::string& user_id) { announce(data_dir, user_id); }

void announce_session_rights_withdrawn(const std::string& data_dir, const std::string& session_id) {
  announce(data_dir, kNotesPrefix + session_id);
}

void announce_guests_withdrawn(const std::string& data_dir, const std::string& booking_id) {
  announce(data_dir, kCaptionPrefix + booking_id);
}

}  // namespace talvane::documents
