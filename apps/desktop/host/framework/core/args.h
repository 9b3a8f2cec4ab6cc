#pragma once
// Taking named arguments out of a call, with errors that name the argument,
// the command and the reason.
#include <string>

#include "framework/core/plugin.h"

namespace talvane::framework {

inline std::string invalid_args(const Invocation& call, const std::string& key, const std::string& reason) {
  return "invalid args `" + key + "` for command `" + call.command + "`: " + reason;
}

inline Result<nlohmann::json> required_arg(const Invocation& call, const std::string& key) {
  if (!call.args.is_object() || !call.args.contains(key))
    return error(invalid_args(call, key, "command " + call.command + " missing required key " + key));
  return call.args.at(key);
}

inline Result<std::string> string_arg(const Invocation& call, const std::string& key) {
  auto value = required_arg(call, key);
  if (!value) return Error{value.error()};
  if (!value->is_string()) return error(invalid_args(call, key, "invalid type: expected a string"));
  return value->get<std::string>();
}

}  // namespace talvane::framework
