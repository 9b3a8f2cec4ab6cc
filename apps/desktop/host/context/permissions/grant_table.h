#pragma once
// Grants written as data: each row gives a namespace's commands the same
// entries, one per window pattern, in grant order.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "framework/core/permissions/resolved_grants.h"

namespace talvane {

inline constexpr std::string_view kMainAndPanels[] = {"main", "panel-*"};
inline constexpr std::string_view kMainTwiceAndPanels[] = {"main", "main", "panel-*"};
inline constexpr std::string_view kMainOnly[] = {"main"};
inline constexpr std::string_view kPanelsOnly[] = {"panel-*"};

struct GrantRow {
  std::string_view name_space;                        // "window", "fs"
  std::span<const std::string_view> window_patterns;  // one entry each
  std::optional<std::uint64_t> scope_id;
  std::string_view commands;  // space-separated
};

// Expands the rows into entries, compiling every pattern afresh. Throws when a
// pattern does not compile or a key is granted by two rows.
void add_grant_rows(framework::CommandGrants& into, std::span<const GrantRow> rows);

}  // namespace talvane
