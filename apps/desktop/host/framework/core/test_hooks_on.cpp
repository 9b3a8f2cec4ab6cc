#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "framework/core/test_hooks.h"

namespace talvane::test_hooks {

void probe(const nlohmann::json& record) {
  static std::mutex lock;
  const char* path = std::getenv("TALVANE_TEST_PROBE");
  if (!path || !*path) return;
  std::lock_guard guard(lock);
  if (FILE* f = std::fopen(path, "a")) {
    std::string line = record.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

bool fail_context_requested() {
  const char* v = std::getenv("TALVANE_TEST_FAIL_CONTEXT");
  return v && std::strcmp(v, "1") == 0;
}

const char* automation_socket() {
  const char* path = std::getenv("TALVANE_TEST_AUTOMATION");
  return path && *path ? path : nullptr;
}

bool record_launches() {
  const char* v = std::getenv("TALVANE_TEST_RECORD_LAUNCHES");
  return v && std::strcmp(v, "1") == 0;
}

}  // namespace talvane::test_hooks
