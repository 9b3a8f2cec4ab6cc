#pragma once
// One grant of one command: which windows or web views, from which pages,
// and which command scope follows it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/core/permissions/wildcard_pattern.h"

namespace talvane::framework {

// The application's own pages, served from the embedded files.
struct AppPages {};

// A page loaded from outside, matched by its address.
struct RemoteUrl {
  WildcardPattern url;
};

using GrantContext = std::variant<AppPages, RemoteUrl>;

struct GrantEntry {
  std::optional<std::uint64_t> scope_id;  // a key of the command scopes
  std::vector<WildcardPattern> window_patterns;
  std::vector<WildcardPattern> webview_patterns;
  GrantContext context = AppPages{};
};

// Where the calling page comes from.
struct PageOrigin {
  bool app_pages = true;
  std::string_view url;  // the page's address when it is not one of the app's own

  static PageOrigin own_pages() { return {true, {}}; }
  static PageOrigin remote(std::string_view address) { return {false, address}; }
};

// True when the entry lets this caller through: the page's origin fits the
// entry's context and the web view or the window matches one of its patterns.
bool grant_applies(const GrantEntry& entry, std::string_view window_label, std::string_view webview_label,
                   const PageOrigin& origin);

}  // namespace talvane::framework
