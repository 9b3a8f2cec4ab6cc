/*
 * Lets code that takes a framework::App run without real windows: emitted events and the exit code
 * land in public fields, which a test reads afterwards.
 */
#pragma once
// An application handle that records what commands do to it.
#include <map>
#include <string>
#include <vector>

#include "framework/core/app.h"

namespace talvane::testing {

class FakeApp final : public framework::App {
 public:
  struct Sent {
    std::string target;  // "*" for every window
    std::string event;
    nlohmann::json payload;
  };

  const framework::Context& context() const override { return context_; }
  // Null for every label, even "main", which window_labels lists.
  framework::Window* get_webview_window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {"main"}; }
  Status emit_to(const std::string& label, const std::string& event, nlohmann::json payload) override {
    // A test sets emit_error to make emit_to fail. The check comes first, so a failed emit leaves
    // nothing in `sent`; emit_all ignores it.
    if (!emit_error.empty()) return error(emit_error);
    sent.push_back({label, event, std::move(payload)});
    return ok();
  }
  void emit_all(const std::string& event, nlohmann::json payload) override {
    sent.push_back({"*", event, std::move(payload)});
  }
  void exit(int code) override { exit_code = code; }
  const std::vector<std::string>& args() const override { return args_; }

  std::vector<Sent> sent;
  std::string emit_error;
  // -1 means exit was not called, since 0 is an ordinary exit code.
  int exit_code = -1;

 private:
  framework::Context context_;
  std::vector<std::string> args_{"talvane"};
};

}  // namespace talvane::testing
