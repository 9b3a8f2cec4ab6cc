/*
 * Brings URLs into one written form and tests them against allow and deny patterns; callers
 * normalise first, since the matching works on plain text.
 */
#include "framework/plugins/opener/url_scope.h"

#include <glib.h>

#include "framework/core/wildcard.h"

namespace talvane::framework {

std::optional<std::string> normalise_url(const std::string& text) {
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7f) return std::nullopt;  // a URL has no blanks or control characters
  // The ENCODED flag keeps percent escapes in the path, so "%2F" does not become a "/".
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return std::nullopt;
  char* written = g_uri_to_string(uri);
  std::string result = written;
  g_free(written);
  g_uri_unref(uri);
  return result;
}

bool url_matches(const std::string& pattern, const std::string& url) { return wildcard_match(pattern, url); }

bool url_in_scope(const nlohmann::json& allow, const nlohmann::json& deny, const std::string& url) {
  auto any_match = [&](const nlohmann::json& values) {
    if (!values.is_array()) return false;
    for (const auto& value : values)
      if (value.is_object() && value.contains("url") && value["url"].is_string() &&
          url_matches(value["url"].get<std::string>(), url))
        return true;
    return false;
  };
  return any_match(allow) && !any_match(deny);
}

}  // namespace talvane::framework
