/*
 * Writes files that another process reads, by filling a ".partial" neighbour and renaming it over
 * the target.
 */
#include "documents/shared_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "util/unique_fd.h"

namespace talvane::documents {

void replace_file(const std::string& path, const std::string& text) {
  const std::string partial = path + ".partial";
  auto fail = [&](const std::string& what) {
    // Read before the removal, which may change errno.
    const std::string reason = std::strerror(errno);
    std::filesystem::remove(partial);
    throw std::runtime_error("cannot " + what + " " + path + ": " + reason);
  };
  {
    UniqueFd out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!out.valid()) fail("write");
    size_t written = 0;
    while (written < text.size()) {
      // A write may take part of the text, so the loop goes on from what was taken.
      const ssize_t n = ::write(out.get(), text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail("write");
      written += static_cast<size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the new name on missing content. The error
    // code alone counts here, as the descriptor closes with the block.
    if (::fdatasync(out.get()) != 0) fail("flush");
  }
  if (::rename(partial.c_str(), path.c_str()) != 0) fail("replace");
}

void share_allowed_origins(const std::string& data_dir, const std::vector<std::string>& origins) {
  std::string text;
  for (const auto& origin : origins) text += origin + "\n";
  replace_file((std::filesystem::path(data_dir) / kAllowedOriginsFile).string(), text);
}

}  // namespace talvane::documents
