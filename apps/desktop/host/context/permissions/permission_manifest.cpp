/*
 * Joins the framework's catalogue and grants with the host's additions and hands the result to the
 * authority. Each half is merged by key, and a key present on both sides stops the build with an
 * exception.
 */
#include "context/permissions/permission_manifest.h"

#include <stdexcept>
#include <utility>

#include "context/permissions/host_additions.h"
#include "context/permissions/plugin_catalogue.h"
#include "context/permissions/window_grants.h"

namespace talvane {
namespace {

template <class Map>
void merge_distinct(Map& into, Map from, const char* what) {
  for (auto& [key, value] : from) {
    // The key is copied because map keys are const; the value is moved out of `from`, which
    // belongs to this function.
    if (!into.try_emplace(key, std::move(value)).second) {
      throw std::runtime_error(std::string(what) + " " + key + " is defined twice");
    }
  }
}

}  // namespace

PermissionManifest build_permission_manifest() {
  PermissionManifest manifest;
  manifest.catalogue = build_plugin_catalogue();
  merge_distinct(manifest.catalogue, host_additional_manifests(), "manifest");
  manifest.grants = build_window_grants();
  merge_distinct(manifest.grants.allowed_commands, host_additional_grants(), "command grant");
  return manifest;
}

framework::PermissionAuthority make_permission_authority() {
  auto manifest = build_permission_manifest();
  return framework::PermissionAuthority(std::move(manifest.catalogue), std::move(manifest.grants));
}

}  // namespace talvane
