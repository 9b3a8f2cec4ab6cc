#pragma once
// A home folder of the test's own, with its own XDG folders, made before GLib reads any.
#include <string>
#include <vector>

namespace talvane::testing {

class PrivateHome {
 public:
  static PrivateHome& get();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
  // Rewrites ~/.config/user-dirs.dirs (lines such as XDG_DOWNLOAD_DIR="$HOME/Downloads").
  void set_user_dirs(const std::string& lines);
  ~PrivateHome();

 private:
  PrivateHome();
  std::string path_;
};

// Runs a command without a shell; true when it exits 0.
bool run_program(const std::vector<std::string>& argv, std::string* output = nullptr, const std::string& input = "");
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);

}  // namespace talvane::testing
