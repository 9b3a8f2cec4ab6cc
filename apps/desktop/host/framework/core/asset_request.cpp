/*
 * Turns a request path into a table key and looks it up under several names until a file is found.
 * resolve_asset drives the work: asset_key_for_request decodes and tidies the path through
 * percent_decode, then the candidates go to the AssetProvider in order. A refused path yields no
 * key, so just the entry document is tried.
 */
#include "framework/core/asset_request.h"

#include "framework/core/media_type.h"

namespace talvane {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Decodes once, left to right: "%2541" becomes "%41", not "A".
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::optional<std::string> asset_key_for_request(std::string_view request_path) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  // Decoding comes before the split and the checks below, so "%2e%2e" is seen as ".." and "%2F" as
  // a separator.
  std::string path = percent_decode(request_path);
  if (path.starts_with('/')) path.erase(0, 1);
  if (path.empty()) path = "index.html";
  if (path.find('\0') != std::string::npos) return std::nullopt;

  // Empty and "." components name nothing; ".." could only mean a way out.
  std::string key;
  std::size_t start = 0;
  // For "a//./b" the parts are "a", "", "." and "b", giving "/a/b"; start passes the size after
  // the last part and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      key.push_back('/');
      key.append(part);
    }
    start = end + 1;
  }
  // Reached for a path such as ".", whose parts are all dropped.
  if (key.empty()) return std::string(kEntryDocument);
  return key;
}

std::optional<ServedAsset> resolve_asset(const AssetProvider& assets, std::string_view request_path,
                                         const AssetDebugLog& log) {
  const std::optional<std::string> key = asset_key_for_request(request_path);
  std::vector<std::string> candidates;
  if (key) {
    candidates = {*key, *key + ".html", *key + "/index.html"};
  } else if (log) {
    log("asset request refused, serving " + std::string(kEntryDocument) + " instead");
  }
  candidates.emplace_back(kEntryDocument);

  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (auto bytes = assets.get(candidates[i])) {
      // The type follows the name that was found, "/about.html" for a request of "/about", and is
      // taken before that name is moved out.
      std::string_view type = media_type_for(candidates[i]);
      return ServedAsset{std::move(candidates[i]), std::move(*bytes), type};
    }
    if (log) {
      std::string line = "asset `" + candidates[i] + "` not found";
      if (i + 1 < candidates.size()) line += "; trying `" + candidates[i + 1] + "`";
      log(line);
    }
  }
  return std::nullopt;
}

}  // namespace talvane
