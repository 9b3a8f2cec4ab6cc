#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/core/app.h"
#include "framework/core/plugin.h"

namespace talvane::framework {

// Handles every call whose name is not a plugin command; nothing = not handled.
using InvokeHandler = std::function<std::optional<Reply>(App&, const Invocation&)>;
using SetupHook = std::function<Status(App&)>;
using StateInit = std::function<void(StateRegistry&)>;

class Builder {
 public:
  Builder& plugin(std::unique_ptr<Plugin> p) {
    plugins_.push_back(std::move(p));
    return *this;
  }
  template <class T>
  Builder& manage(std::function<void(T&)> init = {}) {
    states_.push_back([init](StateRegistry& r) {
      T& value = r.emplace<T>();
      if (init) init(value);
    });
    return *this;
  }
  Builder& invoke_handler(InvokeHandler h) {
    invoke_handler_ = std::move(h);
    return *this;
  }
  Builder& setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
  }

  // Runs the application on this thread until it exits; the result is the exit code.
  Result<int> run(Context context, std::vector<std::string> args);

  std::vector<std::unique_ptr<Plugin>>& plugins() { return plugins_; }
  const std::vector<StateInit>& states() const { return states_; }
  const InvokeHandler& invoke_handler() const { return invoke_handler_; }
  const SetupHook& setup_hook() const { return setup_; }

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::vector<StateInit> states_;
  InvokeHandler invoke_handler_;
  SetupHook setup_;
};

}  // namespace talvane::framework
