/*
 * Turns page commands into calls on the presenter and the person's choice into a JSON reply. A
 * save checks its options, works out where the dialog starts, shows it, and records the resolved
 * pick in the app-wide ChosenSavePath, which FsPlugin looks at before its own scopes. The three
 * message commands share one method and differ only in their buttons. The folder of each pick is
 * kept in last_folder_ for the next save.
 */
#include "framework/plugins/dialog/dialog_plugin.h"

#include <glib.h>

#include "framework/core/app.h"
#include "framework/core/args.h"
#include "framework/plugins/dialog/chosen_save_path.h"
#include "framework/plugins/fs/resolved_path.h"
#include "framework/plugins/fs/user_folders.h"

namespace talvane::framework {
namespace {

// A missing key and a value of the wrong type both read as nothing, so a numeric title is ignored
// rather than refused.
std::optional<std::string> optional_text(const nlohmann::json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return std::nullopt;
  return object[key].get<std::string>();
}

// Absent or null filters give an empty list, but one malformed entry refuses the whole call.
Result<std::vector<FileFilter>> filters_of(const Invocation& call, const nlohmann::json& options) {
  std::vector<FileFilter> filters;
  if (!options.contains("filters") || options["filters"].is_null()) return filters;
  const auto& list = options["filters"];
  if (!list.is_array()) return error(invalid_args(call, "options", "filters must be a list"));
  for (const auto& item : list) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("extensions") ||
        !item["extensions"].is_array())
      return error(invalid_args(call, "options", "each filter needs a name and a list of extensions"));
    FileFilter filter{item["name"].get<std::string>(), {}};
    for (const auto& ext : item["extensions"]) {
      if (!ext.is_string()) return error(invalid_args(call, "options", "extensions must be texts"));
      filter.extensions.push_back(ext.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

// Any other kind, or none, reads as Info.
MessageKind kind_of(const nlohmann::json& args) {
  auto kind = optional_text(args, "kind");
  if (kind == "warning") return MessageKind::Warning;
  if (kind == "error") return MessageKind::Error;
  return MessageKind::Info;
}

bool is_absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string base_name(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string DialogPlugin::start_folder() const {
  // Checked again at each use, because the folder may have been removed since the last pick.
  if (last_folder_ && real_folder(*last_folder_)) return *last_folder_;
  for (const char* folder : {"$DOCUMENT", "$DOWNLOAD", "$DESKTOP"})
    if (auto found = user_folder(folder)) return *found;
  return g_get_home_dir();
}

std::string DialogPlugin::with_start_folder(const std::optional<std::string>& default_path) const {
  // An absolute path is used as it stands, without checking that its folder exists.
  if (default_path && is_absolute(*default_path)) return *default_path;
  // A bare name would open the dialog wherever the program was started from.
  std::string name = default_path ? base_name(*default_path) : "";
  // With "/home/u/x" as the start folder, "docs/a.txt" becomes "/home/u/x/a.txt", and no default
  // path gives "/home/u/x/" with an empty name.
  return start_folder() + "/" + name;
}

DialogPlugin::DialogPlugin(std::unique_ptr<DialogPresenter> presenter) : presenter_(std::move(presenter)) {}

Status DialogPlugin::setup(App& app, const nlohmann::json&) {
  // Kept in the app's state so that FsPlugin can reach it; a record that is already there is left
  // alone.
  if (!app.state().get<ChosenSavePath>()) app.state().emplace<ChosenSavePath>();
  return ok();
}

std::optional<Reply> DialogPlugin::invoke(App& app, const Invocation& call, const std::string& command) {
  if (command == "save") return save(app, call);
  if (command == "message") return message(call, MessageButtons::Ok);
  if (command == "ask") return message(call, MessageButtons::YesNo);
  if (command == "confirm") return message(call, MessageButtons::OkCancel);
  return std::nullopt;
}

Reply DialogPlugin::save(App& app, const Invocation& call) {
  nlohmann::json options = call.args.contains("options") ? call.args["options"] : nlohmann::json::object();
  if (options.is_null()) options = nlohmann::json::object();
  if (!options.is_object()) return error(invalid_args(call, "options", "invalid type: expected an object"));
  auto filters = filters_of(call, options);
  if (!filters) return Error{filters.error()};
  SaveDialogRequest request{with_start_folder(optional_text(options, "defaultPath")), optional_text(options, "title"),
                            std::move(*filters)};

  auto* chosen_record = app.state().get<ChosenSavePath>();
  if (!chosen_record) chosen_record = &app.state().emplace<ChosenSavePath>();
  // Dropped before the dialog opens, so that after a cancel an earlier pick can no longer be
  // written.
  chosen_record->forget();
  auto chosen = presenter_->save(request);
  if (!chosen) return nlohmann::ordered_json(nullptr);
  // Remember where the file will really be, so the write that follows is matched exactly.
  if (auto resolved = resolve_for_writing(*chosen)) chosen_record->remember(resolved->path());
  auto slash = chosen->rfind('/');
  // "/home/u/a.txt" gives "/home/u"; for "/a.txt" the slash is at 0 and the cut would be empty, so
  // "/" is stored.
  if (slash != std::string::npos) last_folder_ = slash == 0 ? "/" : chosen->substr(0, slash);
  // The page gets the path as picked, not the resolved one; FsPlugin resolves it again before
  // comparing.
  return nlohmann::ordered_json(*chosen);
}

Reply DialogPlugin::message(const Invocation& call, MessageButtons buttons) {
  auto text = string_arg(call, "message");
  if (!text) return Error{text.error()};
  MessageRequest request{*text, optional_text(call.args, "title"), kind_of(call.args), buttons};
  bool answer = presenter_->message(request);
  // A single OK button leaves nothing to answer, so the reply is null; ask and confirm reply with
  // true or false.
  if (buttons == MessageButtons::Ok) return nlohmann::ordered_json(nullptr);
  return nlohmann::ordered_json(answer);
}

}  // namespace talvane::framework
