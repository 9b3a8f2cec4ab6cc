#pragma once
#include <gio/gio.h>

#include <memory>

#include "framework/core/plugin.h"

namespace talvane::framework {

// Secrets by name in the system's secret store (the Secret Service). When no store
// answers, every call is refused with kUnavailable and the caller keeps the secret in memory.
// The store may take its time (an unlock prompt, a slow service): calls answer
// asynchronously, so the main loop and every window keep running meanwhile.
class SecretsPlugin final : public Plugin {
 public:
  static constexpr const char* kUnavailable = "Secret storage is not available";
  static constexpr const char* kSchemaName = "com.talvane.desktop.Secret";

  SecretsPlugin();
  // Calls still outstanding are cancelled; they answer kUnavailable when the loop next runs.
  ~SecretsPlugin() override;

  std::string name() const override { return "secrets"; }
  bool invoke_async(App& app, const Invocation& call, const std::string& command, const Completion& done) override;

 private:
  struct CancellableFree {
    void operator()(GCancellable* c) const;
  };
  std::unique_ptr<GCancellable, CancellableFree> cancel_;
};

}  // namespace talvane::framework
