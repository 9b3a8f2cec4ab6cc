#pragma once
#include <map>

#include "framework/core/io/unique_fd.h"
#include "framework/core/plugin.h"

namespace talvane::framework {

// Writing files where the grants' path scopes reach (and once to the file just
// chosen in a save dialog). Nothing here reads a file.
class FsPlugin final : public Plugin {
 public:
  std::string name() const override { return "fs"; }
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

  // Closes a file opened with `open`; false when no such file is open.
  bool close(long rid);

 private:
  Reply write_file(App& app, const Invocation& call);
  Reply open(App& app, const Invocation& call);
  Reply write(const Invocation& call);

  std::map<long, UniqueFd> files_;
  long next_rid_ = 1;
};

}  // namespace talvane::framework
