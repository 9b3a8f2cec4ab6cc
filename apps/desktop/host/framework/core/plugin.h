#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

class App;

// A call from a page.
struct Invocation {
  std::string command;  // as the page named it
  nlohmann::json args = nlohmann::json::object();
  std::string window_label;  // the native web view that sent it
  // Scope values of the grants that let this call through (e.g. {"path": "$DOWNLOAD/**"},
  // {"url": "https://*"}); the plugin refuses what none of the allow values matches.
  nlohmann::json scope_allow = nlohmann::json::array();
  nlohmann::json scope_deny = nlohmann::json::array();
};

// Answers keep their keys in the order they were made.
using Reply = Result<nlohmann::ordered_json>;

// Hands a call's answer back. Call it on the main thread, once; copies share that once.
// Dropping every copy unanswered refuses the call.
using Completion = std::function<void(Reply)>;

// A platform service. Plugins set up in the order they were added.
class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  virtual Status setup(App&, const nlohmann::json& /*settings*/) { return ok(); }
  // `command` is the part after "plugin:<name>|"; nothing when the plugin has no such command.
  virtual std::optional<Reply> invoke(App&, const Invocation&, const std::string& /*command*/) { return std::nullopt; }
  // For a command that waits on something slow (a service on the bus, the network), so the
  // main loop keeps running meanwhile. Returns true when it takes the call: `done` (kept
  // as a copy) then answers it, on the main thread, later or already before this returns.
  // Returns false to leave the command to invoke(). Asked before invoke() for each call.
  virtual bool invoke_async(App&, const Invocation&, const std::string& /*command*/, const Completion& /*done*/) {
    return false;
  }
};

}  // namespace talvane::framework
