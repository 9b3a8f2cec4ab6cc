#pragma once
#include <optional>
#include <string>

namespace talvane::framework {

// The file just picked in a save dialog. It may be written once even where the
// file scope would not reach, because the person chose it themselves.
class ChosenSavePath {
 public:
  void remember(std::string resolved_path) { path_ = std::move(resolved_path); }
  void forget() { path_.reset(); }
  const std::optional<std::string>& peek() const { return path_; }

 private:
  std::optional<std::string> path_;
};

}  // namespace talvane::framework
