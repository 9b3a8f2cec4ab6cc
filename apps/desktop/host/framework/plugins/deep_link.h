#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/core/plugin.h"

namespace talvane::framework {

// Links of the app's own schemes: the current link, and new ones from later starts.
class DeepLinkPlugin final : public Plugin {
 public:
  static constexpr const char* kNewUrlEvent = "deep-link://new-url";

  std::string name() const override { return "deep-link"; }
  Status setup(App& app, const nlohmann::json& settings) override;
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

  // A second start's arguments (program path first): exactly one URL of a
  // configured scheme becomes the current link and is announced to every window.
  void handle_cli_arguments(App& app, const std::vector<std::string>& args);

  const std::optional<std::vector<std::string>>& current() const { return current_; }
  bool is_deep_link(const std::string& text) const;

 private:
  std::vector<std::string> schemes_;
  std::optional<std::vector<std::string>> current_;
};

}  // namespace talvane::framework
