// Asks for a restart the way the process service does, then ends normally;
// the program started again says so on the same output.
#include <cstdio>
#include <cstring>

#include "framework/core/testing/fake_app.h"
#include "framework/plugins/process/process_plugin.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--again") == 0) {
    std::printf("started again with %s\n", argc > 2 ? argv[2] : "(nothing)");
    return 0;
  }
  talvane::testing::FakeApp app;
  app.set_args({argv[0], "--again", "talvane://session/42"});
  talvane::framework::ProcessPlugin process;
  talvane::framework::Invocation call;
  call.command = "restart";
  auto reply = process.invoke(app, call, "restart");
  std::printf("first run asked to end with %d\n", app.exit_code().value_or(-1));
  return reply && reply->ok() ? 0 : 1;
}
