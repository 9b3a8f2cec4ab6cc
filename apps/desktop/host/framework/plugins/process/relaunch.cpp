#include "framework/plugins/process/relaunch.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "framework/core/callback_guard.h"

namespace talvane::framework {
namespace {

// Never destroyed: it must outlive the static objects that are torn down before exec_pending runs.
std::vector<std::string>& pending_args() {
  static auto* args = new std::vector<std::string>;
  return *args;
}

void exec_args(std::vector<std::string>& args) {
  if (args.empty()) return;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // The program file at the path this one was started from (a newer one, after an
  // update replaced it), whatever name it was started under; no shell in between.
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string program = n > 0 ? std::string(path, static_cast<size_t>(n)) : "/proc/self/exe";
  const std::string replaced = " (deleted)";
  if (program.size() > replaced.size() &&
      program.compare(program.size() - replaced.size(), replaced.size(), replaced) == 0)
    program.resize(program.size() - replaced.size());
  ::execv(program.c_str(), argv.data());
}

void exec_pending() {
  guarded("restart", [] { exec_args(pending_args()); });
}

}  // namespace

void relaunch_at_exit(std::vector<std::string> args) {
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit(exec_pending); });
  if (args.empty()) args.push_back("talvane");
  pending_args() = std::move(args);
}

}  // namespace talvane::framework
