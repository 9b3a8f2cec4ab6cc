/*
 * Builds the pair of permissions that a command gives a manifest and files them there. A word list
 * is split, each word becomes an allowing and a denying permission, and both go through the one
 * function that refuses an identifier already in use.
 */
#include "context/permissions/catalogue_rules.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "context/permissions/word_list.h"

namespace talvane {
namespace {

std::string hyphenated(std::string_view command) {
  std::string text(command);
  std::replace(text.begin(), text.end(), '_', '-');
  return text;
}

}  // namespace

std::string allow_permission_id(std::string_view command) { return "allow-" + hyphenated(command); }
std::string deny_permission_id(std::string_view command) { return "deny-" + hyphenated(command); }

void add_permission(framework::PluginManifest& manifest, framework::Permission permission) {
  // Copied first, because the next statement moves the whole permission into the map.
  std::string id = permission.identifier;
  auto [it, inserted] = manifest.permissions.try_emplace(std::move(id), std::move(permission));
  if (!inserted) throw std::runtime_error("permission " + it->first + " is defined twice");
}

void add_command_permissions(framework::PluginManifest& manifest, std::string_view commands) {
  for (auto command : split_words(commands)) {
    framework::Permission allow;
    allow.identifier = allow_permission_id(command);
    // Only the identifier is hyphenated: read_dir gives allow-read-dir but still allows read_dir.
    allow.allowed_commands = {std::string(command)};
    add_permission(manifest, std::move(allow));

    framework::Permission deny;
    deny.identifier = deny_permission_id(command);
    deny.denied_commands = {std::string(command)};
    add_permission(manifest, std::move(deny));
  }
}

}  // namespace talvane
