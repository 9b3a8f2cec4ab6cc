#pragma once
#include <string>

namespace talvane::framework {

// The script every app web view runs before the page: the bridge object
// (invoke, listen, event delivery) and the link interception that hands
// outside links to the system's handler. `label` and `token` are ours
// (a checked window label and random hex) and enter the text as JSON strings.
std::string bootstrap_script(const std::string& label, const std::string& token);

// The name of the script-message handler the bridge posts to.
inline constexpr const char* kBridgeHandler = "talvane";

}  // namespace talvane::framework
