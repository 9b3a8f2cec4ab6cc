/*
 * Reads typed fields out of a parsed JSON request body and turns bad input into a 400 that names
 * the field. The required reader refuses an absent or null field, while the optional ones return
 * nullopt for both. The overloads with a limit run the plain reader first and then check the
 * length. The checks count on fail_bad_request not returning, since the lines after them use the
 * value as if it were valid.
 */
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "http/response.h"
#include "util/text.h"

namespace talvane::http {

// Reading fields of a request body; a field of the wrong type is a 400.

inline std::string required_text(const nlohmann::json& body, const char* name) {
  // On a body that is not an object, such as an array, find() gives end(), so the field counts as
  // missing.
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

// Longest texts people type in, in characters.
inline constexpr size_t kMaxNameLength = 100;
inline constexpr size_t kMaxEmailLength = 254;
inline constexpr size_t kMaxPasswordLength = 1024;

// Hands back the reference it was given, so the result lives only as long as the argument. The
// required_text overload below passes a temporary, which works because it returns a copy.
inline const std::string& at_most(const std::string& text, const char* name, size_t max_characters) {
  if (utf8_length(text) > max_characters)
    fail_bad_request(std::string("The field \"") + name + "\" can have at most " + std::to_string(max_characters) +
                     " characters.");
  return text;
}

inline std::string required_text(const nlohmann::json& body, const char* name, size_t max_characters) {
  return at_most(required_text(body, name), name, max_characters);
}

inline std::optional<std::string> optional_text(const nlohmann::json& body, const char* name, size_t max_characters) {
  auto text = optional_text(body, name);
  if (text) at_most(*text, name, max_characters);
  return text;
}

// A title or name as stored: trimmed, not empty, at most max_characters.
// `what` names it in the messages ("The folder name").
inline std::string checked_title(const std::string& raw, size_t max_characters, const std::string& what) {
  // Trimmed before both checks, so a title of spaces counts as empty and outer spaces don't use up
  // the limit.
  std::string title = trim(raw);
  if (title.empty()) fail_bad_request(what + " is required.");
  if (utf8_length(title) > max_characters)
    fail_bad_request(what + " can have at most " + std::to_string(max_characters) + " characters.");
  return title;
}

// Any JSON number; absent or null gives nullopt.
inline std::optional<double> optional_number(const nlohmann::json& body, const char* name) {
  // Whole numbers are accepted as well and converted; beyond 2^53 a double may round them.
  auto found = body.find(name);
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_number()) fail_bad_request(std::string("The field \"") + name + "\" must be a number.");
  return found->get<double>();
}

// A whole number from min to max; absent or null gives nullopt.
inline std::optional<int64_t> optional_whole_number(const nlohmann::json& body, const char* name, int64_t min,
                                                    int64_t max) {
  auto found = body.find(name);
  if (found == body.end() || found->is_null()) return std::nullopt;
  // Goes by how the number was written: 5 passes, but 5.0 is parsed as floating point and refused.
  const bool whole = found->is_number_integer();  // signed or unsigned
  // The unsigned comparison has to come first. Read as int64_t, 18446744073709551615 would turn
  // into -1 and could pass a range that includes -1.
  if (!whole || (found->is_number_unsigned() && found->get<uint64_t>() > static_cast<uint64_t>(max)) ||
      found->get<int64_t>() < min || found->get<int64_t>() > max)
    fail_bad_request(std::string("The field \"") + name + "\" must be a whole number from " + std::to_string(min) +
                     " to " + std::to_string(max) + ".");
  return found->get<int64_t>();
}

// True for a field that is present but null, which the optional readers can't tell from an absent
// one.
inline bool has_field(const nlohmann::json& body, const char* name) { return body.contains(name); }

// An empty string stays an empty string; only nullopt becomes null.
inline nlohmann::json text_or_null(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace talvane::http
