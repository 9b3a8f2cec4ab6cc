#pragma once
// What the main window and the pop-out panel windows may call.
#include <cstdint>

#include "framework/core/permissions/resolved_grants.h"

namespace talvane {

// The command scope of the file-system writes.
inline constexpr std::uint64_t kWritableFoldersScope = 1;

// The application's grants for `main` and `panel-*`, with their scope values.
// Throws if a label pattern does not compile.
framework::ResolvedGrants build_window_grants();

}  // namespace talvane
