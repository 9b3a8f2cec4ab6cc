/*
 * Runs the file plugin on real files in a private home folder and checks both its replies and what
 * is left on disk. The scope names $DOWNLOAD, $DOCUMENT and $DESKTOP, which stand for the folders
 * in the user-dirs file at that moment, so a test changes the scope's reach by rewriting that
 * file. Later tests add a dialog plugin on the same app, whose chosen save path becomes writable
 * once through the file plugin.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "call.h"
#include "framework/core/testing/fake_app.h"
#include "framework/plugins/dialog/dialog_plugin.h"
#include "framework/plugins/fs/fs_plugin.h"
#include "private_home.h"
#include "scripted_presenter.h"

namespace talvane::testing {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The file scope the main window is granted.
const json kScope = json::array({{{"path", "$DOWNLOAD/**"}}, {{"path", "$DOCUMENT/**"}}, {{"path", "$DESKTOP/**"}}});
const json kHello = json::array({104, 101, 108, 108, 111});

// Every test gets a new app and plugin but the same home folder, which lasts for the whole
// process, so files written by one test are still there in the next.
class FsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = PrivateHome::get().path();
    for (const char* d : {"Downloads/deep/deeper", "Documents", "Desktop", ".config", "outside"})
      fs::create_directories(home_ + "/" + d);
    // The desktop exists but the user's folder list does not name it.
    home_dirs("XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    // From the second test in a process on, both links already exist; passing an error code keeps
    // that from throwing.
    std::error_code ignored;
    fs::create_directory_symlink("/etc", home_ + "/Documents/etc-link", ignored);
    fs::create_symlink(home_ + "/.config/target", home_ + "/Downloads/link-to-config", ignored);
  }
  void home_dirs(const std::string& lines) { PrivateHome::get().set_user_dirs(lines); }
  framework::Reply write(const std::string& path, json data = kHello) {
    return call(plugin_, app_, "write_file", {{"path", path}, {"data", data}}, kScope);
  }

  FakeApp app_;
  framework::FsPlugin plugin_;
  std::string home_;
};

struct PathCase {
  const char* what;
  std::string relative;  // to the private home; "/" first means absolute
  bool allowed;
};

// Starting inside a granted folder is not enough: a path with '..' is refused even when it ends up
// back in Downloads, and so is one that passes through a link.
TEST_F(FsTest, WritesOnlyWhereTheScopeReaches) {
  const std::vector<PathCase> cases = {
      {"deep under Downloads", "Downloads/deep/deeper/notes.txt", true},
      {"directly in Documents", "Documents/report.docx", true},
      {"the configuration folder", ".config/autostart.desktop", false},
      {"a '..' escape out of Downloads", "Downloads/../.bashrc", false},
      {"a '..' that comes back inside", "Downloads/deep/../inside.txt", false},
      {"through a link from Documents to /etc", "Documents/etc-link/talvane-should-not-exist", false},
      {"a link at the file's own name", "Downloads/link-to-config", false},
      {"a desktop the user's folders leave unset", "Desktop/note.txt", false},
      {"the home folder", "note.txt", false},
      {"a folder next to Downloads", "outside/file.txt", false},
      {"a relative path", "relative:Downloads/x.txt", false},
      {"a folder that does not exist", "Downloads/missing/x.txt", false},
  };
  for (const auto& c : cases) {
    // Cuts the nine characters of "relative:" so that "Downloads/x.txt" reaches the plugin as it
    // stands; the other rows are joined to the home folder.
    std::string path = c.relative.rfind("relative:", 0) == 0 ? c.relative.substr(9) : home_ + "/" + c.relative;
    auto reply = write(path);
    EXPECT_EQ(reply.ok(), c.allowed) << c.what << ": " << (reply.ok() ? "written" : reply.error());
    if (c.allowed) {
      EXPECT_EQ(read_file(path), "hello") << c.what;
    } else if (path.front() == '/') {
      // A missing file reads as an empty string, so this holds both when nothing was created and
      // when other content was left alone.
      EXPECT_NE(read_file(path), "hello") << c.what << " was written";
    }
  }
  // The content check would miss a file that was created empty, so the targets of both links are
  // also checked for existence.
  EXPECT_FALSE(fs::exists("/etc/talvane-should-not-exist"));
  EXPECT_FALSE(fs::exists(home_ + "/.config/target"));
}

TEST_F(FsTest, AFolderSetToTheHomeFolderReachesNothing) {
  home_dirs("XDG_DOWNLOAD_DIR=\"$HOME/\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  EXPECT_FALSE(write(home_ + "/in-home.txt").ok());
  EXPECT_FALSE(write(home_ + "/Downloads/deep/notes.txt").ok());
  EXPECT_TRUE(write(home_ + "/Documents/still.txt").ok());
}

// The same holds for a folder that contains the home folder. The private home is made directly in
// /tmp, so the two values tried are /tmp and the root.
TEST_F(FsTest, AFolderAboveTheHomeFolderReachesNothing) {
  const std::string parent = fs::path(home_).parent_path().string();
  for (const std::string& folder : {parent, std::string("/")}) {
    SCOPED_TRACE(folder);
    home_dirs("XDG_DOWNLOAD_DIR=\"" + folder + "\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    EXPECT_FALSE(write(home_ + "/Downloads/deep/notes.txt").ok());
    EXPECT_FALSE(write(home_ + "/.config/autostart.desktop").ok());
    EXPECT_TRUE(write(home_ + "/Documents/still.txt").ok());
  }
  EXPECT_FALSE(fs::exists(home_ + "/.config/autostart.desktop"));
}

// A hard link has no target path to resolve: innocent.txt really lies in Downloads, yet shares its
// content with a file outside. Writing, appending and opening are each tried, because all three
// could change that content.
TEST_F(FsTest, AHardLinkToAFileElsewhereIsNotWrittenThrough) {
  const std::string outside = home_ + "/outside/precious.txt";
  const std::string inside = home_ + "/Downloads/innocent.txt";
  write_file(outside, "keep me");
  fs::create_hard_link(outside, inside);
  EXPECT_FALSE(write(inside).ok());
  EXPECT_FALSE(
      call(plugin_, app_, "write_file", {{"path", inside}, {"data", kHello}, {"options", {{"append", true}}}}, kScope)
          .ok());
  // The open asks for truncation, so the refusal has to come before the file is emptied; the
  // content check below shows that it does.
  auto opened =
      call(plugin_, app_, "open", {{"path", inside}, {"options", {{"write", true}, {"truncate", true}}}}, kScope);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find("hard links"), std::string::npos) << opened.error();
  EXPECT_EQ(read_file(outside), "keep me") << "not written, not emptied";
  // Once it is the file's only name, it is an ordinary file of the folder.
  fs::remove(outside);
  EXPECT_TRUE(write(inside).ok());
  EXPECT_EQ(read_file(inside), "hello");
}

// The counterpart of the unset desktop in the path table: the same path is writable once the list
// names its folder.
TEST_F(FsTest, ANamedDesktopIsWritable) {
  home_dirs("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
  EXPECT_TRUE(write(home_ + "/Desktop/note.txt").ok());
}

TEST_F(FsTest, TakesBytesAsAListOrAsBase64) {
  ASSERT_TRUE(write(home_ + "/Downloads/b64.bin", "AAEC/w==").ok());
  // The length is given because the content begins with a zero byte; without it the expected
  // string would be empty.
  EXPECT_EQ(read_file(home_ + "/Downloads/b64.bin"), std::string("\x00\x01\x02\xff", 4));
  EXPECT_FALSE(write(home_ + "/Downloads/bad.bin", "not base64!").ok());
  EXPECT_FALSE(write(home_ + "/Downloads/bad.bin", json::array({1, 256})).ok());
}

// The scope counts when the file is opened: the write calls pass only the rid and no scope. Each
// answers the number of bytes it added, 5 and then 1, and the second piece continues where the
// first ended.
TEST_F(FsTest, OpenedFilesAreWrittenInPieces) {
  auto rid = value_of(
      call(plugin_, app_, "open",
           {{"path", home_ + "/Documents/pieces.txt"}, {"options", {{"write", true}, {"create", true}}}}, kScope));
  EXPECT_EQ(value_of(call(plugin_, app_, "write", {{"rid", rid}, {"data", kHello}})), 5);
  EXPECT_EQ(value_of(call(plugin_, app_, "write", {{"rid", rid}, {"data", "IQ=="}})), 1);
  EXPECT_TRUE(plugin_.close(rid.get<long>()));
  EXPECT_EQ(read_file(home_ + "/Documents/pieces.txt"), "hello!");
  EXPECT_FALSE(
      call(plugin_, app_, "open", {{"path", home_ + "/.config/x"}, {"options", {{"write", true}}}}, kScope).ok());
}

// The scope does not reach the outside folder, so only the dialog's answer makes the chosen file
// writable. The first successful write spends that allowance; the second sends other content so
// that a change would show.
TEST_F(FsTest, TheFileChosenInASaveDialogIsWritableOnceOnly) {
  ScriptedPresenter::Script script;
  framework::DialogPlugin dialog(std::make_unique<ScriptedPresenter>(script));
  ASSERT_TRUE(dialog.setup(app_, json::object()).ok());
  const std::string chosen = home_ + "/outside/export.docx";
  script.save_answers.push_back(chosen);

  auto answer = call(
      dialog, app_, "save",
      {{"options", {{"defaultPath", "export.docx"}, {"filters", {{{"name", "DOCX"}, {"extensions", {"docx"}}}}}}}});
  EXPECT_EQ(value_of(answer), chosen);
  ASSERT_EQ(script.save_requests.size(), 1u);
  EXPECT_EQ(script.save_requests[0].default_path, fs::canonical(home_ + "/Documents").string() + "/export.docx");
  ASSERT_EQ(script.save_requests[0].filters.size(), 1u);
  EXPECT_EQ(script.save_requests[0].filters[0].extensions, std::vector<std::string>{"docx"});

  EXPECT_FALSE(write(home_ + "/outside/other.docx").ok()) << "only the chosen file";
  EXPECT_TRUE(write(chosen).ok());
  EXPECT_EQ(read_file(chosen), "hello");
  EXPECT_FALSE(write(chosen, json::array({1})).ok()) << "a second write";
  EXPECT_EQ(read_file(chosen), "hello");
}

TEST_F(FsTest, SaveDialogsOpenWhereTheLastFileWentOrElseInDocuments) {
  ScriptedPresenter::Script script;
  framework::DialogPlugin dialog(std::make_unique<ScriptedPresenter>(script));
  ASSERT_TRUE(dialog.setup(app_, json::object()).ok());
  const std::string documents = fs::canonical(home_ + "/Documents").string();
  // Runs one save dialog and returns the path it was opened with, not the path chosen. Without an
  // answer the dialog counts as cancelled.
  const auto asked = [&](json options, std::optional<std::string> answer = std::nullopt) {
    script.save_answers.push_back(std::move(answer));
    value_of(call(dialog, app_, "save", {{"options", std::move(options)}}));
    return script.save_requests.back().default_path.value_or("");
  };
  EXPECT_EQ(asked({{"defaultPath", "notes.txt"}}), documents + "/notes.txt");
  EXPECT_EQ(asked(json::object()), documents + "/") << "no name: the folder alone";
  EXPECT_EQ(asked({{"defaultPath", "/srv/given.txt"}}), "/srv/given.txt") << "a whole path is kept";
  // An answer affects only later dialogs: this one still opens in Documents, the next one in the
  // outside folder.
  EXPECT_EQ(asked({{"defaultPath", "first.txt"}}, home_ + "/outside/first.txt"), documents + "/first.txt");
  EXPECT_EQ(asked({{"defaultPath", "second.txt"}}), home_ + "/outside/second.txt") << "where the last one went";
  EXPECT_EQ(asked({{"defaultPath", "third.txt"}}), home_ + "/outside/third.txt") << "a cancel changes nothing";
  fs::remove_all(home_ + "/outside");
  EXPECT_EQ(asked({{"defaultPath", "fourth.txt"}}), documents + "/fourth.txt") << "that folder is gone";
}

// The folder list changes while one dialog plugin stays in use, so the starting folder has to be
// looked up again for each dialog and not kept from setup.
TEST_F(FsTest, WithoutDocumentsSaveDialogsOpenInDownloadsThenTheHomeFolder) {
  ScriptedPresenter::Script script;
  framework::DialogPlugin dialog(std::make_unique<ScriptedPresenter>(script));
  ASSERT_TRUE(dialog.setup(app_, json::object()).ok());
  const std::pair<std::string, std::string> cases[] = {
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", fs::canonical(home_ + "/Downloads").string()},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", fs::canonical(home_ + "/Desktop").string()},
      {"", g_get_home_dir()},
  };
  // The script holds no answers, so each dialog is cancelled and no last folder carries over from
  // one case to the next.
  for (const auto& [user_dirs, folder] : cases) {
    home_dirs(user_dirs);
    value_of(call(dialog, app_, "save", {{"options", {{"defaultPath", "a.txt"}}}}));
    EXPECT_EQ(script.save_requests.back().default_path, folder + "/a.txt") << user_dirs;
  }
}

// The second name gives the file two hard links, so the first write is refused; with that name
// removed, the same allowance works. Only a write that succeeds spends it.
TEST_F(FsTest, AFailedWriteKeepsTheDialogsOneWrite) {
  ScriptedPresenter::Script script;
  framework::DialogPlugin dialog(std::make_unique<ScriptedPresenter>(script));
  ASSERT_TRUE(dialog.setup(app_, json::object()).ok());
  const std::string chosen = home_ + "/outside/export.docx";
  write_file(chosen, "old");
  fs::create_hard_link(chosen, home_ + "/outside/second-name.docx");
  script.save_answers.push_back(chosen);
  EXPECT_EQ(value_of(call(dialog, app_, "save", {{"options", json::object()}})), chosen);
  EXPECT_FALSE(write(chosen).ok());
  fs::remove(home_ + "/outside/second-name.docx");
  EXPECT_TRUE(write(chosen).ok()) << "the refused write did not spend the allowance";
  EXPECT_EQ(read_file(chosen), "hello");
  EXPECT_FALSE(write(chosen).ok());
}

// The first dialog allowed first.txt and no write used that up; cancelling a second dialog
// withdraws it. The page sees a cancel as null.
TEST_F(FsTest, ACancelledDialogLeavesNothingWritable) {
  ScriptedPresenter::Script script;
  framework::DialogPlugin dialog(std::make_unique<ScriptedPresenter>(script));
  ASSERT_TRUE(dialog.setup(app_, json::object()).ok());
  script.save_answers.push_back(home_ + "/outside/first.txt");
  script.save_answers.push_back(std::nullopt);
  value_of(call(dialog, app_, "save", {{"options", json::object()}}));
  EXPECT_EQ(value_of(call(dialog, app_, "save", {{"options", json::object()}})), nullptr);
  EXPECT_FALSE(write(home_ + "/outside/first.txt").ok());
}

// The command decides the buttons. The reply to "message" is null whatever the presenter returned,
// here the scripted true.
TEST_F(FsTest, MessageDialogsAnswerWhatThePersonChose) {
  ScriptedPresenter::Script script;
  framework::DialogPlugin dialog(std::make_unique<ScriptedPresenter>(script));
  script.message_answers = {true, false, true};
  EXPECT_EQ(value_of(call(dialog, app_, "ask", {{"message", "Delete?"}, {"kind", "warning"}})), true);
  EXPECT_EQ(value_of(call(dialog, app_, "confirm", {{"message", "Sure?"}, {"title", "Check"}})), false);
  EXPECT_EQ(value_of(call(dialog, app_, "message", {{"message", "Done"}})), nullptr);
  ASSERT_EQ(script.message_requests.size(), 3u);
  EXPECT_EQ(script.message_requests[0].buttons, framework::MessageButtons::YesNo);
  EXPECT_EQ(script.message_requests[0].kind, framework::MessageKind::Warning);
  EXPECT_EQ(script.message_requests[1].buttons, framework::MessageButtons::OkCancel);
  EXPECT_EQ(script.message_requests[1].title, "Check");
  EXPECT_EQ(script.message_requests[2].buttons, framework::MessageButtons::Ok);
  EXPECT_FALSE(call(dialog, app_, "ask", json::object()).ok());
}

}  // namespace
}  // namespace talvane::testing
