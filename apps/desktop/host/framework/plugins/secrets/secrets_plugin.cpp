#include "framework/plugins/secrets/secrets_plugin.h"

#include <libsecret/secret.h>

#include <memory>

#include "framework/core/args.h"

namespace talvane::framework {
namespace {

const SecretSchema* schema() {
  static const SecretSchema value = {
      SecretsPlugin::kSchemaName,
      SECRET_SCHEMA_NONE,
      {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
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

}  // namespace

std::optional<Reply> SecretsPlugin::invoke(App&, const Invocation& call, const std::string& command) {
  if (command != "get" && command != "set" && command != "delete") return std::nullopt;
  auto name = string_arg(call, "name");
  if (!name) return Reply(Error{name.error()});
  GError* raw = nullptr;

  if (command == "get") {
    PasswordPtr value(secret_password_lookup_sync(schema(), nullptr, &raw, "name", name->c_str(), nullptr));
    ErrorPtr failure(raw);
    if (failure) return Reply(error(kUnavailable));
    if (!value) return Reply(nlohmann::ordered_json(nullptr));
    return Reply(nlohmann::ordered_json(std::string(value.get())));
  }
  if (command == "set") {
    auto value = string_arg(call, "value");
    if (!value) return Reply(Error{value.error()});
    std::string label = "Talvane: " + *name;
    bool stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value->c_str(), nullptr,
                                             &raw, "name", name->c_str(), nullptr);
    ErrorPtr failure(raw);
    if (!stored || failure) return Reply(error(kUnavailable));
    return Reply(nlohmann::ordered_json(nullptr));
  }
  secret_password_clear_sync(schema(), nullptr, &raw, "name", name->c_str(), nullptr);
  ErrorPtr failure(raw);
  if (failure) return Reply(error(kUnavailable));
  return Reply(nlohmann::ordered_json(nullptr));
}

}  // namespace talvane::framework
