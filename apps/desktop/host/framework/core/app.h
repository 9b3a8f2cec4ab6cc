#pragma once
// The running application as callbacks, commands and plugins see it.
#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/context.h"
#include "framework/core/event_sink.h"
#include "framework/core/result.h"

namespace talvane::framework {

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual Status set_decorations(bool on) = 0;
  // Foreground only when visible, not minimised and not already active.
  virtual Status set_focus() = 0;
};

// Values handed by reference to commands, one per type.
class StateRegistry {
 public:
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    auto value = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *value;
    values_[std::type_index(typeid(T))] = std::move(value);
    return ref;
  }
  // Ends every value now, e.g. a capture stream that still emits through the app.
  void clear() { values_.clear(); }

  template <class T>
  T* get() {
    auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

class App : public EventSink {
 public:
  virtual const Context& context() const = 0;
  virtual Window* get_webview_window(std::string_view label) = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  virtual Status emit_to(const std::string& label, const std::string& event, nlohmann::json payload) = 0;
  // Ends the event loop (or, before it runs, start-up) with this exit code.
  virtual void exit(int code) = 0;
  virtual const std::vector<std::string>& args() const = 0;
  StateRegistry& state() { return state_; }

 private:
  StateRegistry state_;
};

}  // namespace talvane::framework
