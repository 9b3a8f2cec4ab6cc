/*
 * Starts the desktop host and turns failures into an exit code. app_entry calls run, which
 * registers the plugins and the command handler, builds the context on a separate thread, adds the
 * page script with the server addresses and hands it all to the builder. Errors reach app_entry as
 * exceptions, except those from building the context, which are printed on their own thread and
 * reach the waiting caller as an empty result.
 */
#include "lib/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "context/app_context.h"
#include "context/assets/embedded_assets_table.h"
#include "framework/core/builder.h"
#include "framework/core/test_hooks.h"
#include "framework/gtk/dialogs/gtk_dialog_presenter.h"
#include "framework/plugins/deep_link.h"
#include "framework/plugins/dialog/dialog_plugin.h"
#include "framework/plugins/fs/fs_plugin.h"
#include "framework/plugins/opener/opener_plugin.h"
#include "framework/plugins/process/process_plugin.h"
#include "framework/plugins/secrets/secrets_plugin.h"
#include "framework/plugins/single_instance.h"
#include "framework/plugins/store/store_plugin.h"
#include "framework/plugins/updater/updater_plugin.h"
#include "lib/commands.h"
#include "lib/fatal.h"
#include "lib/native_capture.h"
#include "lib/recorded_url_launcher.h"
#include "lib/server_addresses.h"
#include "screen_capture/screen_capture.h"

namespace talvane {
namespace {

constexpr size_t kContextThreadStack = 8 * 1024 * 1024;

// Shared by two threads without a lock: assets is filled before pthread_create and result is read
// after pthread_join, so the threads never use it at the same time.
struct ContextThread {
  std::optional<EmbeddedAssets> assets;
  std::optional<AppContext> result;
};

// An exception that leaves a thread function ends the process through std::terminate, so
// FatalError and std::exception are caught and printed here. result then stays empty, which is how
// build_context_on_thread learns of the failure.
void* context_thread_body(void* data) {
  auto* job = static_cast<ContextThread*>(data);
  try {
    job->result = context_thread_main(std::move(*job->assets));
  } catch (const FatalError& e) {
    report_fatal("context", e.what(), e.where());
  } catch (const std::exception& e) {
    // A plain std::exception does not say where it was thrown, so the place printed is this catch.
    report_fatal("context", e.what(), std::source_location::current());
  }
  return nullptr;
}

// The context is built on a thread of its own with a large stack; we wait for it at once.
AppContext build_context_on_thread(EmbeddedAssets assets) {
  ContextThread job;
  job.assets.emplace(std::move(assets));
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextThreadStack);
  pthread_t thread;
  // job is a local of this frame; the join below keeps the frame alive until the thread has
  // finished with it.
  int rc = pthread_create(&thread, &attr, context_thread_body, &job);
  pthread_attr_destroy(&attr);
  // pthread_create returns its error number instead of setting errno, hence strerror(rc).
  if (rc != 0) throw FatalError(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  if (!job.result) {
    std::fputs("failed to create the generated application context\n", stderr);
    std::fflush(stderr);
    // Leaves without running destructors or exit handlers, so stderr is flushed by hand first. The
    // thread has already printed the cause.
    std::_Exit(kExitFatal);
  }
  return std::move(*job.result);
}

// The system's handler, or in the host's own tests a record of what would have opened.
std::unique_ptr<framework::UrlLauncher> url_launcher() {
  if (test_hooks::record_launches()) return std::make_unique<RecordedUrlLauncher>();
  return std::make_unique<framework::GioUrlLauncher>();
}

}  // namespace

void report_fatal(const char* thread_name, const std::string& message, const std::source_location& where) {
  std::fprintf(stderr, "thread '%s' failed at %s:%u:\n%s\n", thread_name, where.file_name(),
               static_cast<unsigned>(where.line()), message.c_str());
  std::fflush(stderr);
}

Status setup_main_window(framework::App& app) {
  // A missing window or a refused change is ignored, and start-up goes on with the native frame.
  if (auto* main = app.get_webview_window("main")) (void)main->set_decorations(false);
  return ok();
}

// The later start's arguments and folder are not used here; the running window is just brought
// into focus.
void on_second_instance(framework::App& app, const std::vector<std::string>&, const std::string&) {
  if (auto* main = app.get_webview_window("main")) (void)main->set_focus();
}

int run(std::vector<std::string> args) {
  framework::Builder builder;
  auto screen = std::make_shared<screen_capture::ScreenSource>();
  auto deep_link = std::make_unique<framework::DeepLinkPlugin>();
  // Taken before the move below empties the unique_ptr, because the single-instance plugin is
  // given the deep-link plugin too.
  auto* deep_link_ref = deep_link.get();
  builder.plugin(std::make_unique<framework::SingleInstancePlugin>(on_second_instance, deep_link_ref))
      .plugin(std::move(deep_link))
      .plugin(std::make_unique<framework::OpenerPlugin>(url_launcher()))
      .plugin(std::make_unique<framework::StorePlugin>())
      .plugin(std::make_unique<framework::UpdaterPlugin>())
      .plugin(std::make_unique<framework::ProcessPlugin>())
      .plugin(std::make_unique<framework::DialogPlugin>(std::make_unique<gtk::GtkDialogPresenter>()))
      .plugin(std::make_unique<framework::FsPlugin>())
      .plugin(std::make_unique<framework::SecretsPlugin>())
      .manage<screen_capture::SystemAudioState>()
      .invoke_handler(
          [capture = std::make_shared<NativeCapture>(screen)](framework::App& app, const framework::Invocation& call) {
            // The lambda shares ownership of the NativeCapture, so a recording's state lasts from
            // one command to the next.
            return dispatch_command(app, call, *capture);
          })
      .setup(setup_main_window);

  AppContext context = build_context_on_thread(embedded_assets());
  // Has to come before setup() so that the replacement assets are the ones prepared.
  if (auto folder = test_hooks::frontend_from_folder()) context.assets = std::move(folder);
  // The first page's files are decompressed while GTK and the web view start.
  context.assets->setup();
  context.app_page_script =
      server_addresses_script(server_addresses_from([](const char* name) { return std::getenv(name); }));
  auto result = builder.run(std::move(context), std::move(args));
  if (!result) throw FatalError("error while running the Talvane application: " + result.error());
  return *result;
}

int app_entry(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  try {
    return run(std::move(args));
  } catch (const FatalError& e) {
    report_fatal("main", e.what(), e.where());
  } catch (const std::exception& e) {
    report_fatal("main", e.what(), std::source_location::current());
  }
  // Reached after a catch; otherwise the code from run has already been returned.
  return kExitFatal;
}

}  // namespace talvane
