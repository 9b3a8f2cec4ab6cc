#pragma once
#include <memory>

#include "framework/core/dialog_presenter.h"
#include "framework/core/plugin.h"

namespace talvane::framework {

// Native dialogs: save-file, message, ask and confirm.
class DialogPlugin final : public Plugin {
 public:
  explicit DialogPlugin(std::unique_ptr<DialogPresenter> presenter);

  std::string name() const override { return "dialog"; }
  Status setup(App& app, const nlohmann::json& settings) override;
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

 private:
  Reply save(App& app, const Invocation& call);
  Reply message(const Invocation& call, MessageButtons buttons);

  std::unique_ptr<DialogPresenter> presenter_;
};

}  // namespace talvane::framework
