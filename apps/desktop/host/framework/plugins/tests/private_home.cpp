/*
 * Gives the test process a temporary home folder and provides small helpers for running programs
 * and for reading and writing files. The first call to get() creates the folder and points HOME
 * and the XDG variables at it, so it has to come before GLib looks up any of these paths. The
 * folder is removed again when the process exits normally.
 */
#include "private_home.h"

#include <glib.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace talvane::testing {

PrivateHome& PrivateHome::get() {
  static PrivateHome home;
  return home;
}

PrivateHome::PrivateHome() {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/talvane-services-home.XXXXXX";
  path_ = ::mkdtemp(pattern);
  std::filesystem::create_directories(path_ + "/.config");
  std::filesystem::create_directories(path_ + "/.local/share");
  std::filesystem::create_directories(path_ + "/.cache");
  ::setenv("HOME", path_.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (path_ + "/.config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (path_ + "/.local/share").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (path_ + "/.cache").c_str(), 1);
}

PrivateHome::~PrivateHome() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void PrivateHome::set_user_dirs(const std::string& lines) {
  write_file(path_ + "/.config/user-dirs.dirs", lines);
  // GLib keeps the folder list in memory after reading it, so without this call it would go on
  // using the old lines.
  g_reload_user_special_dirs_cache();
}

bool run_program(const std::vector<std::string>& argv, std::string* output, const std::string& input) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  GPid pid;
  gint in_fd = -1, out_fd = -1;
  GError* failure = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the exit status for waitpid below to collect.
  if (!g_spawn_async_with_pipes(nullptr, args.data(), nullptr,
                                GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, &pid,
                                &in_fd, &out_fd, nullptr, &failure)) {
    if (failure) g_error_free(failure);
    return false;
  }
  if (!input.empty()) (void)!::write(in_fd, input.data(), input.size());
  ::close(in_fd);
  // Reads until the output pipe is closed at every writing end, which includes a process that the
  // child started with the same output.
  std::string collected;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out_fd, buffer, sizeof buffer)) > 0) collected.append(buffer, static_cast<size_t>(n));
  ::close(out_fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  g_spawn_close_pid(pid);
  if (output) *output = collected;
  // A program ended by a signal has no exit code and counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

}  // namespace talvane::testing
