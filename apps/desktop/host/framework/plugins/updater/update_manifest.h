#pragma once
#include <optional>
#include <string>

#include "framework/core/result.h"
#include "framework/core/semver.h"

namespace talvane::framework {

struct UpdateManifest {
  SemVer version;
  std::string version_text;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;        // the package for this platform
  std::string signature;  // Base64 of its minisign signature file
};

// This machine's key in the manifest's `platforms` map, such as "linux-x86_64".
std::string current_platform_key();

Result<UpdateManifest> parse_update_manifest(const std::string& text, const std::string& platform_key);

}  // namespace talvane::framework
