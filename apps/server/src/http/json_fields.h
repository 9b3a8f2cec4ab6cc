#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "http/response.h"

namespace talvane::http {

// Reading fields of a request body; a field of the wrong type is a 400.

inline std::string required_text(const nlohmann::json& body, const char* name) {
  auto found = body.find(name);
  if (found == body.end() || !found->is_string())
    fail_bad_request(std::string("The field \"") + name + "\" is required and must be text.");
  return found->get<std::string>();
}

// Absent or null gives nullopt.
inline std::optional<std::string> optional_text(const nlohmann::json& body, const char* name) {
  auto found = body.find(name);
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) fail_bad_request(std::string("The field \"") + name + "\" must be text.");
  return found->get<std::string>();
}

inline std::optional<bool> optional_flag(const nlohmann::json& body, const char* name) {
  auto found = body.find(name);
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_boolean()) fail_bad_request(std::string("The field \"") + name + "\" must be true or false.");
  return found->get<bool>();
}

inline bool has_field(const nlohmann::json& body, const char* name) { return body.contains(name); }

inline nlohmann::json text_or_null(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace talvane::http
