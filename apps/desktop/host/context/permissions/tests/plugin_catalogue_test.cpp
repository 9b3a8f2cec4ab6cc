// The plugin catalogue: totals, per-manifest counts, default sets and the
// permissions that do not follow the command rule.
#include "context/permissions/plugin_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "catalogue_commands.h"
#include "context/permissions/catalogue_rules.h"
#include "context/permissions/framework_version_command.h"
#include "context/permissions/scope_data.h"

namespace talvane {
namespace {

using framework::Permission;
using framework::PluginManifest;

// Checks the built plugin catalogue against fixed numbers, names and orders, so that a change in
// the generated data shows up as a failing test. The catalogue is built on the first call and kept
// in a function-local static, so the tests share one const copy and can hold references into it.
// Broad tests walk all manifests and count or compare, while narrower ones look up single
// permissions and sets through the small helpers below. The figures depend on each other: a
// permission added to one manifest changes its row in the parameterised table as well as the
// overall total.
const framework::PluginCatalogue& catalogue() {
  static const framework::PluginCatalogue built = build_plugin_catalogue();
  return built;
}

// Uses at() because the catalogue is const and a lookup must not add an entry. The returned
// references stay usable in later statements, since they point into the shared static.
const PluginManifest& manifest(const char* key) { return catalogue().at(key); }
const Permission& permission(const char* key, const char* id) { return manifest(key).permissions.at(id); }
// The braces pick the iterator-range constructor of the vector, as a pointer into the list cannot
// itself become a std::string. Order and duplicates are kept, so comparisons with the result are
// order-sensitive.
std::vector<std::string> names(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned. A text shorter than the prefix gives npos and therefore false.
bool has_prefix(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

TEST(Catalogue, ManifestsInAscendingKeyOrder) {
  std::vector<std::string> keys;
  for (const auto& [key, m] : catalogue()) keys.push_back(key);
  // The plain "core" comes first because a string sorts before any longer string that begins with
  // it.
  EXPECT_EQ(keys, names({"core", "core:app", "core:event", "core:image", "core:menu", "core:path", "core:resources",
                         "core:tray", "core:webview", "core:window", "deep-link", "dialog", "fs", "log", "opener",
                         "process", "store", "updater"}));
}

TEST(Catalogue, Totals) {
  // The conditions in the loop are added as 0 or 1. The scoped total is one above the fs figure:
  // the extra permission is allow-default-urls of opener.
  std::size_t permissions = 0, sets = 0, default_sets = 0, scoped = 0, scoped_fs = 0;
  for (const auto& [key, m] : catalogue()) {
    permissions += m.permissions.size();
    sets += m.sets.size();
    default_sets += m.default_set.has_value();
    for (const auto& [id, p] : m.permissions) {
      scoped += p.allowed_scope.has_value();
      scoped_fs += key == "fs" && p.allowed_scope.has_value();
    }
  }
  EXPECT_EQ(permissions, 533u);
  // All 151 sets belong to fs: 150 pair a command group with a directory scope, and the last is
  // deny-default.
  EXPECT_EQ(sets, 151u);
  EXPECT_EQ(default_sets, 18u);
  EXPECT_EQ(scoped, 76u);
  EXPECT_EQ(scoped_fs, 75u);
  EXPECT_EQ(manifest("fs").sets.size(), 151u);
}

// One expected row per manifest. The key must exist in the catalogue, because the test looks it up
// without checking first.
struct ManifestCounts {
  const char* key;
  std::size_t commands;
  std::size_t permissions;
  std::size_t default_members;
};

class ManifestShape : public ::testing::TestWithParam<ManifestCounts> {};

TEST_P(ManifestShape, CommandsPermissionsAndDefaultSet) {
  const auto& c = GetParam();
  const auto& m = manifest(c.key);
  // An allow and a deny permission for the same command count as one command here, which is why
  // core:app has 15 commands but 30 permissions.
  EXPECT_EQ(manifest_commands(m).size(), c.commands);
  EXPECT_EQ(m.permissions.size(), c.permissions);
  // Stops the test when there is no default set, since the next lines dereference the optional.
  ASSERT_TRUE(m.default_set);
  EXPECT_EQ(m.default_set->identifier, "default");
  EXPECT_EQ(m.default_set->description, "");
  EXPECT_EQ(m.default_set->members.size(), c.default_members);
  EXPECT_FALSE(m.global_scope_schema);
  // The conversion to std::string makes this a comparison of text. Comparing the const char* with
  // the literal would compare addresses.
  if (std::string(c.key) != "fs") {
    EXPECT_TRUE(m.sets.empty());
  }
}

// Where each command has just its allow and deny pair, the permissions are twice the commands.
// Three rows differ: dialog has 3 pairs plus a pair each for ask and confirm (10), opener has 3
// pairs plus allow-default-urls (7), and fs has 54 in pairs, 84 grouped or scope permissions and 2
// deny-webview-data ones (140). The permission column adds up to the 533 of the totals test.
INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestShape,
    ::testing::Values(ManifestCounts{"core", 0, 0, 9}, ManifestCounts{"core:app", 15, 30, 8},
                      ManifestCounts{"core:event", 4, 8, 4}, ManifestCounts{"core:image", 5, 10, 5},
                      ManifestCounts{"core:menu", 22, 44, 22}, ManifestCounts{"core:path", 8, 16, 8},
                      ManifestCounts{"core:resources", 1, 2, 1}, ManifestCounts{"core:tray", 12, 24, 12},
                      ManifestCounts{"core:webview", 18, 36, 4}, ManifestCounts{"core:window", 78, 156, 28},
                      ManifestCounts{"deep-link", 4, 8, 1}, ManifestCounts{"dialog", 3, 10, 3},
                      ManifestCounts{"fs", 27, 140, 3}, ManifestCounts{"log", 1, 2, 1},
                      ManifestCounts{"opener", 3, 7, 3}, ManifestCounts{"process", 2, 4, 2},
                      ManifestCounts{"store", 14, 28, 14}, ManifestCounts{"updater", 4, 8, 4}));

// The map key and the identifier inside the value are stored separately, so they could drift
// apart; lookups go by the key. Permissions leave their description unset, whereas sets hold an
// empty string.
TEST(Catalogue, EveryPermissionIsFiledUnderItsIdentifierWithNothingOptionalSet) {
  for (const auto& [key, m] : catalogue()) {
    for (const auto& [id, p] : m.permissions) {
      EXPECT_EQ(id, p.identifier) << key;
      EXPECT_FALSE(p.description) << key << " " << id;
      EXPECT_FALSE(p.denied_scope) << key << " " << id;
      EXPECT_FALSE(p.platforms) << key << " " << id;
      EXPECT_FALSE(p.version) << key << " " << id;
    }
    for (const auto& [id, s] : m.sets) {
      EXPECT_EQ(id, s.identifier);
      EXPECT_EQ(s.description, "");
    }
  }
}

// The rule ties an identifier to exactly one command, on the side its prefix names, with no scope.
// The size check must come before element 0 is read, because the list may be empty. For example,
// allow-set-icon-as-template passes when its only allowed command is set_icon_as_template. An
// identifier with neither prefix fails.
bool follows_command_rule(const Permission& p) {
  if (has_prefix(p.identifier, "allow-")) {
    return p.allowed_commands.size() == 1 && p.denied_commands.empty() &&
           allow_permission_id(p.allowed_commands[0]) == p.identifier && !p.allowed_scope;
  }
  if (has_prefix(p.identifier, "deny-")) {
    return p.denied_commands.size() == 1 && p.allowed_commands.empty() &&
           deny_permission_id(p.denied_commands[0]) == p.identifier && !p.allowed_scope;
  }
  return false;
}

TEST(Catalogue, CommandRuleHoldsExceptForTheKnownExceptions) {
  // Entries are the manifest key, a space and the identifier, matching the string built in the
  // loop. The four dialog entries point at the message command instead of their own names, two fs
  // entries allow more than one command, and the remaining three name no command at all.
  const std::set<std::string> kExceptions = {
      "dialog allow-ask",    "dialog allow-confirm",       "dialog deny-ask",
      "dialog deny-confirm", "opener allow-default-urls",  "fs allow-read-text-file-lines",
      "fs allow-write-file", "fs deny-webview-data-linux", "fs deny-webview-data-windows"};
  std::size_t fs_outside = 0;
  for (const auto& [key, m] : catalogue()) {
    for (const auto& [id, p] : m.permissions) {
      if (follows_command_rule(p)) continue;
      // Identifiers with neither prefix are tolerated in fs alone. In another manifest such a
      // permission falls through to the exception list and fails there.
      if (key == "fs" && !has_prefix(id, "allow-") && !has_prefix(id, "deny-")) {
        ++fs_outside;  // grouped, scope and empty permissions
        continue;
      }
      EXPECT_TRUE(kExceptions.count(key + " " + id)) << key << " " << id;
    }
  }
  // 8 grouped command permissions, 75 scope permissions, the empty `scope`.
  EXPECT_EQ(fs_outside, 84u);
  // Underscores of the command turn into hyphens in the identifier.
  EXPECT_EQ(allow_permission_id("set_icon_as_template"), "allow-set-icon-as-template");
  EXPECT_EQ(deny_permission_id("set_icon_as_template"), "deny-set-icon-as-template");
}

TEST(Catalogue, IdentifiersOrderedAsBytesAllowBeforeDeny) {
  for (const auto& [key, m] : catalogue()) {
    bool seen_deny = false;
    // Starts empty so that the first identifier is compared too; it passes as long as it is not
    // empty.
    std::string previous;
    for (const auto& [id, p] : m.permissions) {
      EXPECT_LT(previous, id);
      previous = id;
      // Once a deny- identifier has been met the flag stays set for the rest of the manifest, so a
      // later allow- identifier fails.
      seen_deny |= has_prefix(id, "deny-");
      if (seen_deny) {
        EXPECT_FALSE(has_prefix(id, "allow-")) << key << " " << id;
      }
    }
  }
  // Grouped and scope permissions of fs fall among them by byte order.
  std::vector<std::string> fs_ids;
  for (const auto& [id, p] : manifest("fs").permissions) fs_ids.push_back(id);
  // Gives the position in map order. An identifier that is not found gets fs_ids.size(), one past
  // the last real position.
  auto at = [&](const char* id) { return std::find(fs_ids.begin(), fs_ids.end(), id) - fs_ids.begin(); };
  EXPECT_LT(at("allow-write-text-file"), at("create-app-specific-dirs"));
  EXPECT_LT(at("create-app-specific-dirs"), at("deny-copy-file"));
  EXPECT_LT(at("deny-write-text-file"), at("read-all"));
  EXPECT_LT(at("read-meta"), at("scope"));
  EXPECT_LT(at("scope-video-recursive"), at("write-all"));
  EXPECT_EQ(fs_ids.back(), "write-files");
}

TEST(Catalogue, CoreDefaultNamesTheOtherCoreDefaultsAndHasNoPermissions) {
  const auto& core = manifest("core");
  EXPECT_TRUE(core.permissions.empty());
  // The first member is checked on the vector itself, because the set comparison below loses the
  // order.
  EXPECT_EQ(core.default_set->members.front(), "core:path:default");
  std::set<std::string> members(core.default_set->members.begin(), core.default_set->members.end());
  std::set<std::string> expected;
  for (const auto& [key, m] : catalogue()) {
    // The colon in the prefix keeps "core" itself out, leaving the nine manifests whose defaults
    // it gathers, such as core:app:default.
    if (has_prefix(key, "core:")) expected.insert(key + ":default");
  }
  EXPECT_EQ(members, expected);
}

TEST(Catalogue, DefaultMembersNameWhatTheManifestHolds) {
  for (const auto& [key, m] : catalogue()) {
    // The members of core name default sets of other manifests, so they cannot be found within
    // core.
    if (key == "core") continue;
    for (const auto& member : m.default_set->members) {
      // A member may be a permission or a set. The default of fs needs both lookups:
      // create-app-specific-dirs is a permission, deny-default a set.
      EXPECT_TRUE(m.permissions.count(member) || m.sets.count(member)) << key << " " << member;
    }
  }
  EXPECT_TRUE(manifest("fs").sets.count("deny-default"));
  EXPECT_FALSE(manifest("fs").permissions.count("deny-default"));
}

TEST(Catalogue, DefaultSetsHoldEveryAllowingPermissionWhereSaid) {
  // For these manifests the default set must equal the full group of allow- permissions. Both
  // sides are compared as sets, so member order does not matter here.
  for (const char* key :
       {"core:image", "core:menu", "core:path", "core:resources", "core:tray", "process", "store", "updater"}) {
    std::set<std::string> allows;
    for (const auto& [id, p] : manifest(key).permissions) {
      if (has_prefix(id, "allow-")) allows.insert(id);
    }
    const auto& members = manifest(key).default_set->members;
    EXPECT_EQ(std::set<std::string>(members.begin(), members.end()), allows) << key;
  }
}

TEST(Catalogue, DefaultSetsLeaveOutWhatTheyLeaveOut) {
  auto has_member = [](const char* key, const char* member) {
    const auto& members = manifest(key).default_set->members;
    return std::find(members.begin(), members.end(), member) != members.end();
  };
  // Confirms that the permission exists before checking that the default omits it; a misspelt
  // identifier would otherwise satisfy the omission check as well.
  EXPECT_TRUE(manifest("opener").permissions.count("allow-open-path"));
  EXPECT_FALSE(has_member("opener", "allow-open-path"));
  EXPECT_FALSE(has_member("dialog", "allow-ask"));
  EXPECT_FALSE(has_member("dialog", "allow-confirm"));
  // Compares vectors, so the stored order counts: save comes before open.
  EXPECT_EQ(manifest("dialog").default_set->members, names({"allow-message", "allow-save", "allow-open"}));
  EXPECT_EQ(manifest("opener").default_set->members,
            names({"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"}));
  EXPECT_EQ(manifest("fs").default_set->members,
            names({"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"}));
  EXPECT_FALSE(has_member("core:window", "allow-set-focus"));
  EXPECT_TRUE(has_member("core:window", "allow-internal-toggle-maximize"));
  EXPECT_FALSE(has_member("core:webview", "allow-set-webview-zoom"));
  EXPECT_TRUE(has_member("core:webview", "allow-internal-toggle-devtools"));
  // The identifier is derived from the constant, so renaming the command needs no edit here, but
  // its place as third member is fixed.
  EXPECT_EQ(manifest("core:app").default_set->members[2], allow_permission_id(kFrameworkVersionCommand));
}

TEST(Catalogue, FrameworkVersionQueryHasItsPair) {
  const auto& app = manifest("core:app");
  EXPECT_TRUE(app.permissions.count(allow_permission_id(kFrameworkVersionCommand)));
  EXPECT_TRUE(app.permissions.count(deny_permission_id(kFrameworkVersionCommand)));
  EXPECT_TRUE(manifest_commands(app).count(std::string(kFrameworkVersionCommand)));
}

TEST(Catalogue, DialogMessageHasThreeAllowingAndThreeDenyingPermissions) {
  std::size_t allowing = 0, denying = 0;
  for (const auto& [id, p] : manifest("dialog").permissions) {
    // Compares the whole list, so a permission counts only if message is its sole command. The
    // allowing three are allow-message, allow-ask and allow-confirm.
    allowing += p.allowed_commands == names({"message"});
    denying += p.denied_commands == names({"message"});
  }
  EXPECT_EQ(allowing, 3u);
  EXPECT_EQ(denying, 3u);
  EXPECT_EQ(permission("dialog", "allow-ask").allowed_commands, names({"message"}));
  EXPECT_EQ(permission("dialog", "allow-save").allowed_commands, names({"save"}));
}

// This permission grants no command by itself; it only contributes URL patterns as scope.
TEST(Catalogue, OpenerDefaultUrls) {
  const auto& urls = permission("opener", "allow-default-urls");
  EXPECT_TRUE(urls.allowed_commands.empty());
  EXPECT_TRUE(urls.denied_commands.empty());
  ASSERT_TRUE(urls.allowed_scope);
  EXPECT_EQ(*urls.allowed_scope, openable_url_scope());
  // The comparison above follows whatever the shared scope function returns. This literal also
  // fixes the actual patterns and their order.
  EXPECT_EQ(nlohmann::json(*urls.allowed_scope).dump(),
            R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])");
}

// For these two names the allow side is wider than the deny side. Denying write_file names that
// command alone, while allowing it also brings open and write.
TEST(CatalogueFs, CommandPermissionsOutsideTheRule) {
  EXPECT_EQ(permission("fs", "allow-read-text-file-lines").allowed_commands,
            names({"read_text_file_lines", "read_text_file_lines_next"}));
  EXPECT_EQ(permission("fs", "deny-read-text-file-lines").denied_commands, names({"read_text_file_lines"}));
  EXPECT_EQ(permission("fs", "allow-write-file").allowed_commands, names({"write_file", "open", "write"}));
  EXPECT_EQ(permission("fs", "deny-write-file").denied_commands, names({"write_file"}));
}

TEST(CatalogueFs, GroupedPermissions) {
  EXPECT_EQ(permission("fs", "read-all").allowed_commands.size(), 14u);
  EXPECT_EQ(permission("fs", "read-dirs").allowed_commands.size(), 5u);
  EXPECT_EQ(permission("fs", "read-files").allowed_commands.size(), 11u);
  EXPECT_EQ(permission("fs", "read-meta").allowed_commands.back(), "size");
  // A copy, because the first element is removed below. It shows that write-all is mkdir followed
  // by exactly the commands of write-files, in the same order.
  auto write_files = permission("fs", "write-all").allowed_commands;
  EXPECT_EQ(write_files.front(), "mkdir");
  write_files.erase(write_files.begin());
  EXPECT_EQ(permission("fs", "write-files").allowed_commands, write_files);
  // The text scope-app-index is held in the command list, although a scope permission has that
  // identifier too. The permission's own scope stays unset, as the loop below checks.
  EXPECT_EQ(permission("fs", "create-app-specific-dirs").allowed_commands, names({"mkdir", "scope-app-index"}));
  EXPECT_EQ(permission("fs", "read-app-specific-dirs-recursive").allowed_commands.back(), "scope-app-recursive");
  for (const char* id : {"read-all", "read-dirs", "read-files", "read-meta", "write-all", "write-files",
                         "create-app-specific-dirs", "read-app-specific-dirs-recursive"}) {
    EXPECT_FALSE(permission("fs", id).allowed_scope) << id;
    EXPECT_TRUE(permission("fs", id).denied_commands.empty()) << id;
  }
  // These three exist by name only: they carry neither commands nor an allowed scope.
  for (const char* id : {"scope", "deny-webview-data-linux", "deny-webview-data-windows"}) {
    const auto& p = permission("fs", id);
    EXPECT_TRUE(p.allowed_commands.empty() && p.denied_commands.empty() && !p.allowed_scope) << id;
  }
}

// Turns path patterns into the JSON values a scope holds, in the order given, so whole scopes can
// be compared at once.
std::vector<nlohmann::json> paths(std::initializer_list<const char*> list) {
  std::vector<nlohmann::json> out;
  for (const char* p : list) out.push_back(path_scope_value(p));
  return out;
}

TEST(CatalogueFs, ScopePermissionsOfEveryBaseDirectory) {
  std::size_t scope_permissions = 0;
  for (const auto& [id, p] : manifest("fs").permissions) {
    // Also skips the bare "scope" permission, which has no allowed scope and would fail the
    // "scope-" prefix check.
    if (!p.allowed_scope) continue;
    ++scope_permissions;
    EXPECT_TRUE(has_prefix(id, "scope-")) << id;
    EXPECT_TRUE(p.allowed_commands.empty() && p.denied_commands.empty()) << id;
    for (const auto& v : *p.allowed_scope) {
      // Each value is an object with the single key "path", so a stray extra field fails.
      EXPECT_EQ(v.size(), 1u);
      EXPECT_TRUE(v.at("path").is_string());
    }
  }
  EXPECT_EQ(scope_permissions, 75u);
  EXPECT_EQ(*permission("fs", "scope-download-index").allowed_scope, paths({"$DOWNLOAD"}));
  EXPECT_EQ(*permission("fs", "scope-download").allowed_scope, paths({"$DOWNLOAD", "$DOWNLOAD/*"}));
  EXPECT_EQ(*permission("fs", "scope-applocaldata-recursive").allowed_scope,
            paths({"$APPLOCALDATA", "$APPLOCALDATA/**"}));
  EXPECT_EQ(*permission("fs", "scope-app-index").allowed_scope,
            paths({"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}));
  EXPECT_EQ(*permission("fs", "scope-app").allowed_scope,
            paths({"$APPCONFIG", "$APPCONFIG/*", "$APPDATA", "$APPDATA/*", "$APPLOCALDATA", "$APPLOCALDATA/*",
                   "$APPCACHE", "$APPCACHE/*", "$APPLOG", "$APPLOG/*"}));
  EXPECT_EQ(permission("fs", "scope-app-recursive").allowed_scope->size(), 10u);
  EXPECT_EQ(permission("fs", "scope-app-recursive").allowed_scope->at(1), path_scope_value("$APPCONFIG/**"));
}

TEST(CatalogueFs, NamedSets) {
  const auto& sets = manifest("fs").sets;
  // A set name spells out its two members: the action selects the command group and the folder
  // selects the scope. The meta form uses the -index scope, and a trailing -recursive selects the
  // recursive one.
  EXPECT_EQ(sets.at("allow-app-read").members, names({"read-all", "scope-app"}));
  EXPECT_EQ(sets.at("allow-download-write").members, names({"write-all", "scope-download"}));
  EXPECT_EQ(sets.at("allow-video-meta").members, names({"read-meta", "scope-video-index"}));
  EXPECT_EQ(sets.at("allow-home-write-recursive").members, names({"write-all", "scope-home-recursive"}));
  EXPECT_EQ(sets.at("deny-default").members, names({"deny-webview-data-linux", "deny-webview-data-windows"}));

  std::size_t directory_sets = 0;
  for (const auto& [id, set] : sets) {
    // deny-default also has two members, but they are not a command group and a scope, so it is
    // left out of the 150.
    if (id == "deny-default") continue;
    ++directory_sets;
    ASSERT_EQ(set.members.size(), 2u) << id;
    for (const auto& member : set.members) {
      // Members must be permissions of fs itself; a set nested in another set fails here.
      EXPECT_TRUE(manifest("fs").permissions.count(member)) << id << " " << member;
      EXPECT_NE(member, "read-dirs");
      EXPECT_NE(member, "read-files");
      EXPECT_NE(member, "write-files");
    }
  }
  EXPECT_EQ(directory_sets, 150u);
}

}  // namespace
}  // namespace talvane
