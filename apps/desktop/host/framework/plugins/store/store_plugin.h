#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/plugin.h"
#include "framework/plugins/store/atomic_write.h"

namespace talvane::framework {

// JSON key-value files in the app's data folder, opened by name and saved on their own.
class StorePlugin final : public Plugin {
 public:
  struct Options {
    // Where the files live; by default the user's data folder under the app's identifier.
    std::optional<std::string> data_folder;
    AtomicWriteHooks write_hooks;
  };
  static constexpr unsigned kDefaultAutoSaveMs = 100;

  StorePlugin();
  explicit StorePlugin(Options options);
  ~StorePlugin() override;  // saves what is still unsaved

  std::string name() const override { return "store"; }
  Status setup(App& app, const nlohmann::json& settings) override;
  std::optional<Reply> invoke(App& app, const Invocation& call, const std::string& command) override;

  // Writes every store with unsaved changes now (also run on exit).
  void save_all();

 private:
  struct Store;
  Result<long> load(const Invocation& call);
  Result<Store*> find(const Invocation& call);
  Status save(Store& store);
  void changed(long rid, Store& store);
  static int on_autosave(void* data);

  Options options_;
  std::string folder_;
  std::map<long, std::unique_ptr<Store>> stores_;
  long next_rid_ = 1;
};

}  // namespace talvane::framework
