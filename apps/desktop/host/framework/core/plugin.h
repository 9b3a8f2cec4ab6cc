#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/core/result.h"

namespace talvane::framework {

class App;

// A call from a page.
struct Invocation {
  std::string command;                          // as the page named it
  nlohmann::json args = nlohmann::json::object();
  std::string window_label;                     // the native web view that sent it
  // Scope values of the grants that let this call through (e.g. {"path": "$DOWNLOAD/**"},
  // {"url": "https://*"}); the plugin refuses what none of the allow values matches.
  nlohmann::json scope_allow = nlohmann::json::array();
  nlohmann::json scope_deny = nlohmann::json::array();
};

// Answers keep their keys in the order they were made.
using Reply = Result<nlohmann::ordered_json>;

// A platform service. Plugins set up in the order they were added.
class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  virtual Status setup(App&, const nlohmann::json& /*settings*/) { return ok(); }
  // `command` is the part after "plugin:<name>|"; nothing when the plugin has no such command.
  virtual std::optional<Reply> invoke(App&, const Invocation&, const std::string& /*command*/) {
    return std::nullopt;
  }
};

}  // namespace talvane::framework
