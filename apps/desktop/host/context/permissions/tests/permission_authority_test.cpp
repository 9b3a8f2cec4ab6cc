// The access rule on small hand-made grants, apart from the application's data.
#include "framework/core/permissions/permission_authority.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace talvane::framework {
namespace {

// Takes the compiled value without checking for an error, so the texts in these tests must be
// valid patterns.
WildcardPattern pattern(const char* text) { return std::move(WildcardPattern::compile(text)).value(); }

std::vector<WildcardPattern> patterns(std::initializer_list<const char*> texts) {
  std::vector<WildcardPattern> out;
  for (const char* t : texts) out.push_back(pattern(t));
  return out;
}

// Leaves `context` at its default, which the cases below expect to serve the application's own
// pages and no remote one. Without a scope id the entry adds no command scope.
GrantEntry entry(std::initializer_list<const char*> windows, std::initializer_list<const char*> webviews = {},
                 std::optional<std::uint64_t> scope_id = std::nullopt) {
  GrantEntry e;
  e.window_patterns = patterns(windows);
  e.webview_patterns = patterns(webviews);
  e.scope_id = scope_id;
  return e;
}

// The remote address replaces the default context, so the entry no longer serves the application's
// own pages.
GrantEntry remote_entry(const char* url, std::initializer_list<const char*> windows) {
  GrantEntry e = entry(windows);
  e.context = RemoteUrl{pattern(url)};
  return e;
}

std::vector<GrantEntry> entries(std::initializer_list<GrantEntry> list) {
  std::vector<GrantEntry> out;
  for (const auto& e : list) out.push_back(e);
  return out;
}

nlohmann::json value(const char* key, const char* text) { return {{key, text}}; }

// Builds a new authority on each call, with an empty catalogue, so the decisions rest on the
// grants below. Each command is set up to show a part of the rule.
PermissionAuthority sample_authority() {
  ResolvedGrants grants;
  grants.allowed_commands["plugin:event|emit"] = entries({entry({"main"})});
  grants.allowed_commands["plugin:event|listen"] = entries({entry({"main"}), entry({"panel-*"})});
  // Scope 1 is named twice to show that its values are passed once, scope 2 belongs to the panels,
  // and scope 9 is defined nowhere.
  grants.allowed_commands["plugin:fs|write"] =
      entries({entry({"main"}, {}, 1), entry({"main"}, {}, 1), entry({"panel-*"}, {}, 2), entry({"x"}, {}, 9)});
  grants.allowed_commands["plugin:opener|open_url"] = entries({entry({"main"})});
  // The window pattern matches neither window used in the cases, so only the web view's label can
  // let the call through.
  grants.allowed_commands["plugin:webview|print"] = entries({entry({"nobody"}, {"printer"})});
  grants.allowed_commands["plugin:remote|ping"] = entries({remote_entry("https://example.org/*", {"*"})});
  grants.allowed_commands["plugin:window|close"] = entries({entry({"*"})});
  // The allowing entry matches every window, so the refusal of panel-locked can come only from
  // this denial.
  grants.denied_commands["plugin:window|close"] = entries({entry({"panel-locked"})});
  // The first list holds the allowed values, the second the denied ones.
  grants.command_scopes[1] = {{value("path", "$DOWNLOAD/**")}, {value("path", "$DOWNLOAD/secret")}};
  grants.command_scopes[2] = {{value("path", "$DOCUMENT/**")}, {}};
  // Global scopes are keyed by the plugin's name, which is `fs` for plugin:fs|write, and not by
  // the command.
  grants.global_scopes["opener"] = {{value("url", "https://*")}, {}};
  grants.global_scopes["fs"] = {{value("path", "$TEMP/**")}, {}};
  return PermissionAuthority({}, std::move(grants));
}

// `url` is read only when `app_pages` is false.
struct DecisionCase {
  const char* command;
  const char* window;
  const char* webview;
  bool app_pages;
  const char* url;
  AccessOutcome expected;
};

class AuthorityRule : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(AuthorityRule, Decides) {
  // Built once and shared by all cases, which works because check() runs on a const authority.
  static const PermissionAuthority authority = sample_authority();
  const auto& c = GetParam();
  const PageOrigin origin = c.app_pages ? PageOrigin::own_pages() : PageOrigin::remote(c.url);
  EXPECT_EQ(authority.check(c.command, c.window, c.webview, origin).outcome, c.expected)
      << c.command << " from " << c.window << "/" << c.webview;
}

constexpr auto kAllowed = AccessOutcome::Allowed;
constexpr auto kRefused = AccessOutcome::Refused;
constexpr auto kHost = AccessOutcome::NotPluginCommand;

// As an example, panel-1 fails on plugin:event|emit, whose one entry is for main, but passes
// plugin:event|listen through that command's second entry, panel-*. For plugin:remote|ping the
// window is the same in all three cases, so the page's origin alone decides the outcome.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthorityRule,
    ::testing::Values(
        // Bare names belong to the dispatcher, whoever calls.
        DecisionCase{"popout_emit", "panel-1", "panel-1", true, "", kHost},
        DecisionCase{"popout_emit", "stranger", "stranger", false, "https://evil.example/", kHost},
        DecisionCase{"plugin:event|emit", "main", "main", true, "", kAllowed},
        DecisionCase{"plugin:event|emit", "panel-1", "panel-1", true, "", kRefused},
        DecisionCase{"plugin:event|listen", "panel-1", "panel-1", true, "", kAllowed},
        // Keys nobody granted, and keys that are not well formed.
        DecisionCase{"plugin:event|unknown", "main", "main", true, "", kRefused},
        DecisionCase{"plugin:", "main", "main", true, "", kRefused},
        DecisionCase{"plugin:event", "main", "main", true, "", kRefused},
        DecisionCase{"plugin:event|", "main", "main", true, "", kRefused},
        // The web view's label alone can let a call through.
        DecisionCase{"plugin:webview|print", "main", "printer", true, "", kAllowed},
        DecisionCase{"plugin:webview|print", "printer", "main", true, "", kRefused},
        // Own-pages entries never serve a remote page; remote entries only their addresses.
        DecisionCase{"plugin:event|emit", "main", "main", false, "https://example.org/a", kRefused},
        DecisionCase{"plugin:remote|ping", "main", "main", false, "https://example.org/a", kAllowed},
        DecisionCase{"plugin:remote|ping", "main", "main", false, "https://example.com/a", kRefused},
        DecisionCase{"plugin:remote|ping", "main", "main", true, "", kRefused},
        // Denied first: an applying denial wins over an allowing entry; others do not block.
        DecisionCase{"plugin:window|close", "panel-locked", "panel-locked", true, "", kRefused},
        DecisionCase{"plugin:window|close", "panel-open", "panel-open", true, "", kAllowed},
        // Channel data needs no grant.
        DecisionCase{"plugin:channel|fetch", "panel-1", "panel-1", true, "", kAllowed},
        DecisionCase{"plugin:channel|fetch", "anyone", "anyone", true, "", kAllowed},
        DecisionCase{"plugin:channel|fetch", "main", "main", false, "https://example.org/", kRefused}));

TEST(Authority, RefusalNamesTheCommandAndTheWindow) {
  const auto authority = sample_authority();
  const auto decision =
      authority.check("plugin:event|emit", "panel-s1-notes", "panel-s1-notes", PageOrigin::own_pages());
  ASSERT_TRUE(decision.refused());
  EXPECT_EQ(decision.refusal, "plugin:event|emit not allowed on window 'panel-s1-notes'");
  EXPECT_TRUE(decision.entries.empty());
}

// plugin:fs|write has four entries, of which the first two are for main. The decision holds
// pointers into the authority's own grants, in grant order, so the authority must outlive it.
TEST(Authority, PassesTheApplyingEntriesOnly) {
  const auto authority = sample_authority();
  const auto& all = authority.grants().allowed_commands.at("plugin:fs|write");
  const auto decision = authority.check("plugin:fs|write", "main", "main", PageOrigin::own_pages());
  ASSERT_TRUE(decision.allowed());
  // Ends the test on a wrong count, so that the lines below don't index past the end.
  ASSERT_EQ(decision.entries.size(), 2u);
  EXPECT_EQ(decision.entries[0], &all[0]);
  EXPECT_EQ(decision.entries[1], &all[1]);
}

TEST(Authority, ScopeValuesFollowTheApplyingEntriesEachScopeOnceThenThePluginsGlobalScope) {
  const auto authority = sample_authority();
  const auto from_main = authority.check("plugin:fs|write", "main", "main", PageOrigin::own_pages());
  EXPECT_EQ(from_main.scope_allow, nlohmann::json::array({value("path", "$DOWNLOAD/**"), value("path", "$TEMP/**")}));
  EXPECT_EQ(from_main.scope_deny, nlohmann::json::array({value("path", "$DOWNLOAD/secret")}));

  const auto from_panel = authority.check("plugin:fs|write", "panel-1", "panel-1", PageOrigin::own_pages());
  EXPECT_EQ(from_panel.scope_allow, nlohmann::json::array({value("path", "$DOCUMENT/**"), value("path", "$TEMP/**")}));
  EXPECT_TRUE(from_panel.scope_deny.empty());

  // A scope id that names no command scope adds nothing.
  const auto from_x = authority.check("plugin:fs|write", "x", "x", PageOrigin::own_pages());
  EXPECT_EQ(from_x.scope_allow, nlohmann::json::array({value("path", "$TEMP/**")}));

  const auto opener = authority.check("plugin:opener|open_url", "main", "main", PageOrigin::own_pages());
  EXPECT_EQ(opener.scope_allow, nlohmann::json::array({value("url", "https://*")}));

  // With no scope at all both lists are empty arrays and not null. is_array() tells the two apart,
  // as empty() is true for a null value too.
  const auto event = authority.check("plugin:event|emit", "main", "main", PageOrigin::own_pages());
  EXPECT_TRUE(event.scope_allow.is_array() && event.scope_allow.empty());
  EXPECT_TRUE(event.scope_deny.is_array() && event.scope_deny.empty());
}

TEST(Authority, LooksUpBareNamesWhenTheApplicationDeclaresItsOwnPermissions) {
  ResolvedGrants grants;
  // With this flag a bare name is looked up like a plugin command and no longer left to the
  // dispatcher: panel-1 matches panel-*, main matches no entry, and start_system_audio has no
  // grant at all.
  grants.app_permissions = true;
  grants.allowed_commands["popout_emit"] = entries({entry({"panel-*"})});
  const PermissionAuthority authority({}, std::move(grants));
  EXPECT_TRUE(authority.check("popout_emit", "panel-1", "panel-1", PageOrigin::own_pages()).allowed());
  EXPECT_TRUE(authority.check("popout_emit", "main", "main", PageOrigin::own_pages()).refused());
  EXPECT_TRUE(authority.check("start_system_audio", "main", "main", PageOrigin::own_pages()).refused());
}

}  // namespace
}  // namespace talvane::framework
