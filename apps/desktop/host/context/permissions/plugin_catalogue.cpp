/*
 * Holds the framework's manifests as a table and builds the catalogue from it, one manifest for
 * each row. The columns are the key, the commands allowed by default, the remaining commands,
 * extra default members and an optional function for permissions the command rule can't express. A
 * command belongs in one command column only, since a repeat would file its pair twice and throw.
 * The function runs once the pairs are in place, which the file-system one relies on. Extra
 * default members are stored as written, so they must be spelled like the identifier they mean.
 */
#include "context/permissions/plugin_catalogue.h"

#include <stdexcept>
#include <string>

#include "context/permissions/catalogue_rules.h"
#include "context/permissions/fs_manifest.h"
#include "context/permissions/manifest_table.h"
#include "context/permissions/scope_data.h"

namespace talvane {
namespace {

// ask and confirm are message dialogs with other buttons: their permissions govern `message`.
void add_dialog_exceptions(framework::PluginManifest& dialog) {
  // `message` is the only command named here, so allow-ask and allow-confirm allow the same
  // command as allow-message. They are not in the default set, which is made from the row's
  // default commands message, save and open.
  for (const char* kind : {"ask", "confirm"}) {
    framework::Permission allow;
    allow.identifier = std::string("allow-") + kind;
    allow.allowed_commands = {"message"};
    add_permission(dialog, std::move(allow));

    // deny-ask and deny-confirm deny `message` itself, so either one covers plain message dialogs
    // as well as its own kind.
    framework::Permission deny;
    deny.identifier = std::string("deny-") + kind;
    deny.denied_commands = {"message"};
    add_permission(dialog, std::move(deny));
  }
}

// Adds a permission that carries address patterns and no command. The commands come from
// allow-open-url and allow-reveal-item-in-dir, and the default set names all three.
void add_opener_exceptions(framework::PluginManifest& opener) {
  framework::Permission urls;
  // The opener row lists this identifier among its extra default members, so the two spellings
  // must change together.
  urls.identifier = "allow-default-urls";
  urls.allowed_scope = openable_url_scope();
  add_permission(opener, std::move(urls));
}

// Ascending key order. The default sets keep their own order.
constexpr ManifestRow kManifestRows[] = {
    {"core", "", "",
     "core:path:default core:event:default core:window:default core:webview:default core:app:default "
     "core:image:default core:resources:default core:menu:default core:tray:default"},
    // talvane_version is kFrameworkVersionCommand.
    {"core:app",
     "version name talvane_version identifier bundle_type register_listener remove_listener "
     "supports_multiple_windows",
     "app_hide app_show default_window_icon fetch_data_store_identifiers remove_data_store set_app_theme "
     "set_dock_visibility",
     ""},
    {"core:event", "listen unlisten emit emit_to", "", ""},
    {"core:image", "new from_bytes from_path rgba size", "", ""},
    {"core:menu",
     "new append prepend insert remove remove_at items get popup create_default set_as_app_menu "
     "set_as_window_menu text set_text is_enabled set_enabled set_accelerator set_as_windows_menu_for_nsapp "
     "set_as_help_menu_for_nsapp is_checked set_checked set_icon",
     "", ""},
    {"core:path", "resolve_directory resolve normalize join dirname extname basename is_absolute", "", ""},
    {"core:resources", "close", "", ""},
    {"core:tray",
     "new get_by_id remove_by_id set_icon set_menu set_tooltip set_title set_visible set_temp_dir_path "
     "set_icon_as_template set_icon_with_as_template set_show_menu_on_left_click",
     "", ""},
    {"core:webview", "get_all_webviews webview_position webview_size internal_toggle_devtools",
     "clear_all_browsing_data create_webview create_webview_window print reparent set_webview_auto_resize "
     "set_webview_background_color set_webview_focus set_webview_position set_webview_size set_webview_zoom "
     "webview_close webview_hide webview_show",
     ""},
    {"core:window",
     "get_all_windows scale_factor inner_position outer_position inner_size outer_size is_fullscreen "
     "is_minimized is_maximized is_focused is_decorated is_resizable is_maximizable is_minimizable is_closable "
     "is_visible is_enabled title current_monitor primary_monitor monitor_from_point available_monitors "
     "cursor_position theme is_always_on_top activity_name scene_identifier internal_toggle_maximize",
     "center close create destroy hide maximize minimize request_user_attention set_always_on_bottom "
     "set_always_on_top set_background_color set_badge_count set_badge_label set_closable "
     "set_content_protected set_cursor_grab set_cursor_icon set_cursor_position set_cursor_visible "
     "set_decorations set_effects set_enabled set_focus set_focusable set_fullscreen set_icon "
     "set_ignore_cursor_events set_max_size set_maximizable set_min_size set_minimizable set_overlay_icon "
     "set_position set_progress_bar set_resizable set_shadow set_simple_fullscreen set_size "
     "set_size_constraints set_skip_taskbar set_theme set_title set_title_bar_style "
     "set_visible_on_all_workspaces show start_dragging start_resize_dragging toggle_maximize unmaximize "
     "unminimize",
     ""},
    {"deep-link", "get_current", "is_registered register unregister", ""},
    {"dialog", "message save open", "", "", add_dialog_exceptions},
    {"fs", "",
     "copy_file create exists fstat ftruncate lstat mkdir open read read_dir read_file read_text_file "
     "read_text_file_lines read_text_file_lines_next remove rename seek size "
     "start_accessing_security_scoped_resource stat stop_accessing_security_scoped_resource truncate unwatch "
     "watch write write_file write_text_file",
     "create-app-specific-dirs read-app-specific-dirs-recursive deny-default", add_fs_permissions_and_sets},
    {"log", "log", "", ""},
    {"opener", "open_url reveal_item_in_dir", "open_path", "allow-default-urls", add_opener_exceptions},
    {"process", "exit restart", "", ""},
    {"store", "load get_store set get has delete clear reset keys values entries length reload save", "", ""},
    {"updater", "check download install download_and_install", "", ""},
};

}  // namespace

// Each call builds the whole catalogue anew from the table. If one row throws, for example because
// it lists a command twice, no catalogue is returned.
framework::PluginCatalogue build_plugin_catalogue() {
  framework::PluginCatalogue catalogue;
  // The `core` row names the default sets of the nine core:* groups. A new group therefore needs
  // its own row and also a mention there to join the core defaults.
  for (const auto& row : kManifestRows) {
    auto [it, inserted] = catalogue.try_emplace(std::string(row.key), build_manifest(row));
    if (!inserted) throw std::runtime_error("manifest " + it->first + " is defined twice");
  }
  return catalogue;
}

}  // namespace talvane
