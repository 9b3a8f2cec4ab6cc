/*
 * Matches one grant against one caller, looking at the labels only once the origin fits.
 */
#include "framework/core/permissions/grant_entry.h"

#include <algorithm>

namespace talvane::framework {
namespace {

bool context_matches(const GrantContext& context, const PageOrigin& origin) {
  if (std::holds_alternative<AppPages>(context)) return origin.app_pages;
  // An app page never fits a remote grant, even one whose pattern is `*`.
  return !origin.app_pages && std::get<RemoteUrl>(context).url.matches(origin.url);
}

// An empty list matches nothing, so an entry without patterns of either kind applies to no caller.
bool any_matches(const std::vector<WildcardPattern>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) { return p.matches(label); });
}

}  // namespace

bool grant_applies(const GrantEntry& entry, std::string_view window_label, std::string_view webview_label,
                   const PageOrigin& origin) {
  return context_matches(entry.context, origin) &&
         (any_matches(entry.webview_patterns, webview_label) || any_matches(entry.window_patterns, window_label));
}

}  // namespace talvane::framework
