#pragma once
// Scratch folders and files for the tests, removed when done.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvane::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& file, const std::string& contents);
std::vector<std::uint8_t> read_file(const std::filesystem::path& file);

struct RunResult {
  int exit_code;
  std::string stderr_text;
};

// Runs a program directly (no shell) and collects its exit code and stderr.
RunResult run_program(const std::vector<std::string>& argv);

}  // namespace talvane::test
