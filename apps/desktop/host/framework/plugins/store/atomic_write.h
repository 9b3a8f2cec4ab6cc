#pragma once
#include <functional>
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

// Replaces a file so that a reader sees either the old or the new contents, never a mix:
// a temporary file in the same folder, flushed to disk, then renamed over the old one.
struct AtomicWriteHooks {
  // Called after the temporary file is complete and flushed, before the rename.
  // Answering false stops there, as a crash at that moment would.
  std::function<bool(const std::string& temporary_path)> before_rename;
};

Status write_file_atomically(const std::string& path, const std::string& contents, unsigned mode,
                             const AtomicWriteHooks& hooks = {});

}  // namespace talvane::framework
