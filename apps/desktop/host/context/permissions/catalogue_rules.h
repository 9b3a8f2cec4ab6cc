#pragma once
// How a manifest's permissions follow from its commands: every command C gives
// `allow-C` and `deny-C`, with underscores written as hyphens.
#include <string>
#include <string_view>

#include "framework/core/permissions/plugin_manifest.h"

namespace talvane {

std::string allow_permission_id(std::string_view command);
std::string deny_permission_id(std::string_view command);

// Files the permission under its identifier; throws if one is already there.
void add_permission(framework::PluginManifest& manifest, framework::Permission permission);

// The allowing and the denying permission of each command, space-separated.
void add_command_permissions(framework::PluginManifest& manifest, std::string_view commands);

}  // namespace talvane
