#pragma once
#include <string>
#include <vector>

#include "framework/core/app.h"

namespace talvane {

inline constexpr int kExitFatal = 101;

// Builds and runs the application; throws FatalError when it cannot.
// Returns the exit code the application ended with.
int run(std::vector<std::string> args);

// The process entry: 0 when run returns, 101 after a fatal error.
int app_entry(int argc, char** argv);

// The set-up step: `main` loses its native frame; the front end draws its own.
Status setup_main_window(framework::App& app);

// A later start of the program, in the running instance.
void on_second_instance(framework::App& app, const std::vector<std::string>& args, const std::string& cwd);

}  // namespace talvane
