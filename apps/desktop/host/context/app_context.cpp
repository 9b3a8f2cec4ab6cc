/*
 * Builds the framework context from values fixed at compile time: the window, the plugin settings,
 * the embedded files, the icon, the permission check and the version. The caller moves the files
 * in and the returned context owns them; their warming thread is not started here. A window
 * setting or version that fails to parse becomes an exception, so a context that comes back has
 * both.
 */
#include "context/app_context.h"

#include <stdexcept>

#include "context/permissions/permission_manifest.h"
#include "context/window_icon.h"
#include "framework/core/permissions/permission_authority.h"
#include "framework/core/test_hooks.h"

// Build settings (CMake cache): the update server's manifest address and the
// minisign public key, Base64 of the key file, that every update must verify against.
#if !defined(TALVANE_UPDATER_ENDPOINT) || !defined(TALVANE_UPDATER_PUBKEY)
#error "TALVANE_UPDATER_ENDPOINT and TALVANE_UPDATER_PUBKEY must be set by the build"
#endif

namespace talvane {
namespace {

constexpr const char* kProductName = "Talvane";
constexpr const char* kVersion = "0.1.0";
constexpr const char* kIdentifier = "com.talvane.desktop";

}  // namespace

framework::WindowConfig main_window_config() {
  auto config = framework::window_config_from_json({
      {"label", "main"},
      {"create", true},
      {"url", "index.html"},
      {"dragDropEnabled", false},
      {"width", 1280},
      {"height", 800},
      {"title", kProductName},
      {"zoomHotkeysEnabled", true},
  });
  // The parser reports failure through its result, so the dereference below holds only once this
  // check has passed.
  if (!config) throw std::runtime_error("the settings of main: " + config.error());
  return std::move(*config);
}

AppContext build_app_context(EmbeddedAssets assets) {
  if (test_hooks::fail_context_requested()) throw std::runtime_error("context creation failed on request of the test");

  AppContext ctx;
  auto& config = ctx.config;
  config.product_name = kProductName;
  config.version = kVersion;
  config.identifier = kIdentifier;
  config.windows = {main_window_config()};
  config.plugins = {
      {"deep-link", {{"desktop", {{"schemes", {"talvane"}}}}}},
      {"updater", {{"endpoints", {TALVANE_UPDATER_ENDPOINT}}, {"pubkey", TALVANE_UPDATER_PUBKEY}}},
  };

  ctx.assets = std::make_unique<EmbeddedAssets>(std::move(assets));
  ctx.default_window_icon = default_window_icon();

  // The grants, fixed data checked once here; every plugin command is decided by them.
  auto authority = std::make_shared<const framework::PermissionAuthority>(make_permission_authority());
  // The callback keeps its own share of the authority, so the grants live as long as any copy of
  // it, well past this function's return.
  ctx.access = [authority](std::string_view key, std::string_view label, bool from_app_pages) {
    auto origin = from_app_pages ? framework::PageOrigin::own_pages() : framework::PageOrigin::remote("");
    auto decision = authority->check(key, label, label, origin);
    // Braced initialisers run left to right, so the verdict and refusal are read before the scope
    // lists are moved out of the local decision.
    return framework::AccessCheck{decision.allowed(), decision.refusal, std::move(decision.scope_allow),
                                  std::move(decision.scope_deny)};
  };

  // Parsed from the config's own field, so the package information and the configured version
  // cannot differ.
  auto version = framework::parse_semver(config.version);
  if (!version) throw std::runtime_error("invalid package version: " + version.error());
  ctx.package_info = {*version};
  return ctx;
}

AppContext context_thread_main(EmbeddedAssets assets) { return build_app_context(std::move(assets)); }

}  // namespace talvane
