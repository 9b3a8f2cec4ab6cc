#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/core/dialog_presenter.h"
#include "framework/core/plugin.h"

namespace talvane::framework {

// Native dialogs: save-file, message, ask and confirm. A save dialog given only a file
// name opens in the folder the last file was saved to, or else in the user's Documents
// (Downloads, Desktop, the home folder when that is not set).
class DialogPlugin final : public Plugin {
 public:
  explicit DialogPlugin(std::unique_ptr<DialogPresenter> presenter);

  std::string name() const override { return "dialog"; }
  Status setup(App& app, const nlohmann::json& settings) override;
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

 private:
  Reply save(App& app, const Invocation& call);
  Reply message(const Invocation& call, MessageButtons buttons);
  std::string start_folder() const;
  std::string with_start_folder(const std::optional<std::string>& default_path) const;

  std::unique_ptr<DialogPresenter> presenter_;
  std::optional<std::string> last_folder_;
};

}  // namespace talvane::framework
