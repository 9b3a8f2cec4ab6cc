#pragma once
#include "framework/core/plugin.h"

namespace talvane::gtk {

class Runtime;

// The framework's `window` commands on GTK windows.
class WindowCommands final : public framework::Plugin {
 public:
  explicit WindowCommands(Runtime& runtime) : runtime_(runtime) {}
  std::string name() const override { return "window"; }
  std::optional<framework::Reply> invoke(framework::App&, const framework::Invocation& call,
                                         const std::string& command) override;

 private:
  Runtime& runtime_;
};

// The framework's `webview` commands: web-view windows made from script.
class WebviewCommands final : public framework::Plugin {
 public:
  explicit WebviewCommands(Runtime& runtime) : runtime_(runtime) {}
  std::string name() const override { return "webview"; }
  std::optional<framework::Reply> invoke(framework::App&, const framework::Invocation& call,
                                         const std::string& command) override;

 private:
  Runtime& runtime_;
};

// Labels that script may give a new window: pop-out panels only.
bool is_creatable_label(std::string_view label);

}  // namespace talvane::gtk
