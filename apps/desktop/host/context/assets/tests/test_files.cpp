/*
 * Gives tests a scratch folder that lives as long as its TempDir, whole-file reads and writes, and
 * a way to run a program. run_program uses the first two itself: the child's stderr goes to a file
 * in a TempDir and is read back after the child has ended. Failures are thrown as exceptions.
 */
#include "test_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace talvane::test {

TempDir::TempDir() {
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, which
  // afterwards holds the real name.
  std::string pattern = (fs::temp_directory_path() / "talvane-assets-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void write_file(const fs::path& file, const std::string& contents) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::uint8_t> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RunResult run_program(const std::vector<std::string>& argv) {
  TempDir scratch;
  const fs::path err = scratch.path() / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A file, unlike a pipe, cannot fill up and block the child while the parent sits in waitpid.
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn finds the end of the argument list by this null pointer.
  args.push_back(nullptr);

  pid_t pid = 0;
  // PATH is not searched, so argv[0] must be a path to the program.
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  const auto bytes = read_file(err);
  // A child ended by a signal has no exit code and is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(bytes.begin(), bytes.end())};
}

}  // namespace talvane::test
