/*
 * Turns the text of an update manifest into an UpdateManifest for one platform, or into an error
 * naming the first thing found wrong. The version is checked first, then the platform's package.
 * The platform key is fixed when the host is built, so a 32-bit build on a 64-bit machine still
 * asks for its own package.
 */
#include "framework/plugins/updater/update_manifest.h"

#include <nlohmann/json.hpp>

namespace talvane::framework {

std::string current_platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__i386__)
  return "linux-i686";
#elif defined(__arm__)
  return "linux-armv7";
#else
  return "linux-unknown";
#endif
}

namespace {

// A value of the wrong type counts as absent, so numeric notes are dropped without failing the
// manifest. The contains() test must come first, because indexing a const object with a missing
// key is undefined.
std::optional<std::string> optional_text(const nlohmann::json& object, const char* key) {
  if (!object.contains(key) || !object[key].is_string()) return std::nullopt;
  return object[key].get<std::string>();
}

}  // namespace

Result<UpdateManifest> parse_update_manifest(const std::string& text, const std::string& platform_key) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return error("The update manifest is not a JSON object");
  auto version_text = optional_text(json, "version");
  if (!version_text) return error("The update manifest has no version");
  auto version = parse_semver(*version_text);
  if (!version) return error("The update manifest's version is not valid: " + version.error());
  UpdateManifest manifest;
  manifest.version = std::move(*version);
  manifest.version_text = *version_text;
  manifest.notes = optional_text(json, "notes");
  manifest.pub_date = optional_text(json, "pub_date");
  if (!json.contains("platforms") || !json["platforms"].is_object() || !json["platforms"].contains(platform_key))
    return error("The update has no package for " + platform_key);
  const auto& platform = json["platforms"][platform_key];
  auto url = platform.is_object() ? optional_text(platform, "url") : std::nullopt;
  auto signature = platform.is_object() ? optional_text(platform, "signature") : std::nullopt;
  if (!url || !signature) return error("The update's package for " + platform_key + " lacks a url or a signature");
  manifest.url = *url;
  manifest.signature = *signature;
  return manifest;
}

}  // namespace talvane::framework
