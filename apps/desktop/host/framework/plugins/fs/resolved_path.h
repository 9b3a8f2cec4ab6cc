#pragma once
#include <optional>
#include <string>

#include "framework/core/io/unique_fd.h"
#include "framework/core/result.h"

namespace talvane::framework {

// A file to be written, named by its folder's real location (symbolic links in the
// folders above resolved) and its own name. The folder stays open, so the file is
// created in exactly the folder that was checked.
class ResolvedPath {
 public:
  ResolvedPath(UniqueFd folder, std::string folder_path, std::string name)
      : folder_(std::move(folder)), folder_path_(std::move(folder_path)), name_(std::move(name)) {}
  int folder_fd() const { return folder_.get(); }
  const std::string& name() const { return name_; }
  std::string path() const { return folder_path_ == "/" ? "/" + name_ : folder_path_ + "/" + name_; }

 private:
  UniqueFd folder_;
  std::string folder_path_;
  std::string name_;
};

// Refuses relative paths and any ".." component; the folder must exist.
Result<ResolvedPath> resolve_for_writing(const std::string& path);

// The real location of an existing folder, or nothing.
std::optional<std::string> real_folder(const std::string& path);

}  // namespace talvane::framework
