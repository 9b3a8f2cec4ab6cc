#pragma once
#include <string_view>

namespace talvane {

// The `app` command that reports the framework's version. Its key sorts
// between supports_multiple_windows and version.
inline constexpr std::string_view kFrameworkVersionCommand = "talvane_version";

}  // namespace talvane
