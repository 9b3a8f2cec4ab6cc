/*
 * Writes a line and its newline straight to stderr under one lock.
 */
#include "util/log.h"

#include <unistd.h>

#include <mutex>
#include <string>

namespace talvane {

void log_line(std::string_view line) {
  static std::mutex mutex;
  std::string text(line);
  text += '\n';
  std::lock_guard lock(mutex);
  // write may accept part of the text, so the rest goes out in further rounds.
  for (size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return;  // nowhere left to report it
    written += static_cast<size_t>(n);
  }
}

}  // namespace talvane
