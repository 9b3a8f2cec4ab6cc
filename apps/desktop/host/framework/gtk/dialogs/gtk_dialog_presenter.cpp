/*
 * Shows GTK's save and message dialogs and turns what the person does into plain return values.
 * Each call builds a dialog over the active window, fills it in from the request and blocks in
 * gtk_dialog_run(), which keeps the GTK main loop turning, so other callbacks can run before the
 * call returns. The dialog is held by an owning pointer and destroyed on return, so whatever is
 * needed from it is read out first.
 */
#include "framework/gtk/dialogs/gtk_dialog_presenter.h"

#include <gtk/gtk.h>

#include "framework/gtk/gobject_ptr.h"

namespace talvane::gtk {
namespace {

// The window the person is looking at, so the dialog sits over it.
GtkWindow* active_window() {
  // The list belongs to the caller but the windows in it do not, so only the list is freed. With
  // no active window the result is null, and the dialog then has no parent.
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* w = windows; w; w = w->next)
    if (gtk_window_is_active(GTK_WINDOW(w->data))) found = GTK_WINDOW(w->data);
  g_list_free(windows);
  return found;
}

// A toplevel is held by GTK itself, so it is ended with gtk_widget_destroy() and not by dropping a
// reference.
struct WidgetDestroy {
  void operator()(GtkWidget* w) const { gtk_widget_destroy(w); }
};
using DialogPtr = std::unique_ptr<GtkWidget, WidgetDestroy>;

void add_filters(GtkFileChooser* chooser, const std::vector<framework::FileFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();  // owned by the chooser once added
    gtk_file_filter_set_name(filter, f.name.c_str());
    // Extensions come without a dot: "wav" becomes the pattern "*.wav".
    for (const auto& ext : f.extensions) gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

}  // namespace

std::optional<std::string> GtkDialogPresenter::save(const framework::SaveDialogRequest& request) {
  DialogPtr dialog(gtk_file_chooser_dialog_new(request.title ? request.title->c_str() : "Save File", active_window(),
                                               GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL, "_Save",
                                               GTK_RESPONSE_ACCEPT, nullptr));
  gtk_window_set_modal(GTK_WINDOW(dialog.get()), TRUE);
  auto* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  // Only local files can be picked, because the answer is given as a file path.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (request.default_path && !request.default_path->empty()) {
    const std::string& given = *request.default_path;
    GCharPtr base(g_path_get_basename(given.c_str()));
    // An absolute "/home/a/take.wav" opens the folder "/home/a" with "take.wav" as the name. If
    // the path is an existing folder, that folder opens with no name suggested. A relative
    // "old/take.wav" gives just the name "take.wav", and GTK chooses the folder.
    if (g_path_is_absolute(given.c_str())) {
      GCharPtr folder(g_path_get_dirname(given.c_str()));
      if (g_file_test(given.c_str(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(chooser, given.c_str());
      } else {
        gtk_file_chooser_set_current_folder(chooser, folder.get());
        gtk_file_chooser_set_current_name(chooser, base.get());
      }
    } else {
      gtk_file_chooser_set_current_name(chooser, base.get());
    }
  }
  add_filters(chooser, request.filters);
  // Cancel, Escape and closing the dialog all end here as an empty result.
  if (gtk_dialog_run(GTK_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) return std::nullopt;
  GCharPtr chosen(gtk_file_chooser_get_filename(chooser));
  if (!chosen) return std::nullopt;
  return std::string(chosen.get());
}

bool GtkDialogPresenter::message(const framework::MessageRequest& request) {
  // Kinds and button sets not tested for fall through to an information dialog and a single OK
  // button.
  GtkMessageType type = request.kind == framework::MessageKind::Warning ? GTK_MESSAGE_WARNING
                        : request.kind == framework::MessageKind::Error ? GTK_MESSAGE_ERROR
                                                                        : GTK_MESSAGE_INFO;
  GtkButtonsType buttons = request.buttons == framework::MessageButtons::YesNo      ? GTK_BUTTONS_YES_NO
                           : request.buttons == framework::MessageButtons::OkCancel ? GTK_BUTTONS_OK_CANCEL
                                                                                    : GTK_BUTTONS_OK;
  // The text is shown as it is, never read as markup.
  DialogPtr dialog(
      gtk_message_dialog_new(active_window(), GTK_DIALOG_MODAL, type, buttons, "%s", request.message.c_str()));
  if (request.title) gtk_window_set_title(GTK_WINDOW(dialog.get()), request.title->c_str());
  int response = gtk_dialog_run(GTK_DIALOG(dialog.get()));
  // No, Cancel and closing the dialog all count as false.
  return response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES;
}

}  // namespace talvane::gtk
