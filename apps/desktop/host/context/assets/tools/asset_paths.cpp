/*
 * Compares paths byte by byte after folding A-Z to a-z, and uses that order to find two paths that
 * differ in case alone.
 */
#include "context/assets/tools/asset_paths.h"

#include <algorithm>

namespace talvane::embed {
namespace {

unsigned char fold(char c) {
  // Bytes above 127 must compare as positive numbers whether or not char is signed.
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

bool less_ignoring_case(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return fold(x) < fold(y); });
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return fold(x) == fold(y); });
}

std::optional<std::pair<std::string, std::string>> find_case_collision(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end(), less_ignoring_case);
  for (std::size_t i = 1; i < paths.size(); ++i)
    if (equal_ignoring_case(paths[i - 1], paths[i])) return std::pair{paths[i - 1], paths[i]};
  return std::nullopt;
}

}  // namespace talvane::embed
