#pragma once
// An application handle without windows: records events and exit requests.
#include <mutex>
#include <optional>
#include <vector>

#include "framework/core/app.h"

namespace talvane::testing {

struct RecordedEvent {
  std::string target;  // a window label, or "*" for every window
  std::string event;
  nlohmann::json payload;
};

class FakeApp final : public framework::App {
 public:
  FakeApp() {
    context_.config.product_name = "Talvane";
    context_.config.identifier = "com.talvane.desktop";
    context_.package_info.version = *framework::parse_semver("0.1.0");
  }

  // Like the host, the managed state ends first, while the app can still take events.
  ~FakeApp() override { state().clear(); }

  framework::Context& edit_context() { return context_; }
  const framework::Context& context() const override { return context_; }
  framework::Window* get_webview_window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {"main"}; }
  Status emit_to(const std::string& label, const std::string& event, nlohmann::json payload) override {
    std::lock_guard guard(lock_);
    if (!emit_error_.empty()) return error(emit_error_);
    events_.push_back({label, event, std::move(payload)});
    return ok();
  }
  void emit_all(const std::string& event, nlohmann::json payload) override {
    std::lock_guard guard(lock_);
    events_.push_back({"*", event, std::move(payload)});
  }
  void exit(int code) override { exit_code_ = code; }
  const std::vector<std::string>& args() const override { return args_; }
  void set_args(std::vector<std::string> args) { args_ = std::move(args); }
  // From now on emit_to to a window fails with this text.
  void fail_emits(std::string text) { emit_error_ = std::move(text); }

  std::optional<int> exit_code() const { return exit_code_; }
  std::vector<RecordedEvent> events() {
    std::lock_guard guard(lock_);
    return events_;
  }

 private:
  framework::Context context_;
  std::vector<std::string> args_{"talvane"};
  std::optional<int> exit_code_;
  std::mutex lock_;
  std::vector<RecordedEvent> events_;
  std::string emit_error_;
};

}  // namespace talvane::testing
