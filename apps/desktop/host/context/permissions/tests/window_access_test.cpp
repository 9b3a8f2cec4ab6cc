// What each kind of window may call, decided by the authority the host runs with.
#include <gtest/gtest.h>

#include "context/permissions/host_additions.h"
#include "context/permissions/permission_manifest.h"
#include "context/permissions/window_grants.h"

namespace talvane {
namespace {

using framework::AccessOutcome;
using framework::PageOrigin;

// Asks the host's permission authority whether a window label may call a command, and compares the
// outcome, the refusal text and the scope values with fixed expectations. The authority is made
// once and shared by the tests through a static. Most cases are rows of label, command and
// expected outcome that run through one parameterised check for the app's own pages. The later
// tests examine the decision in more detail, refuse unknown labels and remote pages, and confirm
// that the host's additional grants stay separate from the window grants while the final manifest
// contains both.
const framework::PermissionAuthority& authority() {
  static const framework::PermissionAuthority made = make_permission_authority();
  return made;
}

// Stands for any pop-out window: it fits the panel-* pattern by which pop-outs are granted
// commands.
constexpr const char* kPopout = "panel-s1-notes";

struct AccessCase {
  const char* window;
  const char* command;
  AccessOutcome expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AccessCase. Failures then show text such as "main popout_emit" instead of raw bytes.
void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.window << " " << c.command; }

class WindowAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(WindowAccess, FromTheAppsOwnPages) {
  const auto& c = GetParam();
  // The label is passed twice, for both label arguments of the check, and the origin is fixed to
  // the app's own pages. Remote pages are covered by a separate test further down.
  EXPECT_EQ(authority().check(c.command, c.window, c.window, PageOrigin::own_pages()).outcome, c.expected);
}

constexpr auto kAllowed = AccessOutcome::Allowed;
constexpr auto kRefused = AccessOutcome::Refused;
// The outcome for a command without the "plugin:" prefix. The authority neither allows nor refuses
// it, and the result is the same for both kinds of window.
constexpr auto kHost = AccessOutcome::NotPluginCommand;

// Pop-outs may listen to events but not emit them directly. Their popout_emit command is outside
// the authority's plugin rules, so this table says nothing about whether such a call succeeds.
INSTANTIATE_TEST_SUITE_P(PopoutEvents, WindowAccess,
                         ::testing::Values(AccessCase{kPopout, "plugin:event|emit", kRefused},
                                           AccessCase{kPopout, "plugin:event|emit_to", kRefused},
                                           AccessCase{kPopout, "plugin:event|listen", kAllowed},
                                           AccessCase{kPopout, "plugin:event|unlisten", kAllowed},
                                           AccessCase{kPopout, "popout_emit", kHost},
                                           AccessCase{"main", "popout_emit", kHost},
                                           AccessCase{"main", "plugin:event|emit", kAllowed},
                                           AccessCase{"main", "plugin:event|emit_to", kAllowed}));

// The reverse of the main-only commands: here the main window is the one refused, so a grant to
// main cannot be assumed to be a superset of the pop-outs' grants.
INSTANTIATE_TEST_SUITE_P(DestroyFromPopoutsOnly, WindowAccess,
                         ::testing::Values(AccessCase{"main", "plugin:window|destroy", kRefused},
                                           AccessCase{kPopout, "plugin:window|destroy", kAllowed}));

// Ten commands appear twice, refused for a pop-out and allowed for main, so a command that was
// simply never granted would fail the second row. The three window commands minimize,
// start_dragging and toggle_maximize are checked only on the pop-out side.
INSTANTIATE_TEST_SUITE_P(MainOnly, WindowAccess,
                         ::testing::Values(AccessCase{kPopout, "plugin:webview|create_webview_window", kRefused},
                                           AccessCase{kPopout, "plugin:webview|set_webview_zoom", kRefused},
                                           AccessCase{kPopout, "plugin:dialog|save", kRefused},
                                           AccessCase{kPopout, "plugin:fs|write_file", kRefused},
                                           AccessCase{kPopout, "plugin:opener|open_url", kRefused},
                                           AccessCase{kPopout, "plugin:deep-link|get_current", kRefused},
                                           AccessCase{kPopout, "plugin:updater|check", kRefused},
                                           AccessCase{kPopout, "plugin:updater|download", kRefused},
                                           AccessCase{kPopout, "plugin:updater|download_and_install", kRefused},
                                           AccessCase{kPopout, "plugin:updater|install", kRefused},
                                           AccessCase{kPopout, "plugin:window|minimize", kRefused},
                                           AccessCase{kPopout, "plugin:window|start_dragging", kRefused},
                                           AccessCase{kPopout, "plugin:window|toggle_maximize", kRefused},
                                           AccessCase{"main", "plugin:webview|create_webview_window", kAllowed},
                                           AccessCase{"main", "plugin:webview|set_webview_zoom", kAllowed},
                                           AccessCase{"main", "plugin:dialog|save", kAllowed},
                                           AccessCase{"main", "plugin:fs|write_file", kAllowed},
                                           AccessCase{"main", "plugin:opener|open_url", kAllowed},
                                           AccessCase{"main", "plugin:deep-link|get_current", kAllowed},
                                           AccessCase{"main", "plugin:updater|check", kAllowed},
                                           AccessCase{"main", "plugin:updater|download", kAllowed},
                                           AccessCase{"main", "plugin:updater|download_and_install", kAllowed},
                                           AccessCase{"main", "plugin:updater|install", kAllowed}));

// Close is checked for both labels; the other rows test just the pop-out, the side with fewer
// grants.
INSTANTIATE_TEST_SUITE_P(BothKinds, WindowAccess,
                         ::testing::Values(AccessCase{kPopout, "plugin:window|set_focus", kAllowed},
                                           AccessCase{kPopout, "plugin:window|close", kAllowed},
                                           AccessCase{"main", "plugin:window|close", kAllowed},
                                           AccessCase{kPopout, "plugin:store|set", kAllowed},
                                           AccessCase{kPopout, "plugin:window|is_maximized", kAllowed},
                                           AccessCase{kPopout, "plugin:app|talvane_version", kAllowed}));

// Having a permission in the catalogue grants nothing. The default set of the process plugin
// allows exit and restart, yet both windows are refused. Near neighbours matter as well: main may
// call write_file but not write_text_file, and open_url but not open_path.
INSTANTIATE_TEST_SUITE_P(
    Nobody, WindowAccess,
    ::testing::Values(
        AccessCase{"main", "plugin:process|exit", kRefused}, AccessCase{"main", "plugin:process|restart", kRefused},
        AccessCase{kPopout, "plugin:process|exit", kRefused}, AccessCase{kPopout, "plugin:process|restart", kRefused},
        AccessCase{"main", "plugin:fs|read_file", kRefused}, AccessCase{"main", "plugin:fs|write_text_file", kRefused},
        AccessCase{"main", "plugin:opener|open_path", kRefused}, AccessCase{"main", "plugin:log|log", kRefused},
        AccessCase{"main", "plugin:window|set_decorations", kRefused},
        AccessCase{"main", "plugin:window|set_title", kRefused}, AccessCase{"main", "plugin:window|maximize", kRefused},
        AccessCase{"main", "plugin:deep-link|register", kRefused}, AccessCase{"main", "plugin:app|app_hide", kRefused},
        AccessCase{"main", "plugin:webview|print", kRefused},
        // The catalogue files groups under "core:"; command keys do not carry it.
        AccessCase{"main", "plugin:core:window|close", kRefused}));

// The star in panel-* also matches nothing, so the bare label "panel-" gets the pop-out grants,
// destroy included. Matching is case-sensitive, and "main" must match in full, which rules out
// "main2". An empty label fits neither pattern.
INSTANTIATE_TEST_SUITE_P(Labels, WindowAccess,
                         ::testing::Values(AccessCase{"panel-", "plugin:window|close", kAllowed},
                                           AccessCase{"panel-", "plugin:window|destroy", kAllowed},
                                           AccessCase{"Panel-1", "plugin:window|close", kRefused},
                                           AccessCase{"main2", "plugin:window|close", kRefused},
                                           AccessCase{"Main", "plugin:event|listen", kRefused},
                                           AccessCase{"", "plugin:event|listen", kRefused}));

// These commands come from the host's additional grants, not from the window grants. Access is
// given per command: a pop-out may get, replace and delete but not set, and list is refused
// although others in the same namespace are allowed.
INSTANTIATE_TEST_SUITE_P(Secrets, WindowAccess,
                         ::testing::Values(AccessCase{"main", "plugin:secrets|get", kAllowed},
                                           AccessCase{"main", "plugin:secrets|set", kAllowed},
                                           AccessCase{"main", "plugin:secrets|replace", kAllowed},
                                           AccessCase{"main", "plugin:secrets|delete", kAllowed},
                                           AccessCase{kPopout, "plugin:secrets|get", kAllowed},
                                           // Only the main window signs in.
                                           AccessCase{kPopout, "plugin:secrets|set", kRefused},
                                           AccessCase{kPopout, "plugin:secrets|replace", kAllowed},
                                           AccessCase{kPopout, "plugin:secrets|delete", kAllowed},
                                           AccessCase{"main2", "plugin:secrets|get", kRefused},
                                           AccessCase{kPopout, "plugin:secrets|list", kRefused}));

// Labels that fit neither pattern, and pages from elsewhere, get nothing at all.
TEST(WindowAccessEverywhere, StrangersAndRemotePagesAreRefusedEveryGrantedCommand) {
  // Walks the live grants instead of a fixed list, so a command granted later is covered without
  // editing this test.
  for (const auto& [key, entries] : authority().grants().allowed_commands) {
    // Near misses of the two patterns: wrong case, a trailing character and a leading space.
    for (const char* label : {"Panel-1", "main2", "PANEL-x", " main"}) {
      EXPECT_TRUE(authority().check(key, label, label, PageOrigin::own_pages()).refused()) << label << " " << key;
    }
    // These labels do fit the patterns, so for commands granted to them it is the remote origin
    // alone that causes the refusal.
    for (const char* label : {"main", kPopout}) {
      EXPECT_TRUE(authority().check(key, label, label, PageOrigin::remote("https://example.org/")).refused())
          << label << " " << key;
    }
  }
}

TEST(WindowAccessEverywhere, RefusalTextNamesCommandAndWindow) {
  const auto decision = authority().check("plugin:event|emit", kPopout, kPopout, PageOrigin::own_pages());
  // The exact wording is fixed, with the command key first and the window label in single quotes.
  EXPECT_EQ(decision.refusal, "plugin:event|emit not allowed on window 'panel-s1-notes'");
}

// The grants hold two entries for main under is_maximized and a single one under is_focused. The
// extra entry must not change the scope values the caller receives.
TEST(WindowAccessEverywhere, IsMaximizedGrantedTwiceBehavesAsOnce) {
  const auto twice = authority().check("plugin:window|is_maximized", "main", "main", PageOrigin::own_pages());
  const auto once = authority().check("plugin:window|is_focused", "main", "main", PageOrigin::own_pages());
  // Both commands have to be allowed first, as two refusals could also have equal scopes and pass
  // the comparison.
  ASSERT_TRUE(twice.allowed());
  ASSERT_TRUE(once.allowed());
  EXPECT_EQ(twice.scope_allow, once.scope_allow);
  EXPECT_EQ(twice.scope_deny, once.scope_deny);
  // None of the matching entries refers to a command scope, so the duplicate has no scope values
  // to add a second time.
  for (const auto* entry : twice.entries) EXPECT_FALSE(entry->scope_id);
}

TEST(WindowAccessEverywhere, FileWritesCarryTheWritableFoldersInOrder) {
  // These three are the fs commands granted to main, and they share one command scope. Each must
  // therefore report the same folders in the same order: downloads, documents, desktop.
  for (const char* command : {"plugin:fs|open", "plugin:fs|write", "plugin:fs|write_file"}) {
    const auto decision = authority().check(command, "main", "main", PageOrigin::own_pages());
    ASSERT_TRUE(decision.allowed()) << command;
    EXPECT_EQ(decision.scope_allow,
              nlohmann::json::parse(R"([{"path":"$DOWNLOAD/**"},{"path":"$DOCUMENT/**"},{"path":"$DESKTOP/**"}])"))
        << command;
    // With nothing denied the value is an empty array and not null; in nlohmann::json the two do
    // not compare equal.
    EXPECT_EQ(decision.scope_deny, nlohmann::json::array());
  }
}

// The URL patterns are stored once for the opener plugin as a whole, not per command. This is why
// reveal_item_in_dir carries them too, although it is not the command that opens URLs.
TEST(WindowAccessEverywhere, EveryOpenerCommandCarriesTheOpenableUrlsInOrder) {
  const auto expected =
      nlohmann::json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])");
  for (const char* command : {"plugin:opener|open_url", "plugin:opener|reveal_item_in_dir"}) {
    const auto decision = authority().check(command, "main", "main", PageOrigin::own_pages());
    ASSERT_TRUE(decision.allowed()) << command;
    EXPECT_EQ(decision.scope_allow, expected) << command;
    EXPECT_EQ(decision.scope_deny, nlohmann::json::array());
  }
}

// Checked from a pop-out, across a window command, a store command and one of the additional
// grants: allowed commands without a scope report no values on either side.
TEST(WindowAccessEverywhere, OtherCommandsCarryNoScopeValues) {
  for (const char* command : {"plugin:window|close", "plugin:store|get", "plugin:secrets|get"}) {
    const auto decision = authority().check(command, kPopout, kPopout, PageOrigin::own_pages());
    ASSERT_TRUE(decision.allowed()) << command;
    EXPECT_TRUE(decision.scope_allow.empty()) << command;
    EXPECT_TRUE(decision.scope_deny.empty()) << command;
  }
}

// The additions must not reuse a key of the window grants, so joining them gives a plain sum: 127
// window keys and 4 additional ones make the 131 checked below.
TEST(HostAdditions, KeptApartFromTheWindowGrants) {
  const auto extra = host_additional_grants();
  EXPECT_EQ(extra.size(), 4u);
  for (const auto& [key, entries] : extra) {
    EXPECT_FALSE(build_window_grants().allowed_commands.count(key)) << key;
    // Guards the access to the first entry on the next line.
    ASSERT_FALSE(entries.empty()) << key;
    EXPECT_EQ(entries[0].window_patterns[0].text(), "main");
    // Only set has a single entry, for main. The other three keys have a second entry for panel-*,
    // always after the one for main.
    ASSERT_EQ(entries.size(), key == "plugin:secrets|set" ? 1u : 2u) << key;
    if (entries.size() == 2) {
      EXPECT_EQ(entries[1].window_patterns[0].text(), "panel-*");
    }
  }
  const auto manifest = build_permission_manifest();
  EXPECT_EQ(manifest.grants.allowed_commands.size(), 131u);
  // The 18 plugin manifests plus the one for secrets.
  EXPECT_EQ(manifest.catalogue.size(), 19u);
  ASSERT_TRUE(manifest.catalogue.count("secrets"));
  const auto& secrets = manifest.catalogue.at("secrets");
  EXPECT_EQ(secrets.permissions.size(), 8u);
  // The order is compared as well. Only allowing permissions are members, so the other four of the
  // eight stay outside the default set.
  EXPECT_EQ(secrets.default_set->members,
            (std::vector<std::string>{"allow-get", "allow-set", "allow-replace", "allow-delete"}));
}

}  // namespace
}  // namespace talvane
