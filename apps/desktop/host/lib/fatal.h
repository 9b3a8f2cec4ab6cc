#pragma once
// A failure that leaves the host unable to start: reported on standard error,
// then the process ends with exit code 101.
#include <source_location>
#include <stdexcept>
#include <string>

namespace talvane {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message, std::source_location where = std::source_location::current())
      : std::runtime_error(message), where_(where) {}
  const std::source_location& where() const { return where_; }

 private:
  std::source_location where_;
};

// "thread '<name>' failed at <file>:<line>:\n<message>"
void report_fatal(const char* thread_name, const std::string& message, const std::source_location& where);

}  // namespace talvane
