#pragma once
// A window or web-view label pattern: `*` stands for any run of characters
// (the empty run too), every other character for itself. Matching covers the
// whole label and is case-sensitive. Compiled once, when the grants are built.
#include <string>
#include <string_view>

#include "framework/core/result.h"

namespace talvane::framework {

class WildcardPattern {
 public:
  // Fails on the glob characters we do not support (`?`, `[`, `]`, `{`, `}`, `\`),
  // so that a pattern written with them never silently matches them literally.
  static Result<WildcardPattern> compile(std::string_view text);

  bool matches(std::string_view label) const;
  const std::string& text() const { return text_; }

 private:
  WildcardPattern() = default;

  std::string text_;
};

}  // namespace talvane::framework
