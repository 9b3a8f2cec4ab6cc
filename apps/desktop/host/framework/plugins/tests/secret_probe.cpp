// Stores or reads one secret through the secrets service and prints what it got:
// `secret_probe set NAME VALUE` or `secret_probe get NAME`. A store that never answers
// (a keyring waiting on a password prompt) ends it with exit code 3 after a minute.
#include <glib.h>

#include <cstdio>
#include <optional>
#include <string>

#include "framework/core/testing/fake_app.h"
#include "framework/plugins/secrets/secrets_plugin.h"

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (!((command == "set" && argc == 4) || (command == "get" && argc == 3))) {
    std::fprintf(stderr, "usage: %s set NAME VALUE | get NAME\n", argv[0]);
    return 2;
  }
  talvane::testing::FakeApp app;
  talvane::framework::SecretsPlugin secrets;
  talvane::framework::Invocation call;
  call.command = command;
  call.args = {{"name", argv[2]}};
  if (command == "set") call.args["value"] = argv[3];
  std::optional<talvane::framework::Reply> answer;
  secrets.invoke_async(app, call, command, [&](talvane::framework::Reply reply) { answer.emplace(std::move(reply)); });
  const gint64 until = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
  while (!answer && g_get_monotonic_time() < until)
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10000);
  if (!answer) {
    std::fprintf(stderr, "no answer from the secret store (is it asking for a password?)\n");
    return 3;
  }
  if (!answer->ok()) {
    std::fprintf(stderr, "%s\n", answer->error().c_str());
    return 1;
  }
  std::printf("%s\n", answer->value().is_string() ? answer->value().get<std::string>().c_str() : "null");
  return 0;
}
