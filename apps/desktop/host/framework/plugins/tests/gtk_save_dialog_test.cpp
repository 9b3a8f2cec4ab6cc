// GTK's real save dialog on a private Xvfb display, answered by xdotool typing keys.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "framework/gtk/dialogs/gtk_dialog_presenter.h"
#include "press_when_shown.h"
#include "private_home.h"

namespace talvane::testing {
namespace {

// Presses a key in a dialog from another thread while the test's thread runs the dialog.
class Typist {
 public:
  // The thread starts here and reads done_ at once, so done_ has to be declared before thread_ to
  // be initialised first.
  Typist(std::string title, std::string key)
      : thread_([this, title = std::move(title), key = std::move(key)] {
          press_when_shown(title, {"key", key}, done_);
        }) {}
  // Setting the flag first ends the wait for a dialog that never appeared; without it the join
  // could block forever.
  ~Typist() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

class GtkSaveDialog : public ::testing::Test {
 protected:
  // The private home comes before gtk_init_check so that HOME and the XDG folders are already
  // changed when GTK and GLib first read them.
  void SetUp() override {
    folder_ = PrivateHome::get() / "chooser";
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under scripts/with-xvfb)";
  }
  std::string folder_;
  gtk::GtkDialogPresenter presenter_;
};

TEST_F(GtkSaveDialog, EnterSavesUnderTheSuggestedName) {
  framework::SaveDialogRequest request{
      folder_ + "/Lecture notes.txt", std::string("Export the notes"), {{"TXT", {"txt"}}}};
  std::optional<std::string> chosen;
  {
    // save() blocks this thread until the dialog closes, so the key has to come from another one.
    // The inner block joins that thread before the result is checked.
    Typist typist("Export the notes", "Return");
    chosen = presenter_.save(request);
  }
  EXPECT_EQ(chosen, folder_ + "/Lecture notes.txt");
}

TEST_F(GtkSaveDialog, EscapeCancels) {
  framework::SaveDialogRequest request{std::string("report.docx"), std::string("Cancel this one"), {}};
  std::optional<std::string> chosen;
  {
    Typist typist("Cancel this one", "Escape");
    chosen = presenter_.save(request);
  }
  EXPECT_FALSE(chosen.has_value());
}

// The visible windows of this program, as xdotool sees them.
std::vector<std::string> visible_windows() {
  std::string output;
  // The exit status is not needed: when the search finds nothing, the output holds no ids and the
  // list comes back empty.
  run_program({"xdotool", "search", "--onlyvisible", "--class", "services_gtk_dialog_tests"}, &output);
  std::vector<std::string> ids;
  std::stringstream in(output);
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

// save() runs on the test's thread while the typist first accepts the existing name and then looks
// for a second window to confirm in. The two flags are atomic because both threads use them.
TEST_F(GtkSaveDialog, ReplacingAnExistingFileIsConfirmedFirst) {
  write_file(folder_ + "/exists.txt", "old");
  framework::SaveDialogRequest request{folder_ + "/exists.txt", std::string("Replace test"), {}};
  std::atomic<bool> returned{false};
  std::atomic<bool> confirmation_seen{false};
  std::thread typist([&] {
    const std::string chooser = press_when_shown("Replace test", {"key", "Return"}, returned);
    // The question comes in a window of its own; answer "Replace" there.
    while (!returned) {
      for (const auto& id : visible_windows()) {
        if (id == chooser) continue;
        confirmation_seen = true;
        // A window that cannot take the focus yet makes the command fail; the loop then tries
        // again after 20 ms.
        if (run_program({"xdotool", "windowfocus", "--sync", id, "key", "alt+r"})) return;
      }
      g_usleep(20000);
    }
  });
  auto chosen = presenter_.save(request);
  // Ends the typist's loop when save() returned without a question, so that the join finishes and
  // the check below can report it.
  returned = true;
  typist.join();
  EXPECT_TRUE(confirmation_seen) << "the existing file was replaced without asking";
  EXPECT_EQ(chosen, folder_ + "/exists.txt");
}

}  // namespace
}  // namespace talvane::testing
