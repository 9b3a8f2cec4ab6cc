// Arbitrary text through everything a page's call meets in the host: the envelope, the
// router with the real grants, the framework's event commands, the dialog plugin's
// argument reading, the host's dispatcher and pop-out relay, the window settings and
// file data readers, and the message of a second start. Nothing may throw or crash.
//
// The first byte picks the calling window and whether it shows one of the app's pages;
// the rest is the message text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "context/permissions/permission_manifest.h"
#include "framework/core/app.h"
#include "framework/core/builder.h"
#include "framework/core/config.h"
#include "framework/core/envelope.h"
#include "framework/core/event_plugin.h"
#include "framework/core/json_text.h"
#include "framework/core/router.h"
#include "framework/plugins/dialog/dialog_plugin.h"
#include "framework/plugins/fs/byte_data.h"
#include "framework/plugins/second_start.h"
#include "lib/commands.h"

namespace {

using namespace talvane;

// Takes every event as the real app would, writes it as text, keeps nothing.
class QuietApp final : public framework::App {
 public:
  // The identifier is the only setting filled in; the rest of the context keeps its defaults.
  QuietApp() { context_.config.identifier = "com.talvane.desktop"; }
  // Clears the managed state while this object is still whole: once the base destructor runs,
  // virtual calls no longer reach the overrides below.
  ~QuietApp() override { state().clear(); }
  const framework::Context& context() const override { return context_; }
  framework::Window* get_webview_window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {"main"}; }
  // The payload is still turned into text, so an event built from odd input exercises the
  // serializer even though nobody receives it.
  Status emit_to(const std::string&, const std::string&, nlohmann::json payload) override {
    (void)framework::json_text(payload);
    return ok();
  }
  void emit_all(const std::string&, nlohmann::json payload) override { (void)framework::json_text(payload); }
  void exit(int) override {}
  const std::vector<std::string>& args() const override { return args_; }

 private:
  framework::Context context_;
  std::vector<std::string> args_{"talvane"};
};

// Answers at once, with no path and a false, so no input can leave the run waiting on a person.
class NoDialogs final : public framework::DialogPresenter {
 public:
  std::optional<std::string> save(const framework::SaveDialogRequest&) override { return std::nullopt; }
  bool message(const framework::MessageRequest&) override { return false; }
};

// Listing and the two stops succeed while the other calls fail, so the dispatcher's success and
// error replies both get exercised without any device.
class NoCapture final : public CaptureService {
 public:
  Result<nlohmann::ordered_json> list_capture_sources() override { return nlohmann::ordered_json::array(); }
  Status start_system_audio(framework::App&) override { return error("Lock failed"); }
  Result<nlohmann::json> start_screen_source(const std::string&, unsigned) override { return error("No such screen"); }
  Status stop_screen_source() override { return ok(); }
  Status stop_system_audio(framework::App&) override { return ok(); }
  Result<nlohmann::json> start_microphone(const std::string&, const std::string&) override {
    return error("no microphone is called that");
  }
  Result<nlohmann::json> take_microphone_packets(const std::string&) override {
    return error("the microphone is not recording");
  }
  Status pause_microphone(const std::string&, bool) override { return error("the microphone is not recording"); }
  Result<nlohmann::json> stop_microphone(const std::string&) override {
    return error("the microphone is not recording");
  }
};

// Wires the pieces together as one object. The plugin list points at its own members and both
// lambdas capture this, so a Host must stay where it was built and must not be copied or moved.
struct Host {
  QuietApp app;
  NoCapture capture;
  framework::EventPlugin events;
  framework::DialogPlugin dialogs{std::make_unique<NoDialogs>()};
  std::vector<framework::Plugin*> plugins{&events, &dialogs};
  framework::PermissionAuthority authority = make_permission_authority();
  framework::InvokeHandler dispatcher = [this](framework::App& a, const framework::Invocation& call) {
    return dispatch_command(a, call, capture);
  };
  // Asks the real permission authority, so refusals and scopes come from the actual grants and not
  // from a stub.
  framework::AccessChecker access = [this](std::string_view key, std::string_view label, bool own_pages) {
    auto origin = own_pages ? framework::PageOrigin::own_pages() : framework::PageOrigin::remote("");
    auto decision = authority.check(key, label, label, origin);
    // Braced values are evaluated left to right: the verdict and the refusal are read before the
    // two scopes are moved out of the decision.
    return framework::AccessCheck{decision.allowed(), decision.refusal, std::move(decision.scope_allow),
                                  std::move(decision.scope_deny)};
  };
  // Members are initialised before this body runs, so the dialog plugin gets its setup, with an
  // empty settings object, before any call can reach it.
  Host() { (void)dialogs.setup(app, nlohmann::json::object()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and reused for all later ones, which saves the setup cost. Whatever
  // the plugins or the app state keep therefore carries over from one input to the next.
  static Host host;
  // The first byte is read below, and size - 1 would wrap around to a huge length for an empty
  // input.
  if (size == 0) return 0;
  static constexpr const char* kLabels[] = {"main", "panel-s1-notes", "panel-", "panel", "Panel-1", "settings"};
  // A first byte of 0x07 gives 7 % 6 = 1, so "panel-s1-notes" on the app's own pages. 0x81 is 129,
  // and 129 % 6 = 3 gives "panel", with the top bit marking a page that is not the app's own.
  const char* label = kLabels[data[0] % std::size(kLabels)];
  const bool own_pages = (data[0] & 0x80) == 0;
  // Only a view into the fuzzer's buffer, valid until this function returns. A one-byte input
  // leaves it empty.
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  (void)framework::parse_second_start(text);

  // Text that is no valid envelope stops here, having met only the second-start reader and the
  // envelope parser.
  auto envelope = framework::parse_envelope(text);
  if (!envelope) return 0;
  // These readers run whatever the command is and before any access check, so they are reached
  // even by calls the router would refuse.
  for (const char* key : {"options", "settings"})
    if (auto it = envelope->args.find(key); it != envelope->args.end()) (void)framework::window_config_from_json(*it);
  if (auto it = envelope->args.find("data"); it != envelope->args.end()) (void)framework::bytes_from_json(*it);

  framework::Invocation call{envelope->command, envelope->args, label};
  // The completion captures nothing, so it holds no reference to this input should a reply arrive
  // after the return.
  framework::route_call(host.app, host.plugins, host.dispatcher, host.access, std::move(call), own_pages,
                        [](framework::Reply reply) {
                          // An error reply carries no value to dereference, so only successful
                          // ones are serialized.
                          if (reply.ok()) (void)framework::json_text(*reply);
                        });
  return 0;
}
