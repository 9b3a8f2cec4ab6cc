#pragma once
// Where the pages find the servers of this run. The front end is built with addresses of its
// own; a launcher that starts the servers elsewhere hands theirs over in the environment, and
// every app page gets them before its modules run.
#include <functional>
#include <optional>
#include <string>

namespace talvane {

struct ServerAddresses {
  std::optional<std::string> api;     // http or https
  std::optional<std::string> collab;  // ws or wss
};

using EnvironmentReader = std::function<const char*(const char* name)>;

// TALVANE_SERVER_URL and TALVANE_COLLAB_URL. A value that is not an address of its kind
// (scheme, host, an optional port and path, nothing else) is reported on standard error and
// left out, so the page keeps its own.
ServerAddresses server_addresses_from(const EnvironmentReader& read);

// The page script that defines window.__TALVANE_SERVERS__, or nothing to run when there is no address.
std::string server_addresses_script(const ServerAddresses& addresses);

}  // namespace talvane
