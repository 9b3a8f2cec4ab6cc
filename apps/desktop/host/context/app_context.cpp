#include "context/app_context.h"

#include <glib.h>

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
constexpr const char* kDevUrl = "http://localhost:5173";

}  // namespace

framework::WindowConfig main_window_config() {
  return framework::window_config_from_json({
      {"label", "main"},
      {"create", true},
      {"url", "index.html"},
      {"dragDropEnabled", false},
      {"width", 1280},
      {"height", 800},
      {"title", kProductName},
      {"titleBarStyle", "overlay"},
      {"hiddenTitle", true},
      {"zoomHotkeysEnabled", true},
  });
}

AppContext build_app_context(EmbeddedAssets assets) {
  if (test_hooks::fail_context_requested()) throw std::runtime_error("context creation failed on request of the test");

  AppContext ctx;
  auto& config = ctx.config;
  config.product_name = kProductName;
  config.version = kVersion;
  config.identifier = kIdentifier;
  config.windows = {main_window_config()};
  config.frontend_dist = "../dist";
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                         "icons/icon.ico"};
  config.plugins = {
      {"deep-link", {{"desktop", {{"schemes", {"talvane"}}}}}},
      {"updater", {{"endpoints", {TALVANE_UPDATER_ENDPOINT}}, {"pubkey", TALVANE_UPDATER_PUBKEY}}},
  };

  GUri* dev = g_uri_parse(kDevUrl, G_URI_FLAGS_NONE, nullptr);
  if (!dev) throw std::runtime_error(std::string("invalid development-server address ") + kDevUrl);
  g_uri_unref(dev);
  config.dev_url = kDevUrl;

  ctx.assets = std::make_unique<EmbeddedAssets>(std::move(assets));
  ctx.default_window_icon = default_window_icon();

  // The grants, fixed data checked once here; every plugin command is decided by them.
  auto authority = std::make_shared<const framework::PermissionAuthority>(make_permission_authority());
  ctx.access = [authority](std::string_view key, std::string_view label, bool from_app_pages) {
    auto origin = from_app_pages ? framework::PageOrigin::own_pages() : framework::PageOrigin::remote("");
    auto decision = authority->check(key, label, label, origin);
    return framework::AccessCheck{decision.allowed(), decision.refusal, std::move(decision.scope_allow),
                                  std::move(decision.scope_deny)};
  };

  auto version = framework::parse_semver(kVersion);
  if (!version) throw std::runtime_error("invalid package version: " + version.error());
  ctx.package_info = {kProductName, *version, "you", "A Talvane desktop host", "app"};
  return ctx;
}

AppContext context_thread_main(EmbeddedAssets assets) { return build_app_context(std::move(assets)); }

}  // namespace talvane
