#pragma once
// The named permissions and permission sets each plugin offers to capabilities.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace talvane::framework {

struct Permission {
  std::string identifier;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<std::string> description;
  std::optional<std::vector<nlohmann::json>> allowed_scope;
  std::optional<std::vector<nlohmann::json>> denied_scope;
  std::optional<std::vector<std::uint8_t>> platforms;  // target codes; absent means every platform
  std::optional<std::uint64_t> version;                // positive when present
};

struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;  // permissions or sets of the same manifest, in their own order
};

struct PluginManifest {
  std::optional<PermissionSet> default_set;
  std::optional<nlohmann::json> global_scope_schema;
  std::map<std::string, Permission, std::less<>> permissions;
  std::map<std::string, PermissionSet, std::less<>> sets;
};

// Manifest key ("fs", "core:window") to manifest, in byte order of key.
using PluginCatalogue = std::map<std::string, PluginManifest, std::less<>>;

}  // namespace talvane::framework
