/*
 * Answers get, set, replace and delete from the run's memory first and, where the system's store
 * is concerned, starts a libsecret call whose callback answers later. The data of such a call is a
 * heap object that hand_over releases to libsecret and that looked_up, stored or cleared owns
 * again through take_back. Look-ups and the answer of set hold the run weakly, since they can
 * finish after the plugin is gone. They also carry the version noted at their start, which decides
 * whether a late result may still change the run.
 */
#include "framework/plugins/secrets/secrets_plugin.h"

#include <libsecret/secret.h>

#include <cstdint>
#include <functional>

#include "framework/core/args.h"
#include "framework/core/callback_guard.h"

namespace talvane::framework {
namespace {

using Json = nlohmann::ordered_json;

const SecretSchema* schema() {
  // Look-up, store and removal share this schema, so all three match on the same name attribute.
  // The null entry ends the attribute list.
  static const SecretSchema value = {
      SecretsPlugin::kSchemaName,
      SECRET_SCHEMA_NONE,
      {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &value;
}

struct ErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct PasswordFree {
  void operator()(gchar* p) const { secret_password_free(p); }  // wipes the memory first
};
using PasswordPtr = std::unique_ptr<gchar, PasswordFree>;

// A call waiting on the store: how to answer once the store has done its part.
struct Pending {
  Completion done;
  std::function<Reply(bool store_succeeded)> answer;
};

// A look-up also keeps what it found for the run, unless the run changed meanwhile.
struct Lookup {
  Completion done;
  std::weak_ptr<RunSecrets> run;
  std::string name;
  std::uint64_t version = 0;
};

// The call's data travels through libsecret as the callback's data and is owned again as
// soon as the callback runs. libsecret copies every argument before it returns.
template <class T>
gpointer hand_over(T data) {
  // The callback must take the pointer back exactly once: never, and it leaks; twice, and it is
  // freed twice.
  return std::make_unique<T>(std::move(data)).release();
}
template <class T>
std::unique_ptr<T> take_back(gpointer data) {
  return std::unique_ptr<T>(static_cast<T*>(data));
}

// Each answer runs guarded: should it fail, the completion is dropped, which refuses the call.
void looked_up(GObject*, GAsyncResult* result, gpointer data) {
  // Owned before the guard starts, so the data is freed even when answering fails.
  auto lookup = take_back<Lookup>(data);
  guarded("secret look-up", [&] {
    GError* raw = nullptr;
    // A null value means either nothing found or a failure; only the error tells them apart.
    PasswordPtr value(secret_password_lookup_finish(result, &raw));
    ErrorPtr failure(raw);
    auto run = lookup->run.lock();
    // Set while the store was looking: that value is the newest.
    if (const auto* kept = run ? run->find(lookup->name) : nullptr) return lookup->done(Json(kept->value));
    // Checked after the run's own value, which answers the call even when the store failed.
    if (failure) return lookup->done(error(SecretsPlugin::kUnavailable));
    if (!value) return lookup->done(Json(nullptr));
    std::string text(value.get());
    // Say the look-up began at version 4 and the name was then set (5) and deleted (6): the old
    // value found in the store is not put back into the run. A change to another name blocks the
    // keeping as well; the caller still gets the text, and a later get asks the store again.
    if (run && run->version() == lookup->version) run->keep(lookup->name, text, true);
    lookup->done(Json(std::move(text)));
  });
}

void stored(GObject*, GAsyncResult* result, gpointer data) {
  auto pending = take_back<Pending>(data);
  guarded("secret store", [&] {
    GError* raw = nullptr;
    bool ok = secret_password_store_finish(result, &raw);
    ErrorPtr failure(raw);
    pending->done(pending->answer(ok && !failure));
  });
}

void cleared(GObject*, GAsyncResult* result, gpointer data) {
  auto pending = take_back<Pending>(data);
  guarded("secret removal", [&] {
    GError* raw = nullptr;
    (void)secret_password_clear_finish(result, &raw);  // false without an error: nothing was stored
    ErrorPtr failure(raw);
    pending->done(pending->answer(!failure));
  });
}

void store(GCancellable* cancel, const std::string& name, const std::string& value, Pending pending) {
  std::string label = "Talvane: " + name;
  // A store under a name already present updates that item, as the attributes match. The trailing
  // null ends the attribute pairs.
  secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), cancel, &stored,
                        hand_over(std::move(pending)), "name", name.c_str(), nullptr);
}

void clear(GCancellable* cancel, const std::string& name, Pending pending) {
  secret_password_clear(schema(), cancel, &cleared, hand_over(std::move(pending)), "name", name.c_str(), nullptr);
}

Result<bool> lasting_arg(const Invocation& call) {
  // Leaving the argument out means lasting; an explicit null is not a boolean and is refused.
  if (!call.args.contains("lasting")) return true;
  const auto& value = call.args.at("lasting");
  if (!value.is_boolean()) return error(invalid_args(call, "lasting", "invalid type: expected a boolean"));
  return value.get<bool>();
}

}  // namespace

void SecretsPlugin::CancellableFree::operator()(GCancellable* c) const {
  // Calls under way hold their own reference, so dropping ours without cancelling would let them
  // run on.
  g_cancellable_cancel(c);
  g_object_unref(c);
}

SecretsPlugin::SecretsPlugin() : run_(std::make_shared<RunSecrets>()), cancel_(g_cancellable_new()) {}

// Members go in reverse order: cancel_ first, which cancels the outstanding calls, then run_, so
// that callbacks arriving later find their weak pointer empty.
SecretsPlugin::~SecretsPlugin() = default;

bool SecretsPlugin::invoke_async(App&, const Invocation& call, const std::string& command, const Completion& done) {
  // False means the command is not handled here. A known command returns true even when its
  // arguments are bad, the error going through done.
  if (command != "get" && command != "set" && command != "replace" && command != "delete") return false;
  auto name = string_arg(call, "name");
  if (!name) {
    done(Error{name.error()});
    return true;
  }
  if (command == "get") {
    get(*name, done);
  } else if (command == "delete") {
    // The run forgets at once, whatever the store says later; only the answer waits for the store.
    run_->forget(*name);
    clear(cancel_.get(), *name, {done, [](bool cleared) -> Reply {
                                   if (!cleared) return error(kUnavailable);
                                   return Json(nullptr);
                                 }});
  } else if (auto value = string_arg(call, "value"); !value) {
    done(Error{value.error()});
  } else if (command == "replace") {
    // Handled before lasting is read, because a replaced secret keeps the mark it has.
    replace(*name, *value, done);
  } else if (auto lasting = lasting_arg(call); !lasting) {
    done(Error{lasting.error()});
  } else {
    set(*name, *value, *lasting, done);
  }
  return true;
}

void SecretsPlugin::get(const std::string& name, const Completion& done) {
  if (const auto* kept = run_->find(name)) return done(Json(kept->value));
  secret_password_lookup(schema(), cancel_.get(), &looked_up, hand_over(Lookup{done, run_, name, run_->version()}),
                         "name", name.c_str(), nullptr);
}

void SecretsPlugin::set(const std::string& name, const std::string& value, bool lasting, const Completion& done) {
  // Kept before the store is asked, so a get made meanwhile reads this value, and the version
  // noted below already counts this change.
  run_->keep(name, value, lasting);
  // The answer is false whether or not the store had a copy to remove, as the value does not last
  // either way.
  if (!lasting) return clear(cancel_.get(), name, {done, [](bool) -> Reply { return Json(false); }});
  // Refused by the store, the value lasts for this run only, unless the run moved on meanwhile.
  auto answer = [run = std::weak_ptr<RunSecrets>(run_), name, version = run_->version()](bool stored_too) {
    auto kept = run.lock();
    // If this set made version 7 and another change made 8 before the refusal came, the mark is
    // left alone, since it may belong to a newer value. Once unmarked, later replaces stay in
    // memory and do not go to the store.
    if (!stored_too && kept && kept->version() == version) kept->mark_lasting(name, false);
    return Reply(Json(stored_too));
  };
  store(cancel_.get(), name, value, {done, answer});
}

void SecretsPlugin::replace(const std::string& name, const std::string& value, const Completion& done) {
  if (!run_->replace(name, value)) return done(Json(false));
  // The entry is sure to be there, as the replace above has just succeeded.
  if (!run_->find(name)->lasting) return done(Json(true));
  store(cancel_.get(), name, value, {done, [](bool) -> Reply { return Json(true); }});
}

}  // namespace talvane::framework
