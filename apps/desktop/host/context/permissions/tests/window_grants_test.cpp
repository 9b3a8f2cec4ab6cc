// The shape of the window grants: counts, entry order, scopes.
#include "context/permissions/window_grants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "catalogue_commands.h"
#include "context/permissions/framework_version_command.h"
#include "context/permissions/plugin_catalogue.h"
#include "context/permissions/scope_data.h"
#include "framework/core/permissions/command_key.h"

namespace talvane {
namespace {

// Checks the built window grants: which command keys they hold, which window patterns each key
// lists and in what order, and which scopes go with them. The grants are built once into a static
// that the tests read. Several tests count the same 127 keys in different ways, so adding or
// removing a grant usually means changing several numbers together. The last tests compare the
// grants with the plugin catalogue in both directions, covering granted commands and those left
// ungranted.
const framework::ResolvedGrants& grants() {
  static const framework::ResolvedGrants built = build_window_grants();
  return built;
}

// "main,panel-*" for a key granted to main, then to the pop-outs.
std::string pattern_sequence(const std::vector<framework::GrantEntry>& entries) {
  std::string text;
  for (const auto& e : entries) {
    // The comma depends on the text so far and not on the loop position, so it is also right
    // between two entries.
    for (const auto& p : e.window_patterns) text += (text.empty() ? "" : ",") + p.text();
  }
  return text;
}

TEST(WindowGrants, HasTheFixedShape) {
  EXPECT_EQ(grants().allowed_commands.size(), 127u);
  EXPECT_TRUE(grants().denied_commands.empty());
  EXPECT_FALSE(grants().app_permissions);
  // Must hold before begin() is dereferenced on the next line; the same goes for the global
  // scopes.
  ASSERT_EQ(grants().command_scopes.size(), 1u);
  EXPECT_EQ(grants().command_scopes.begin()->first, kWritableFoldersScope);
  // Fixes the number itself, because other tests here use a literal 1 for this scope.
  EXPECT_EQ(kWritableFoldersScope, 1u);
  ASSERT_EQ(grants().global_scopes.size(), 1u);
  EXPECT_EQ(grants().global_scopes.begin()->first, "opener");
}

TEST(WindowGrants, EntriesPerKeyInGrantOrder) {
  std::map<std::string, int> keys_by_sequence;
  std::set<std::string> three_entry_keys;
  std::map<std::string, int> compiled;
  for (const auto& [key, entries] : grants().allowed_commands) {
    ++keys_by_sequence[pattern_sequence(entries)];
    if (entries.size() == 3) three_entry_keys.insert(key);
    for (const auto& e : entries) {
      // The helper tests below read pattern 0 directly and rely on there being exactly one pattern
      // per entry.
      ASSERT_EQ(e.window_patterns.size(), 1u) << key;
      ++compiled[e.window_patterns[0].text()];
    }
  }
  // The four groups add up to the 127 keys. Entries follow from them: main has 104 + 2 * 2 + 20 =
  // 128, and panel-* has 104 + 2 + 1 = 107.
  const std::map<std::string, int> expected = {
      {"main,panel-*", 104}, {"main,main,panel-*", 2}, {"main", 20}, {"panel-*", 1}};
  EXPECT_EQ(keys_by_sequence, expected);
  EXPECT_EQ(three_entry_keys, (std::set<std::string>{"plugin:window|is_decorated", "plugin:window|is_maximized"}));
  EXPECT_EQ(compiled, (std::map<std::string, int>{{"main", 128}, {"panel-*", 107}}));
  EXPECT_EQ(pattern_sequence(grants().allowed_commands.at("plugin:window|destroy")), "panel-*");
}

// Counts by matching real labels instead of comparing pattern text, so repeated entries for main
// count once. The 106 shared keys are the 104 plain ones and the 2 with a doubled main entry.
TEST(WindowGrants, KeysByWindowKind) {
  int both = 0, main_only = 0, panels_only = 0;
  for (const auto& [key, entries] : grants().allowed_commands) {
    bool main = false, panels = false;
    for (const auto& e : entries) {
      main |= e.window_patterns[0].matches("main");
      panels |= e.window_patterns[0].matches("panel-x");
    }
    both += main && panels;
    main_only += main && !panels;
    panels_only += !main && panels;
  }
  EXPECT_EQ(both, 106);
  EXPECT_EQ(main_only, 20);
  EXPECT_EQ(panels_only, 1);
}

TEST(WindowGrants, EveryEntryIsForTheAppsOwnPagesWithoutWebViewPatterns) {
  for (const auto& [key, entries] : grants().allowed_commands) {
    for (const auto& e : entries) {
      EXPECT_TRUE(std::holds_alternative<framework::AppPages>(e.context)) << key;
      // With no webview patterns, an entry selects its callers by window pattern alone.
      EXPECT_TRUE(e.webview_patterns.empty()) << key;
    }
  }
}

TEST(WindowGrants, OnlyTheThreeFileWritesCarryScopeOne) {
  std::set<std::string> scoped;
  for (const auto& [key, entries] : grants().allowed_commands) {
    for (const auto& e : entries) {
      // Entries without a scope are normal and are skipped; the set then lists each scoped key
      // once, however many entries it has.
      if (!e.scope_id) continue;
      EXPECT_EQ(*e.scope_id, 1u) << key;
      scoped.insert(key);
    }
  }
  EXPECT_EQ(scoped, (std::set<std::string>{"plugin:fs|open", "plugin:fs|write", "plugin:fs|write_file"}));
}

// Folder scopes are looked up by number and belong to single commands, while the opener scope is
// looked up by plugin name.
TEST(WindowGrants, ScopeValuesInOrder) {
  const auto& folders = grants().command_scopes.at(1);
  EXPECT_EQ(folders.allow,
            (std::vector<nlohmann::json>{path_scope_value("$DOWNLOAD/**"), path_scope_value("$DOCUMENT/**"),
                                         path_scope_value("$DESKTOP/**")}));
  EXPECT_TRUE(folders.deny.empty());

  const auto& opener = grants().global_scopes.at("opener");
  EXPECT_EQ(opener.allow, (std::vector<nlohmann::json>{url_scope_value("mailto:*"), url_scope_value("tel:*"),
                                                       url_scope_value("http://*"), url_scope_value("https://*")}));
  EXPECT_TRUE(opener.deny.empty());
  for (const auto& v : opener.allow) EXPECT_FALSE(v.contains("path"));
  EXPECT_EQ(path_scope_value("$DOWNLOAD/**").dump(), R"({"path":"$DOWNLOAD/**"})");
}

// Uses the sorted order of the map: the neighbours of the found key must be these two, so a new
// app command that sorts in between would fail here.
TEST(WindowGrants, FrameworkVersionSortsBetweenSupportsMultipleWindowsAndVersion) {
  const auto& all = grants().allowed_commands;
  auto it = all.find("plugin:app|" + std::string(kFrameworkVersionCommand));
  ASSERT_NE(it, all.end());
  EXPECT_EQ(std::prev(it)->first, "plugin:app|supports_multiple_windows");
  EXPECT_EQ(std::next(it)->first, "plugin:app|version");
}

TEST(WindowGrants, GrantOnlyCommandsTheCatalogueNames) {
  const auto catalogue = build_plugin_catalogue();
  for (const auto& [key, entries] : grants().allowed_commands) {
    auto parts = framework::split_command_key(key);
    ASSERT_TRUE(parts) << key;
    // The namespace in a command key is shorter than the manifest key: plugin:window|close has to
    // lead to core:window. A namespace without a manifest stops the test before the iterator is
    // used.
    auto manifest = catalogue.find(manifest_key_of_namespace(std::string(parts->name_space)));
    ASSERT_NE(manifest, catalogue.end()) << key;
    EXPECT_TRUE(manifest_commands(manifest->second).count(std::string(parts->command))) << key;
  }
}

TEST(WindowGrants, CommandsNoWindowIsGranted) {
  const auto catalogue = build_plugin_catalogue();
  std::map<std::string, int> ungranted;
  for (const auto& [manifest_key, manifest] : catalogue) {
    const auto colon = manifest_key.find(':');
    // Goes the other way, dropping everything up to the colon: core:window becomes window, while
    // fs stays as it is.
    const std::string name_space = colon == std::string::npos ? manifest_key : manifest_key.substr(colon + 1);
    for (const auto& command : manifest_commands(manifest)) {
      // A manifest gets a count only when a command is missing, so fully granted ones such as
      // store do not appear in the expected map.
      if (!grants().allowed_commands.count("plugin:" + name_space + "|" + command)) ++ungranted[manifest_key];
    }
  }
  // The counts add up to 94. The manifests name 221 commands in total, which leaves the 127
  // granted keys.
  const std::map<std::string, int> expected = {{"core:app", 7},  {"core:webview", 12}, {"core:window", 44},
                                               {"deep-link", 3}, {"fs", 24},           {"log", 1},
                                               {"opener", 1},    {"process", 2}};
  EXPECT_EQ(ungranted, expected);
}

}  // namespace
}  // namespace talvane
