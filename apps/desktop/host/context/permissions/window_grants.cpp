#include "context/permissions/window_grants.h"

#include "context/permissions/grant_table.h"
#include "context/permissions/scope_data.h"

namespace talvane {
namespace {

// Only `main` emits events, shows dialogs, writes files, opens links, reads the
// deep link, creates web views, zooms, minimises, drags or maximises, and runs
// the updater. Pop-outs send their events through the host's `popout_emit`.
// `is_decorated` and `is_maximized` come with the window queries and again with
// the title bar's own grant; a second entry changes nothing.
constexpr GrantRow kWindowGrantRows[] = {
    // talvane_version is kFrameworkVersionCommand.
    {"app",
     kMainAndPanels,
     {},
     "bundle_type identifier name register_listener remove_listener supports_multiple_windows "
     "talvane_version version"},
    {"deep-link", kMainOnly, {}, "get_current"},
    {"dialog", kMainOnly, {}, "message open save"},
    {"event", kMainAndPanels, {}, "listen unlisten"},
    {"event", kMainOnly, {}, "emit emit_to"},
    {"fs", kMainOnly, kWritableFoldersScope, "open write write_file"},
    {"image", kMainAndPanels, {}, "from_bytes from_path new rgba size"},
    {"menu",
     kMainAndPanels,
     {},
     "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
     "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
     "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text"},
    {"opener", kMainOnly, {}, "open_url reveal_item_in_dir"},
    {"path", kMainAndPanels, {}, "basename dirname extname is_absolute join normalize resolve resolve_directory"},
    {"resources", kMainAndPanels, {}, "close"},
    {"store",
     kMainAndPanels,
     {},
     "clear delete entries get get_store has keys length load reload reset save set values"},
    {"tray",
     kMainAndPanels,
     {},
     "get_by_id new remove_by_id set_icon set_icon_as_template set_icon_with_as_template set_menu "
     "set_show_menu_on_left_click set_temp_dir_path set_title set_tooltip set_visible"},
    {"updater", kMainOnly, {}, "check download download_and_install install"},
    {"webview", kMainAndPanels, {}, "get_all_webviews internal_toggle_devtools webview_position webview_size"},
    {"webview", kMainOnly, {}, "create_webview_window set_webview_zoom"},
    {"window",
     kMainAndPanels,
     {},
     "activity_name available_monitors close current_monitor cursor_position get_all_windows inner_position "
     "inner_size internal_toggle_maximize is_always_on_top is_closable is_enabled is_focused is_fullscreen "
     "is_maximizable is_minimizable is_minimized is_resizable is_visible monitor_from_point outer_position "
     "outer_size primary_monitor scale_factor scene_identifier set_focus theme title"},
    {"window", kMainTwiceAndPanels, {}, "is_decorated is_maximized"},
    {"window", kMainOnly, {}, "minimize start_dragging toggle_maximize"},
    {"window", kPanelsOnly, {}, "destroy"},
};

}  // namespace

framework::ResolvedGrants build_window_grants() {
  framework::ResolvedGrants grants;
  add_grant_rows(grants.allowed_commands, kWindowGrantRows);
  grants.command_scopes[kWritableFoldersScope] = {writable_folder_scope(), {}};
  grants.global_scopes["opener"] = {openable_url_scope(), {}};
  grants.app_permissions = false;
  return grants;
}

}  // namespace talvane
