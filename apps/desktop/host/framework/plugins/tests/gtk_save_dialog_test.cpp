// GTK's real save dialog on a private Xvfb display, answered by xdotool typing keys.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

#include "framework/gtk/dialogs/gtk_dialog_presenter.h"
#include "private_home.h"

namespace talvane::testing {
namespace {

// Presses `key` in the window titled `title` as soon as it shows, from another process.
GPid press_in_window(const std::string& title, const std::string& key) {
  std::vector<std::string> argv = {"xdotool", "search", "--sync", "--name", title, "windowfocus", "--sync", "key", key};
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  GPid pid = 0;
  EXPECT_TRUE(g_spawn_async(nullptr, args.data(), nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                            nullptr, nullptr, &pid, nullptr));
  return pid;
}

void finish(GPid pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  g_spawn_close_pid(pid);
}

class GtkSaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = PrivateHome::get() / "chooser";
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under scripts/with-xvfb)";
  }
  std::string folder_;
  gtk::GtkDialogPresenter presenter_;
};

TEST_F(GtkSaveDialog, EnterSavesUnderTheSuggestedName) {
  framework::SaveDialogRequest request{folder_ + "/Lecture notes.txt", std::string("Export the notes"),
                                       {{"TXT", {"txt"}}}};
  GPid typist = press_in_window("Export the notes", "Return");
  auto chosen = presenter_.save(request);
  finish(typist);
  EXPECT_EQ(chosen, folder_ + "/Lecture notes.txt");
}

TEST_F(GtkSaveDialog, EscapeCancels) {
  framework::SaveDialogRequest request{std::string("report.docx"), std::string("Cancel this one"), {}};
  GPid typist = press_in_window("Cancel this one", "Escape");
  auto chosen = presenter_.save(request);
  finish(typist);
  EXPECT_FALSE(chosen.has_value());
}

// The visible windows of this program, as xdotool sees them.
std::vector<std::string> visible_windows() {
  std::string output;
  run_program({"xdotool", "search", "--onlyvisible", "--class", "services_gtk_dialog_tests"}, &output);
  std::vector<std::string> ids;
  std::stringstream in(output);
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

TEST_F(GtkSaveDialog, ReplacingAnExistingFileIsConfirmedFirst) {
  write_file(folder_ + "/exists.txt", "old");
  framework::SaveDialogRequest request{folder_ + "/exists.txt", std::string("Replace test"), {}};
  std::atomic<bool> returned{false};
  std::atomic<bool> confirmation_seen{false};
  std::thread typist([&] {
    std::string chooser;
    run_program({"xdotool", "search", "--sync", "--name", "Replace test"}, &chooser);
    chooser = chooser.substr(0, chooser.find('\n'));
    run_program({"xdotool", "windowfocus", "--sync", chooser, "key", "Return"});
    // The question comes in a window of its own; answer "Replace" there.
    while (!returned) {
      for (const auto& id : visible_windows()) {
        if (id == chooser) continue;
        confirmation_seen = true;
        run_program({"xdotool", "windowfocus", "--sync", id, "key", "alt+r"});
        return;
      }
      g_usleep(20000);
    }
  });
  auto chosen = presenter_.save(request);
  returned = true;
  typist.join();
  EXPECT_TRUE(confirmation_seen) << "the existing file was replaced without asking";
  EXPECT_EQ(chosen, folder_ + "/exists.txt");
}

}  // namespace
}  // namespace talvane::testing
