/*
 * Turns two small tables into the grants and the manifests of the host's own plugins. The tables
 * are not checked against each other, so a new command has to be written in both.
 */
#include "context/permissions/host_additions.h"

#include "context/permissions/grant_table.h"
#include "context/permissions/manifest_table.h"

namespace talvane {
namespace {

// `set` has its own row because a row's patterns hold for all its commands.
constexpr GrantRow kHostGrantRows[] = {
    {"secrets", kMainAndPanels, {}, "delete get replace"},
    {"secrets", kMainOnly, {}, "set"},
};

constexpr ManifestRow kHostManifestRows[] = {
    {"secrets", "get set replace delete", "", ""},
};

}  // namespace

framework::CommandGrants host_additional_grants() {
  framework::CommandGrants grants;
  add_grant_rows(grants, kHostGrantRows);
  return grants;
}

framework::PluginCatalogue host_additional_manifests() {
  framework::PluginCatalogue catalogue;
  for (const auto& row : kHostManifestRows) catalogue.emplace(row.key, build_manifest(row));
  return catalogue;
}

}  // namespace talvane
