/*
 * Keeps JSON objects in memory, each opened by load under a number (rid) that later commands pass
 * back, and writes them to files in one data folder. setup chooses the folder and has to run
 * before load. Commands that alter values call changed, which marks the store dirty and restarts
 * its timer. The timer, the save command and the destructor all write through save, which clears
 * the mark only on success.
 */
#include "framework/plugins/store/store_plugin.h"

#include <glib.h>

#include <fstream>
#include <sstream>

#include "framework/core/app.h"
#include "framework/core/args.h"
#include "framework/core/callback_guard.h"
#include "framework/plugins/store/store_name.h"

namespace talvane::framework {

namespace {
constexpr unsigned kFileMode = 0600;
}

struct StorePlugin::Store {
  std::string name;
  std::string path;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // Empty when the store is not saved by timer.
  std::optional<unsigned> autosave_ms;
  // The GLib source id of the pending autosave, or 0 when none is waiting.
  unsigned timer = 0;
  // True while memory holds changes that have not been written to the file.
  bool dirty = false;
};

// Carries the rid and not a Store pointer, so the tick looks the store up again when it fires.
struct AutosaveTick {
  StorePlugin* plugin;
  long rid;
};

StorePlugin::StorePlugin() = default;
StorePlugin::StorePlugin(Options options) : options_(std::move(options)) {}

StorePlugin::~StorePlugin() {
  for (auto& [rid, store] : stores_) {
    // A pending tick points at this plugin, so it must not outlive it.
    if (store->timer) g_source_remove(store->timer);
    store->timer = 0;
  }
  // Changes still waiting for a timer are written now, as are those of stores with autosave off.
  save_all();
}

Status StorePlugin::setup(App& app, const nlohmann::json&) {
  if (options_.data_folder) {
    folder_ = *options_.data_folder;
  } else {
    char* path = g_build_filename(g_get_user_data_dir(), app.context().config.identifier.c_str(), nullptr);
    folder_ = path;
    g_free(path);
  }
  return ok();
}

namespace {

// The outer Result reports bad input; the inner optional is empty when autosave is off. Absent,
// null or true gives the default delay, false gives none, 250.9 gives 250, and -1 is refused.
Result<std::optional<unsigned>> autosave_option(const Invocation& call) {
  if (!call.args.contains("options") || call.args["options"].is_null())
    return std::optional<unsigned>(StorePlugin::kDefaultAutoSaveMs);
  const auto& options = call.args["options"];
  if (!options.is_object()) return error(invalid_args(call, "options", "invalid type: expected an object"));
  if (!options.contains("autoSave") || options["autoSave"].is_null())
    return std::optional<unsigned>(StorePlugin::kDefaultAutoSaveMs);
  const auto& value = options["autoSave"];
  if (value.is_boolean())
    return value.get<bool>() ? std::optional<unsigned>(StorePlugin::kDefaultAutoSaveMs) : std::nullopt;
  // The bounds come before the cast, since converting a double outside the range of unsigned is
  // undefined.
  if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 86400000)
    return std::optional<unsigned>(static_cast<unsigned>(value.get<double>()));
  return error(invalid_args(call, "options", "autoSave must be a boolean or a number of milliseconds"));
}

Result<nlohmann::ordered_json> read_store_file(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nlohmann::ordered_json::object();  // not written yet
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value. An existing but empty
  // file is bad JSON too, so it is an error and not an empty store.
  auto parsed = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    return error("Failed to read store " + name + ": the file is not a JSON object");
  return parsed;
}

}  // namespace

Result<long> StorePlugin::load(const Invocation& call) {
  auto name = string_arg(call, "path");
  if (!name) return Error{name.error()};
  if (auto valid = check_store_name(*name); !valid) return Error{valid.error()};
  if (folder_.empty()) return error("The store has no data folder yet");
  // Loading an open store again returns the same rid; its values and delay stay, and the new
  // call's options are not even checked.
  for (auto& [rid, store] : stores_)
    if (store->name == *name) return rid;
  auto autosave = autosave_option(call);
  if (!autosave) return Error{autosave.error()};
  if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0) return error("Failed to create the data folder " + folder_);
  auto store = std::make_unique<Store>();
  store->name = *name;
  store->path = folder_ + "/" + *name;
  store->autosave_ms = *autosave;
  // Read before a rid is given out, so a failed load leaves no half-open store behind.
  auto values = read_store_file(store->path, store->name);
  if (!values) return Error{values.error()};
  store->values = std::move(*values);
  long rid = next_rid_++;
  stores_.emplace(rid, std::move(store));
  return rid;
}

Result<StorePlugin::Store*> StorePlugin::find(const Invocation& call) {
  auto rid = required_arg(call, "rid");
  if (!rid) return Error{rid.error()};
  if (!rid->is_number_integer()) return error(invalid_args(call, "rid", "invalid type: expected an integer"));
  auto it = stores_.find(rid->get<long>());
  if (it == stores_.end()) return error("No store is open with the resource id " + rid->dump());
  // stores_ keeps ownership; the caller only borrows the pointer.
  return it->second.get();
}

Status StorePlugin::save(Store& store) {
  // Invalid UTF-8 in a string is written as the replacement character; the default handler would
  // throw.
  auto text = store.values.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  auto written = write_file_atomically(store.path, text, kFileMode, options_.write_hooks);
  if (!written) return error("Failed to save store " + store.name + ": " + written.error());
  // After a failed write the store stays dirty, so a later save_all tries again.
  store.dirty = false;
  return ok();
}

void StorePlugin::save_all() {
  for (auto& [rid, store] : stores_)
    if (store->dirty) (void)save(*store);
}

int StorePlugin::on_autosave(void* data) {
  auto* tick = static_cast<AutosaveTick*>(data);
  guarded("store autosave", [&] {
    auto it = tick->plugin->stores_.find(tick->rid);
    if (it == tick->plugin->stores_.end()) return;
    // The source ends when this callback returns. Were the old id kept, changed would try to
    // remove a source that no longer exists.
    it->second->timer = 0;
    // An explicit save or a reload does not stop the timer; the tick then finds nothing dirty and
    // writes nothing.
    if (it->second->dirty) (void)tick->plugin->save(*it->second);
  });
  return G_SOURCE_REMOVE;
}

// Saving waits until changes have been quiet for the store's delay.
void StorePlugin::changed(long rid, Store& store) {
  store.dirty = true;
  if (!store.autosave_ms) return;
  // With a delay of 100 ms and changes at 0, 60 and 120 ms, there is one write, at about 220 ms.
  if (store.timer) g_source_remove(store.timer);
  // GLib runs the last argument whether the timer fires or is removed, so the tick is freed either
  // way.
  store.timer =
      g_timeout_add_full(G_PRIORITY_DEFAULT, *store.autosave_ms, &StorePlugin::on_autosave, new AutosaveTick{this, rid},
                         [](gpointer p) { delete static_cast<AutosaveTick*>(p); });
}

std::optional<Reply> StorePlugin::invoke(App&, const Invocation& call, const std::string& command) {
  using json = nlohmann::ordered_json;
  if (command == "load") {
    auto rid = load(call);
    if (!rid) return Reply(Error{rid.error()});
    return Reply(json(*rid));
  }
  if (command == "get_store") {
    auto name = string_arg(call, "path");
    if (!name) return Reply(Error{name.error()});
    for (auto& [rid, store] : stores_)
      if (store->name == *name) return Reply(json(rid));
    return Reply(json(nullptr));
  }
  static const char* const kStoreCommands[] = {"get",  "set",    "has",     "delete", "clear",  "reset",
                                               "keys", "values", "entries", "length", "reload", "save"};
  bool known = false;
  for (const char* c : kStoreCommands) known = known || command == c;
  // Decided before the rid is looked up, so an unknown command is passed on and not reported as a
  // bad rid.
  if (!known) return std::nullopt;

  auto found = find(call);
  if (!found) return Reply(Error{found.error()});
  Store& store = **found;
  // find has already checked that this is an integer naming an open store.
  long rid = call.args["rid"].get<long>();

  if (command == "keys" || command == "values" || command == "entries") {
    json list = json::array();
    for (auto& [key, value] : store.values.items()) {
      if (command == "keys")
        list.push_back(key);
      else if (command == "values")
        list.push_back(value);
      else
        list.push_back(json::array({key, value}));
    }
    return Reply(std::move(list));
  }
  if (command == "length") return Reply(json(store.values.size()));
  if (command == "clear" || command == "reset") {
    store.values = json::object();
    changed(rid, store);
    return Reply(json(nullptr));
  }
  if (command == "reload") {
    auto values = read_store_file(store.path, store.name);
    if (!values) return Reply(Error{values.error()});
    // Unsaved changes are dropped; if the file does not exist, the store becomes empty. A file
    // that cannot be parsed leaves memory as it was.
    store.values = std::move(*values);
    store.dirty = false;
    return Reply(json(nullptr));
  }
  if (command == "save") {
    if (auto saved = save(store); !saved) return Reply(Error{saved.error()});
    return Reply(json(nullptr));
  }

  // Only get, has, delete and set come this far, and all four need a key.
  auto key = string_arg(call, "key");
  if (!key) return Reply(Error{key.error()});
  bool exists = store.values.contains(*key);
  // The pair tells a stored null, [null, true], from a missing key, [null, false].
  if (command == "get") return Reply(json::array({exists ? store.values[*key] : json(nullptr), exists}));
  if (command == "has") return Reply(json(exists));
  if (command == "delete") {
    // Deleting a missing key changes nothing, so it starts no autosave.
    if (exists) {
      store.values.erase(*key);
      changed(rid, store);
    }
    return Reply(json(exists));
  }
  // set
  auto value = required_arg(call, "value");
  if (!value) return Reply(Error{value.error()});
  store.values[*key] = json::parse(value->dump());
  // Setting an equal value counts as a change too and restarts the delay.
  changed(rid, store);
  return Reply(json(nullptr));
}

}  // namespace talvane::framework
