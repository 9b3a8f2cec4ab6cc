/*
 * Builds a manifest from one row: the default set, then an allowing and a denying permission for
 * each command, then whatever the row's function adds.
 */
#include "context/permissions/manifest_table.h"

#include <string>

#include "context/permissions/catalogue_rules.h"
#include "context/permissions/word_list.h"

namespace talvane {

framework::PluginManifest build_manifest(const ManifestRow& row) {
  framework::PluginManifest manifest;

  framework::PermissionSet defaults;
  defaults.identifier = "default";
  for (auto command : split_words(row.default_commands)) defaults.members.push_back(allow_permission_id(command));
  for (auto member : split_words(row.more_default_members)) defaults.members.emplace_back(member);
  manifest.default_set = std::move(defaults);

  add_command_permissions(manifest, row.default_commands);
  add_command_permissions(manifest, row.other_commands);
  // Last, because the function may change pairs already filed, as the file-system one does.
  if (row.add_exceptions) row.add_exceptions(manifest);
  return manifest;
}

}  // namespace talvane
