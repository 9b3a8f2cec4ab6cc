#include "framework/core/permissions/wildcard_pattern.h"

namespace talvane::framework {

Result<WildcardPattern> WildcardPattern::compile(std::string_view text) {
  constexpr std::string_view kUnsupported = "?[]{}\\";
  if (auto bad = text.find_first_of(kUnsupported); bad != std::string_view::npos) {
    return error("label pattern '" + std::string(text) + "': '" + text[bad] + "' is not supported");
  }

  WildcardPattern pattern;
  pattern.text_ = std::string(text);
  const auto first_star = text.find('*');
  if (first_star == std::string_view::npos) return pattern;

  pattern.has_star_ = true;
  const auto last_star = text.rfind('*');
  pattern.head_ = std::string(text.substr(0, first_star));
  pattern.tail_ = std::string(text.substr(last_star + 1));
  std::string_view inner = text.substr(first_star + 1, last_star - first_star);
  while (!inner.empty()) {
    const auto star = inner.find('*');
    if (star > 0) pattern.middle_.emplace_back(inner.substr(0, star));
    if (star == std::string_view::npos) break;
    inner.remove_prefix(star + 1);
  }
  return pattern;
}

bool WildcardPattern::matches(std::string_view label) const {
  if (!has_star_) return label == text_;
  if (label.size() < head_.size() + tail_.size()) return false;
  if (!label.starts_with(head_) || !label.ends_with(tail_)) return false;

  // Leftmost placement of each run is enough when the only wildcard is `*`.
  const std::string_view between = label.substr(head_.size(), label.size() - head_.size() - tail_.size());
  std::size_t pos = 0;
  for (const auto& run : middle_) {
    const auto found = between.find(run, pos);
    if (found == std::string_view::npos) return false;
    pos = found + run.size();
  }
  return true;
}

}  // namespace talvane::framework
