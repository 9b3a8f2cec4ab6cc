#pragma once
#include "framework/core/dialog_presenter.h"

namespace talvane::gtk {

// GTK's own file chooser and message dialogs, modal over the active window.
class GtkDialogPresenter final : public framework::DialogPresenter {
 public:
  std::optional<std::string> save(const framework::SaveDialogRequest& request) override;
  bool message(const framework::MessageRequest& request) override;
};

}  // namespace talvane::gtk
