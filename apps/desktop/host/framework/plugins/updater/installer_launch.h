#pragma once
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

// Writes a verified installer into a fresh private folder under `parent`, makes it
// executable and starts it directly (no shell). It runs on after this program ends.
Status launch_installer(const std::string& parent, const std::string& file_name, const std::string& bytes);

}  // namespace talvane::framework
