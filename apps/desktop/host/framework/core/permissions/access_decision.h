#pragma once
// The answer of the access check for one call.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/core/permissions/grant_entry.h"

namespace talvane::framework {

enum class AccessOutcome {
  NotPluginCommand,  // a host command: hand it to the dispatcher, the grants do not cover it
  Refused,
  Allowed,
};

struct AccessDecision {
  AccessOutcome outcome = AccessOutcome::Refused;
  std::string refusal;  // the error text for the page, when refused

  // When allowed: the entries that let the call through (owned by the authority,
  // valid as long as it lives) and the scope values that follow from them, as
  // JSON arrays ready for Invocation::scope_allow and scope_deny.
  std::vector<const GrantEntry*> entries;
  nlohmann::json scope_allow = nlohmann::json::array();
  nlohmann::json scope_deny = nlohmann::json::array();

  bool allowed() const { return outcome == AccessOutcome::Allowed; }
  bool refused() const { return outcome == AccessOutcome::Refused; }
  bool not_plugin_command() const { return outcome == AccessOutcome::NotPluginCommand; }
};

}  // namespace talvane::framework
