/*
 * Adds to the file-system manifest what the plain command rule can't give: grouped command
 * permissions, path scopes for each base directory, and sets that pair a group with a scope. The
 * groups come first, then three scopes and six sets for each directory. Sets refer to their
 * members by name and nothing here checks those names, so a renamed group or scope must be renamed
 * in the sets too. The command pairs must already be in the manifest, as two of them are changed
 * in place.
 */
#include "context/permissions/fs_manifest.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "context/permissions/catalogue_rules.h"
#include "context/permissions/scope_data.h"
#include "context/permissions/word_list.h"

namespace talvane {
namespace {

// Each names its folder variable in lower case without the "$".
constexpr std::string_view kSingleDirectories =
    "appcache appconfig appdata applocaldata applog audio cache config data desktop document download exe font "
    "home localdata log picture public resource runtime temp template video";

// `app` stands for the application's five folders together, in this order.
constexpr std::string_view kAppDirectories = "$APPCONFIG $APPDATA $APPLOCALDATA $APPCACHE $APPLOG";

// `name` goes into the identifiers, `variables` into the scope values. There is one variable for
// each directory except `app`, which has five.
struct BaseDirectory {
  std::string name;
  std::vector<std::string> variables;
};

std::vector<BaseDirectory> base_directories() {
  std::vector<BaseDirectory> dirs;
  for (auto name : split_words(kSingleDirectories)) {
    std::string variable = "$";
    // The shift holds for a to z only: appdata becomes $APPDATA, but a digit or hyphen in the list
    // would turn into some other character.
    for (char c : name) variable += static_cast<char>(c - 'a' + 'A');
    dirs.push_back({std::string(name), {variable}});
  }
  BaseDirectory app{"app", {}};
  for (auto variable : split_words(kAppDirectories)) app.variables.emplace_back(variable);
  dirs.push_back(std::move(app));
  return dirs;
}

framework::Permission command_group(std::string id, std::string_view commands) {
  framework::Permission permission;
  permission.identifier = std::move(id);
  for (auto command : split_words(commands)) permission.allowed_commands.emplace_back(command);
  return permission;
}

// Each folder's values together: V then V + suffix (just V when the suffix is empty).
framework::Permission folder_scope(std::string id, const BaseDirectory& dir, std::string_view suffix) {
  framework::Permission permission;
  permission.identifier = std::move(id);
  std::vector<nlohmann::json> values;
  for (const auto& variable : dir.variables) {
    values.push_back(path_scope_value(variable));
    if (!suffix.empty()) values.push_back(path_scope_value(variable + std::string(suffix)));
  }
  permission.allowed_scope = std::move(values);
  return permission;
}

void add_set(framework::PluginManifest& fs, std::string id, std::vector<std::string> members) {
  // Built before `id` is moved into the key, so that the set carries the same name as its key.
  framework::PermissionSet set{id, "", std::move(members)};
  auto [it, inserted] = fs.sets.try_emplace(std::move(id), std::move(set));
  if (!inserted) throw std::runtime_error("permission set " + it->first + " is defined twice");
}

// mkdir must stay first, because write-files is made by dropping the first command of this list.
constexpr std::string_view kWriteAll =
    "mkdir create copy_file remove rename truncate ftruncate write write_file write_text_file";

// The first two statements use at(), which throws if the command's pair is absent. build_manifest
// therefore files the pairs before it calls the row's function.
void add_command_groups(framework::PluginManifest& fs) {
  // Reading lines needs its follow-up call; opening and writing chunks are part of writing a file.
  fs.permissions.at("allow-read-text-file-lines").allowed_commands = {"read_text_file_lines",
                                                                      "read_text_file_lines_next"};
  fs.permissions.at("allow-write-file").allowed_commands = {"write_file", "open", "write"};

  add_permission(fs, command_group("read-all",
                                   "read_dir read_file read open read_text_file read_text_file_lines "
                                   "read_text_file_lines_next seek stat lstat fstat exists watch unwatch"));
  add_permission(fs, command_group("read-dirs", "read_dir stat lstat fstat exists"));
  add_permission(fs, command_group("read-files",
                                   "read_file read open read_text_file read_text_file_lines "
                                   "read_text_file_lines_next seek stat lstat fstat exists"));
  // The one group here with `size`; it holds no command that opens a file or reads its content.
  add_permission(fs, command_group("read-meta", "read_dir stat lstat fstat exists size"));
  add_permission(fs, command_group("write-all", kWriteAll));
  auto write_files = command_group("write-files", kWriteAll);
  write_files.allowed_commands.erase(write_files.allowed_commands.begin());  // all but mkdir
  add_permission(fs, std::move(write_files));

  // The scope names stand in these lists as stored; they match no command.
  add_permission(fs, command_group("create-app-specific-dirs", "mkdir scope-app-index"));
  add_permission(fs, command_group("read-app-specific-dirs-recursive",
                                   "read_dir read_file read_text_file read_text_file_lines "
                                   "read_text_file_lines_next exists scope-app-recursive"));

  for (const char* id : {"scope", "deny-webview-data-linux", "deny-webview-data-windows"}) {
    add_permission(fs, command_group(id, ""));
  }
}

void add_directory_scopes_and_sets(framework::PluginManifest& fs, const BaseDirectory& dir) {
  const std::string scope = "scope-" + dir.name;
  add_permission(fs, folder_scope(scope + "-index", dir, ""));
  add_permission(fs, folder_scope(scope, dir, "/*"));
  add_permission(fs, folder_scope(scope + "-recursive", dir, "/**"));

  const std::string allow = "allow-" + dir.name;
  add_set(fs, allow + "-meta", {"read-meta", scope + "-index"});
  add_set(fs, allow + "-meta-recursive", {"read-meta", scope + "-recursive"});
  add_set(fs, allow + "-read", {"read-all", scope});
  add_set(fs, allow + "-read-recursive", {"read-all", scope + "-recursive"});
  add_set(fs, allow + "-write", {"write-all", scope});
  add_set(fs, allow + "-write-recursive", {"write-all", scope + "-recursive"});
}

}  // namespace

void add_fs_permissions_and_sets(framework::PluginManifest& fs) {
  add_command_groups(fs);
  for (const auto& dir : base_directories()) add_directory_scopes_and_sets(fs, dir);
  add_set(fs, "deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"});
}

}  // namespace talvane
