/*
 * Decides a call in a fixed order: bare names go to the dispatcher, the channel fetch from app
 * pages is let through, an applying deny entry refuses, and the allow entries are looked at last.
 * Only a call let through by an allow entry gathers scope values. A check changes no state of the
 * authority.
 */
#include "framework/core/permissions/permission_authority.h"

#include <algorithm>
#include <utility>

#include "framework/core/permissions/command_key.h"

namespace talvane::framework {
namespace {

AccessDecision refuse(std::string_view command_key, std::string_view window_label) {
  AccessDecision decision;
  decision.outcome = AccessOutcome::Refused;
  decision.refusal = std::string(command_key) + " not allowed on window '" + std::string(window_label) + "'";
  return decision;
}

void append_values(nlohmann::json& into, const std::vector<nlohmann::json>& values) {
  for (const auto& value : values) into.push_back(value);
}

}  // namespace

PermissionAuthority::PermissionAuthority(PluginCatalogue catalogue, ResolvedGrants grants)
    : catalogue_(std::move(catalogue)), grants_(std::move(grants)) {}

AccessDecision PermissionAuthority::check(std::string_view command_key, std::string_view window_label,
                                          std::string_view webview_label, const PageOrigin& origin) const {
  // With app_permissions set, a bare name goes through the same lookups as a plugin command and is
  // refused when no allow entry applies.
  if (!is_plugin_command(command_key) && !grants_.app_permissions) {
    AccessDecision decision;
    decision.outcome = AccessOutcome::NotPluginCommand;
    return decision;
  }
  // This is answered before the grants are looked at; a page from elsewhere goes on to the
  // ordinary lookups.
  if (command_key == kChannelFetchCommand && origin.app_pages) {
    AccessDecision decision;
    decision.outcome = AccessOutcome::Allowed;
    return decision;
  }

  // A deny entry counts only for the windows and origins it covers; for other callers the allow
  // entries still decide.
  if (auto denied = grants_.denied_commands.find(command_key); denied != grants_.denied_commands.end()) {
    const auto& entries = denied->second;
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const auto& e) { return grant_applies(e, window_label, webview_label, origin); })) {
      return refuse(command_key, window_label);
    }
  }

  const auto allowed = grants_.allowed_commands.find(command_key);
  if (allowed == grants_.allowed_commands.end()) return refuse(command_key, window_label);

  AccessDecision decision;
  for (const auto& entry : allowed->second) {
    // Collecting goes on after the first match because each applying entry may bring its own
    // scope.
    if (grant_applies(entry, window_label, webview_label, origin)) decision.entries.push_back(&entry);
  }
  if (decision.entries.empty()) return refuse(command_key, window_label);

  decision.outcome = AccessOutcome::Allowed;
  add_scope_values(decision, command_key);
  return decision;
}

// The command scopes named by the applying entries (each once, in entry
// order), then the global scope of the command's plugin.
void PermissionAuthority::add_scope_values(AccessDecision& decision, std::string_view command_key) const {
  std::vector<std::uint64_t> seen;
  for (const GrantEntry* entry : decision.entries) {
    // Entries with scope ids 7, 3, 7 add the values of 7, then those of 3; an entry without an id
    // adds none.
    if (!entry->scope_id || std::find(seen.begin(), seen.end(), *entry->scope_id) != seen.end()) continue;
    seen.push_back(*entry->scope_id);
    if (auto scope = grants_.command_scopes.find(*entry->scope_id); scope != grants_.command_scopes.end()) {
      append_values(decision.scope_allow, scope->second.allow);
      append_values(decision.scope_deny, scope->second.deny);
    }
  }
  // A bare name does not split, so it gets no global scope.
  if (auto parts = split_command_key(command_key)) {
    if (auto global = grants_.global_scopes.find(parts->name_space); global != grants_.global_scopes.end()) {
      append_values(decision.scope_allow, global->second.allow);
      append_values(decision.scope_deny, global->second.deny);
    }
  }
}

}  // namespace talvane::framework
