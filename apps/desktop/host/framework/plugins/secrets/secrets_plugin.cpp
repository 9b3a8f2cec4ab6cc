#include "framework/plugins/secrets/secrets_plugin.h"

#include <libsecret/secret.h>

#include "framework/core/args.h"
#include "framework/core/callback_guard.h"

namespace talvane::framework {
namespace {

const SecretSchema* schema() {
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

// The completion travels through libsecret as the callback's data and is owned again
// as soon as the callback runs. libsecret copies every argument before it returns.
using CompletionPtr = std::unique_ptr<Completion>;
gpointer hand_over(const Completion& done) { return CompletionPtr(new Completion(done)).release(); }
CompletionPtr take_back(gpointer data) { return CompletionPtr(static_cast<Completion*>(data)); }

// Each answer runs guarded: should it fail, the completion is dropped, which refuses the call.
void looked_up(GObject*, GAsyncResult* result, gpointer data) {
  CompletionPtr done = take_back(data);
  guarded("secret look-up", [&] {
    GError* raw = nullptr;
    PasswordPtr value(secret_password_lookup_finish(result, &raw));
    ErrorPtr failure(raw);
    if (failure) return (*done)(error(SecretsPlugin::kUnavailable));
    if (!value) return (*done)(nlohmann::ordered_json(nullptr));
    (*done)(nlohmann::ordered_json(std::string(value.get())));
  });
}

void stored(GObject*, GAsyncResult* result, gpointer data) {
  CompletionPtr done = take_back(data);
  guarded("secret store", [&] {
    GError* raw = nullptr;
    bool ok = secret_password_store_finish(result, &raw);
    ErrorPtr failure(raw);
    if (!ok || failure) return (*done)(error(SecretsPlugin::kUnavailable));
    (*done)(nlohmann::ordered_json(nullptr));
  });
}

void cleared(GObject*, GAsyncResult* result, gpointer data) {
  CompletionPtr done = take_back(data);
  guarded("secret removal", [&] {
    GError* raw = nullptr;
    (void)secret_password_clear_finish(result, &raw);  // false without an error: nothing was stored
    ErrorPtr failure(raw);
    if (failure) return (*done)(error(SecretsPlugin::kUnavailable));
    (*done)(nlohmann::ordered_json(nullptr));
  });
}

}  // namespace

void SecretsPlugin::CancellableFree::operator()(GCancellable* c) const {
  g_cancellable_cancel(c);
  g_object_unref(c);
}

SecretsPlugin::SecretsPlugin() : cancel_(g_cancellable_new()) {}

SecretsPlugin::~SecretsPlugin() = default;

bool SecretsPlugin::invoke_async(App&, const Invocation& call, const std::string& command, const Completion& done) {
  if (command != "get" && command != "set" && command != "delete") return false;
  auto name = string_arg(call, "name");
  if (!name) {
    done(Error{name.error()});
    return true;
  }
  if (command == "get") {
    secret_password_lookup(schema(), cancel_.get(), &looked_up, hand_over(done), "name", name->c_str(), nullptr);
    return true;
  }
  if (command == "set") {
    auto value = string_arg(call, "value");
    if (!value) {
      done(Error{value.error()});
      return true;
    }
    std::string label = "Talvane: " + *name;
    secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value->c_str(), cancel_.get(), &stored,
                          hand_over(done), "name", name->c_str(), nullptr);
    return true;
  }
  secret_password_clear(schema(), cancel_.get(), &cleared, hand_over(done), "name", name->c_str(), nullptr);
  return true;
}

}  // namespace talvane::framework
