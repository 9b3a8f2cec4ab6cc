/*
 * Drives the store plugin through its commands and checks both the replies and the bytes left on
 * disk. A load gives a number, the rid, which the later calls on that store pass back. Changes are
 * made in memory and reach the file through an explicit save, through the delayed automatic one,
 * or when the plugin is destroyed, which is why several tests end a plugin's scope before they
 * read the file. All tests but the last work in a folder named after the test; the last one lets
 * the plugin choose its own.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "call.h"
#include "framework/core/testing/fake_app.h"
#include "framework/plugins/store/store_plugin.h"
#include "private_home.h"

namespace talvane::testing {
namespace {

using framework::StorePlugin;
using json = nlohmann::json;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        PrivateHome::get() / ("store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run would otherwise be loaded as the store's content. A folder that
    // does not exist is no error here.
    std::filesystem::remove_all(folder_);
  }
  // The hooks let a test step in while a file is being written; by default there are none. The
  // setup is checked here so that a test starts with a working plugin.
  std::unique_ptr<StorePlugin> make_plugin(framework::AtomicWriteHooks hooks = {}) {
    auto plugin = std::make_unique<StorePlugin>(StorePlugin::Options{folder_, std::move(hooks)});
    EXPECT_TRUE(plugin->setup(app_, json::object()).ok());
    return plugin;
  }
  long load(StorePlugin& plugin, const std::string& name, json options = json::object()) {
    return value_of(call(plugin, app_, "load", {{"path", name}, {"options", options}})).get<long>();
  }

  FakeApp app_;
  std::string folder_;
};

TEST_F(StoreTest, WritesThePrettyFileByteForByteAfterASequenceOfCalls) {
  auto plugin = make_plugin();
  // With autoSave off, the file below can only come from the explicit save.
  long rid = load(*plugin, "auth.json", {{"autoSave", false}});
  value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "accessToken"}, {"value", "abc"}}));
  value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "user"}, {"value", {{"id", 7}, {"roles", {"a", "b"}}}}}));
  // A null value is still an entry: deleting temp later answers true, while deleting a key that
  // was never set answers false.
  value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "temp"}, {"value", nullptr}}));
  value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "accessToken"}, {"value", "xyz"}}));
  EXPECT_EQ(value_of(call(*plugin, app_, "delete", {{"rid", rid}, {"key", "temp"}})), true);
  EXPECT_EQ(value_of(call(*plugin, app_, "delete", {{"rid", rid}, {"key", "never"}})), false);
  value_of(call(*plugin, app_, "save", {{"rid", rid}}));

  // Two spaces of indent, no line break at the end, and one accessToken entry holding the later
  // value.
  EXPECT_EQ(read_file(folder_ + "/auth.json"),
            "{\n"
            "  \"accessToken\": \"xyz\",\n"
            "  \"user\": {\n"
            "    \"id\": 7,\n"
            "    \"roles\": [\n"
            "      \"a\",\n"
            "      \"b\"\n"
            "    ]\n"
            "  }\n"
            "}");
  struct stat info;
  ASSERT_EQ(::stat((folder_ + "/auth.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // get answers a pair of value and found flag. The flag is what tells a key that is missing,
  // [null, false], from one that holds null.
  EXPECT_EQ(value_of(call(*plugin, app_, "get", {{"rid", rid}, {"key", "accessToken"}})), json::array({"xyz", true}));
  EXPECT_EQ(value_of(call(*plugin, app_, "get", {{"rid", rid}, {"key", "temp"}})), json::array({nullptr, false}));
  EXPECT_EQ(value_of(call(*plugin, app_, "has", {{"rid", rid}, {"key", "user"}})), true);
  EXPECT_EQ(value_of(call(*plugin, app_, "keys", {{"rid", rid}})), json::array({"accessToken", "user"}));
  EXPECT_EQ(value_of(call(*plugin, app_, "length", {{"rid", rid}})), 2);
  EXPECT_EQ(value_of(call(*plugin, app_, "entries", {{"rid", rid}}))[0], json::array({"accessToken", "xyz"}));
}

TEST_F(StoreTest, OpeningTheSameNameAgainGivesTheSameStore) {
  auto plugin = make_plugin();
  // get_store only looks: it gives null for a name that no load has opened, and the existing rid
  // afterwards.
  EXPECT_EQ(value_of(call(*plugin, app_, "get_store", {{"path", "auth.json"}})), nullptr);
  long first = load(*plugin, "auth.json");
  value_of(call(*plugin, app_, "set", {{"rid", first}, {"key", "k"}, {"value", 1}}));
  // Loading an open name gives the rid already in use, so both callers see the same entries and
  // cannot overwrite each other's file from separate copies.
  long second = load(*plugin, "auth.json");
  EXPECT_EQ(first, second);
  EXPECT_EQ(value_of(call(*plugin, app_, "get_store", {{"path", "auth.json"}})), first);
  EXPECT_EQ(value_of(call(*plugin, app_, "get", {{"rid", second}, {"key", "k"}})), json::array({1, true}));
}

TEST_F(StoreTest, SavesByItselfOnceChangesSettle) {
  auto plugin = make_plugin();
  // A number for autoSave is a delay that the main loop has to run out, so the file is still
  // missing right after the set.
  long rid = load(*plugin, "prefs.json", {{"autoSave", 5}});
  value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "theme"}, {"value", "dark"}}));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/prefs.json"));
  while (!std::filesystem::exists(folder_ + "/prefs.json")) g_main_context_iteration(nullptr, TRUE);
  // The file gets its name by a rename after the text is written, so as soon as it exists it can
  // be read in full.
  EXPECT_EQ(read_file(folder_ + "/prefs.json"), "{\n  \"theme\": \"dark\"\n}");
}

TEST_F(StoreTest, SavesUnsavedChangesWhenTheProgramEnds) {
  {
    auto plugin = make_plugin();
    // This delay is far too long to pass during the test, so the write must come from the plugin's
    // destruction at the end of the block.
    long rid = load(*plugin, "auth.json", {{"autoSave", 3600000}});
    value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "refreshToken"}, {"value", "r1"}}));
  }
  EXPECT_EQ(read_file(folder_ + "/auth.json"), "{\n  \"refreshToken\": \"r1\"\n}");
  auto reopened = make_plugin();
  long rid = load(*reopened, "auth.json");
  EXPECT_EQ(value_of(call(*reopened, app_, "get", {{"rid", rid}, {"key", "refreshToken"}})), json::array({"r1", true}));
}

TEST_F(StoreTest, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
  {
    auto plugin = make_plugin();
    long rid = load(*plugin, "auth.json", {{"autoSave", false}});
    value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "v"}, {"value", "old"}}));
    value_of(call(*plugin, app_, "save", {{"rid", rid}}));
  }
  const std::string before = read_file(folder_ + "/auth.json");
  // The hook writes to this string by reference, so it is declared before the plugin and outlives
  // it.
  std::string temporary;
  // The hook runs once the temporary file is written and gets its path. Returning false stops the
  // save before the rename, and the save then reports an error.
  auto plugin = make_plugin({[&](const std::string& path) {
    temporary = path;
    return false;  // the process "dies" here
  }});
  long rid = load(*plugin, "auth.json", {{"autoSave", false}});
  value_of(call(*plugin, app_, "set", {{"rid", rid}, {"key", "v"}, {"value", "new"}}));
  EXPECT_FALSE(call(*plugin, app_, "save", {{"rid", rid}}).ok());
  EXPECT_EQ(read_file(folder_ + "/auth.json"), before);
  // What was written never replaced anything, and sits beside the file in full.
  EXPECT_EQ(std::filesystem::path(temporary).parent_path(), std::filesystem::path(folder_));
  EXPECT_EQ(read_file(temporary), "{\n  \"v\": \"new\"\n}");
}

TEST_F(StoreTest, ReloadReadsTheFileAgain) {
  auto plugin = make_plugin();
  long rid = load(*plugin, "s.json", {{"autoSave", false}});
  // The file is changed behind the plugin's back, after a load that found none. The keys come back
  // as b, a: the order in the file is kept, not sorted.
  write_file(folder_ + "/s.json", R"({"b": 2, "a": 1})");
  value_of(call(*plugin, app_, "reload", {{"rid", rid}}));
  EXPECT_EQ(value_of(call(*plugin, app_, "keys", {{"rid", rid}})), json::array({"b", "a"}));
  value_of(call(*plugin, app_, "clear", {{"rid", rid}}));
  EXPECT_EQ(value_of(call(*plugin, app_, "length", {{"rid", rid}})), 0);
}

TEST_F(StoreTest, AFileThatIsNotAJsonObjectIsAnError) {
  std::filesystem::create_directories(folder_);
  // The text is cut short and would not be an object even if complete. The error has to name the
  // file, so a user can find the broken one.
  write_file(folder_ + "/broken.json", "[1, 2");
  auto plugin = make_plugin();
  auto reply = call(*plugin, app_, "load", {{"path", "broken.json"}});
  ASSERT_FALSE(reply.ok());
  EXPECT_NE(reply.error().find("broken.json"), std::string::npos);
}

TEST_F(StoreTest, NamesThatLeaveTheDataFolderAreRefused) {
  auto plugin = make_plugin();
  // A name must be a plain file name: parent steps, subfolders, absolute paths, the dot names and
  // the empty name are refused, and so is a backslash, though Linux allows it in file names.
  for (const char* name : {"../outside.json", "sub/inner.json", "/tmp/absolute.json", "..", ".", "", "a\\b.json"}) {
    auto reply = call(*plugin, app_, "load", {{"path", name}});
    ASSERT_FALSE(reply.ok()) << name;
    EXPECT_NE(reply.error().find("store name"), std::string::npos) << reply.error();
  }
  EXPECT_FALSE(std::filesystem::exists(PrivateHome::get() / "outside.json"));
  EXPECT_FALSE(call(*plugin, app_, "load", {{"path", 42}}).ok());
}

TEST_F(StoreTest, LivesInTheUsersDataFolderUnderTheAppsIdentifier) {
  const std::string folder = PrivateHome::get() / ".local/share/com.talvane.desktop";
  {
    // Built without options, so the folder is the plugin's own choice. No save is called; leaving
    // the block writes the file.
    StorePlugin plugin;
    ASSERT_TRUE(plugin.setup(app_, json::object()).ok());
    long rid = value_of(call(plugin, app_, "load", {{"path", "auth.json"}})).get<long>();
    value_of(call(plugin, app_, "set", {{"rid", rid}, {"key", "k"}, {"value", true}}));
  }
  EXPECT_EQ(read_file(folder + "/auth.json"), "{\n  \"k\": true\n}");
  struct stat info;
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The folder is closed to other users as well, so they cannot even list the stores.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace talvane::testing
