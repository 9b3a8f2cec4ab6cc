#pragma once
// What each window may call, resolved at start-up from the application's grants.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/permissions/grant_entry.h"
#include "framework/core/permissions/scope_values.h"

namespace talvane::framework {

// Command key ("plugin:window|close") to its entries, one per grant, in grant order.
// Keys sort by bytes; the transparent comparator lets a call look up without copying.
using CommandGrants = std::map<std::string, std::vector<GrantEntry>, std::less<>>;

struct ResolvedGrants {
  CommandGrants allowed_commands;
  CommandGrants denied_commands;
  std::map<std::uint64_t, ScopeValues> command_scopes;            // by scope id
  std::map<std::string, ScopeValues, std::less<>> global_scopes;  // by plugin name
  bool app_permissions = false;  // whether the application's own commands are looked up too
};

}  // namespace talvane::framework
