/*
 * Carries a later start's arguments and working folder as JSON text; both functions must agree on
 * the keys args and cwd.
 */
#include "framework/plugins/second_start.h"

#include <nlohmann/json.hpp>

#include "framework/core/json_text.h"

namespace talvane::framework {

std::string encode_second_start(const SecondStart& start) {
  return json_text(nlohmann::json{{"args", start.args}, {"cwd", start.cwd}});
}

std::optional<SecondStart> parse_second_start(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends at the next check.
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  auto args = parsed.find("args");
  if (args == parsed.end() || !args->is_array()) return std::nullopt;
  SecondStart start;
  for (const auto& a : *args)
    if (a.is_string()) start.args.push_back(a.get<std::string>());
  if (auto cwd = parsed.find("cwd"); cwd != parsed.end() && cwd->is_string()) start.cwd = cwd->get<std::string>();
  return start;
}

}  // namespace talvane::framework
