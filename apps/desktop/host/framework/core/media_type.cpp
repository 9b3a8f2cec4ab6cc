/*
 * Picks a Content-Type by the text after the last dot of a path's final segment, with a generic
 * binary type for whatever the table lacks.
 */
#include "framework/core/media_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace talvane {
namespace {

// Extensions are written in lower case because the lookup lowers the path's own before comparing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kTypes{{
    {"html", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"json", "application/json"},
    {"ico", "image/x-icon"},
    {"webp", "image/webp"},
    {"wasm", "application/wasm"},
    {"txt", "text/plain"},
}};

}  // namespace

std::string_view media_type_for(std::string_view path) {
  // Cutting at the last slash first keeps folder dots out: "v1.2/readme" has no extension.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(name.substr(dot + 1));
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [known, type] : kTypes)
    if (known == ext) return type;
  return "application/octet-stream";
}

}  // namespace talvane
