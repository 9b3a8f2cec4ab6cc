#pragma once
#include "framework/core/plugin.h"

namespace talvane::framework {

// Secrets by name in the system's secret store (the Secret Service). When no store
// answers, every call is refused with kUnavailable and the caller keeps the secret in memory.
class SecretsPlugin final : public Plugin {
 public:
  static constexpr const char* kUnavailable = "Secret storage is not available";
  static constexpr const char* kSchemaName = "com.talvane.desktop.Secret";

  std::string name() const override { return "secrets"; }
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;
};

}  // namespace talvane::framework
