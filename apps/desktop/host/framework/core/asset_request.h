#pragma once
// How a web view's request path becomes a file of the application: the
// candidates tried in order, ending at the single-page entry document.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/asset_provider.h"

namespace talvane {

inline constexpr std::string_view kEntryDocument = "/index.html";

// Receives one line for each candidate that was not found.
using AssetDebugLog = std::function<void(std::string_view)>;

// The table key for a request path, or nothing when the decoded path holds a
// ".." component or a NUL byte (such a request is answered with the entry document).
std::optional<std::string> asset_key_for_request(std::string_view request_path);

// Decodes %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text);

struct ServedAsset {
  std::string path;  // the key that was found
  std::vector<std::uint8_t> bytes;
  std::string_view media_type;
};

// The first file found among the key, key + ".html", key + "/index.html" and
// "/index.html"; nothing only if the table lacks the entry document too.
std::optional<ServedAsset> resolve_asset(const AssetProvider& assets, std::string_view request_path,
                                         const AssetDebugLog& log = {});

}  // namespace talvane
