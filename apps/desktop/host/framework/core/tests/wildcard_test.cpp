/*
 * Tests the matcher at two levels: WildcardPattern, which compiles a pattern and may refuse it,
 * and the bare wildcard_match, which also takes a separator. The label cases go through the
 * compiled form, the path and speed cases straight to the function.
 */
#include <gtest/gtest.h>

#include "framework/core/permissions/wildcard_pattern.h"
#include "framework/core/wildcard.h"

namespace talvane::framework {
namespace {

struct MatchCase {
  const char* pattern;
  const char* label;
  bool matches;
};

class WildcardMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardMatch, MatchesTheWholeLabelCaseSensitively) {
  const auto& c = GetParam();
  auto pattern = WildcardPattern::compile(c.pattern);
  // Stops the test here on failure, because the next line reads the compiled pattern.
  ASSERT_TRUE(pattern.ok()) << pattern.error();
  EXPECT_EQ(pattern->matches(c.label), c.matches) << c.pattern << " vs '" << c.label << "'";
}

// The overlap cases matter most: "ab*ba" does not match "aba", because the two fixed ends may not
// share the b. "a*b*c" matches "abcbc" only if the stars are not settled at the first b and c they
// meet.
INSTANTIATE_TEST_SUITE_P(
    Labels, WildcardMatch,
    ::testing::Values(MatchCase{"main", "main", true}, MatchCase{"main", "main2", false},
                      MatchCase{"main", "Main", false}, MatchCase{"main", "xmain", false}, MatchCase{"main", "", false},
                      MatchCase{"panel-*", "panel-", true}, MatchCase{"panel-*", "panel-s1-notes", true},
                      MatchCase{"panel-*", "Panel-1", false}, MatchCase{"panel-*", "panel", false},
                      MatchCase{"panel-*", "main", false}, MatchCase{"panel-*", "xpanel-1", false},
                      MatchCase{"*", "", true}, MatchCase{"*", "anything", true}, MatchCase{"", "", true},
                      MatchCase{"", "main", false}, MatchCase{"*-notes", "panel-s1-notes", true},
                      MatchCase{"*-notes", "panel-s1-notes2", false}, MatchCase{"p*-*-n*", "panel-s1-notes", true},
                      MatchCase{"p*-*-n*", "panel-s1", false}, MatchCase{"a*a", "a", false},
                      MatchCase{"a*a", "aa", true}, MatchCase{"ab*ba", "aba", false}, MatchCase{"a**b", "ab", true},
                      MatchCase{"*x*x*", "x", false}, MatchCase{"*x*x*", "axbxc", true},
                      MatchCase{"a*b*c", "abcbc", true}, MatchCase{"a*b*c", "acb", false}));

TEST(WildcardMatch, WithASeparatorOneStarStaysInsideOnePart) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  for (auto c : {Case{"/**", "/a/b/c.txt", true}, Case{"/**", "/", true}, Case{"/*", "/a", true},
                 Case{"/*", "/a/b", false}, Case{"/*/*.txt", "/a/b.txt", true}, Case{"/*/*.txt", "/a/b/c.txt", false},
                 Case{"/**/c.txt", "/a/b/c.txt", true}, Case{"/**.txt", "/a/b.txt", true},
                 Case{"/*.txt", "/a/b.txt", false}, Case{"/a*", "/a/", false}})
    EXPECT_EQ(wildcard_match(c.pattern, c.text, '/'), c.matches) << c.pattern << " vs " << c.text;
  // Without a separator "**" is two stars and the slash is an ordinary character.
  EXPECT_TRUE(wildcard_match("/*", "/a/b"));
}

// The final b makes a match impossible, and a backtracking matcher would try a huge number of ways
// to place 200 stars before giving up. The table needs about 401 pattern characters times 4001
// positions, some 1.6 million steps.
TEST(WildcardMatch, ManyStarsStayQuick) {
  const std::string text(4000, 'a');
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern += "*a";
  EXPECT_FALSE(wildcard_match(pattern + "b", text));
  EXPECT_FALSE(wildcard_match(pattern + "b", text, '/'));
}

TEST(WildcardCompile, KeepsItsText) {
  auto pattern = WildcardPattern::compile("panel-*");
  ASSERT_TRUE(pattern.ok());
  EXPECT_EQ(pattern->text(), "panel-*");
}

// Question marks, brackets, braces and backslashes are refused at compile time instead of being
// matched as plain characters, which would quietly give a pattern another meaning than its writer
// expects.
TEST(WildcardCompile, RefusesGlobSyntaxItDoesNotSupport) {
  for (const char* text : {"panel-?", "panel-[0-9]", "{main,panel-*}", "main\\*"}) {
    auto pattern = WildcardPattern::compile(text);
    EXPECT_FALSE(pattern.ok()) << text;
    if (!pattern.ok()) {
      // The message must quote the pattern, so that the faulty entry can be found among many.
      EXPECT_NE(pattern.error().find(text), std::string::npos) << pattern.error();
    }
  }
}

}  // namespace
}  // namespace talvane::framework
