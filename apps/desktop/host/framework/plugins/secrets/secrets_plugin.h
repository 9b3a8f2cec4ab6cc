#pragma once
#include <gio/gio.h>

#include <memory>

#include "framework/core/plugin.h"
#include "framework/plugins/secrets/run_secrets.h"

namespace talvane::framework {

// Secrets by name. The host keeps each one in its memory for the run (RunSecrets), where
// every window of the app reads the newest; one kept lasting is also in the system's secret
// store (the Secret Service), where the next run finds it.
//   get {name}: the run's value; else the store's, which the run then keeps; else null.
//   set {name, value, lasting = true}: the run keeps the value; lasting, the store keeps it
//     too, otherwise a copy the store has goes. Answers whether it lasts: false when the
//     store refused it, the value then kept for this run only.
//   replace {name, value}: a new value for a secret the run keeps, kept as that one was (so a
//     refreshed token lasts when the sign-in did). Answers false, changing nothing, when the
//     run keeps no such secret: the sign-in it belonged to has ended.
//   delete {name}: the run forgets it and the store's copy goes.
// When no store answers, get (of a secret the run does not keep) and delete are refused with
// kUnavailable. The store may take its time (an unlock prompt, a slow service): calls answer
// asynchronously, so the main loop and every window keep running meanwhile.
class SecretsPlugin final : public Plugin {
 public:
  static constexpr const char* kUnavailable = "Secret storage is not available";
  static constexpr const char* kSchemaName = "com.talvane.desktop.Secret";

  SecretsPlugin();
  // Calls still outstanding are cancelled; they answer, as refused by the store, when the loop
  // next runs.
  ~SecretsPlugin() override;

  std::string name() const override { return "secrets"; }
  bool invoke_async(App& app, const Invocation& call, const std::string& command, const Completion& done) override;

 private:
  void get(const std::string& name, const Completion& done);
  void set(const std::string& name, const std::string& value, bool lasting, const Completion& done);
  void replace(const std::string& name, const std::string& value, const Completion& done);

  struct CancellableFree {
    void operator()(GCancellable* c) const;
  };
  std::shared_ptr<RunSecrets> run_;
  std::unique_ptr<GCancellable, CancellableFree> cancel_;
};

}  // namespace talvane::framework
