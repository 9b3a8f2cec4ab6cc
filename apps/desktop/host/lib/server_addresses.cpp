/*
 * Reads two server addresses from the environment and writes the page script that hands them to
 * the front end. Each variable is checked on its own, so one bad value does not discard the other,
 * and the script carries just the addresses that passed.
 */
#include "lib/server_addresses.h"

#include <glib.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace talvane {
namespace {

std::optional<std::string> address(const EnvironmentReader& read, const char* name,
                                   const std::array<const char*, 2>& schemes) {
  const char* value = read(name);
  // An unset and an empty variable count as the same thing: no address, and no message.
  if (!value || !*value) return std::nullopt;
  std::string text = value;
  while (text.size() > 1 && text.back() == '/') text.pop_back();  // the page adds its paths after a slash of its own
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  bool fine =
      uri && (g_strcmp0(g_uri_get_scheme(uri), schemes[0]) == 0 || g_strcmp0(g_uri_get_scheme(uri), schemes[1]) == 0);
  fine = fine && g_uri_get_host(uri) && *g_uri_get_host(uri) && !g_uri_get_userinfo(uri) && !g_uri_get_query(uri) &&
         !g_uri_get_fragment(uri);
  // Refuses spaces, control characters and DEL. The cast keeps bytes above 0x7f from turning
  // negative where char is signed.
  for (char c : text) fine = fine && static_cast<unsigned char>(c) > ' ' && c != 0x7f;
  if (uri) g_uri_unref(uri);
  if (fine) return text;
  std::fprintf(stderr, "talvane: %s is not a %s:// or %s:// address; the built-in one is used\n", name, schemes[0],
               schemes[1]);
  return std::nullopt;
}

}  // namespace

ServerAddresses server_addresses_from(const EnvironmentReader& read) {
  return {address(read, "TALVANE_SERVER_URL", {"http", "https"}), address(read, "TALVANE_COLLAB_URL", {"ws", "wss"})};
}

std::string server_addresses_script(const ServerAddresses& addresses) {
  nlohmann::json given = nlohmann::json::object();
  if (addresses.api) given["apiBaseUrl"] = *addresses.api;
  if (addresses.collab) given["collabServerUrl"] = *addresses.collab;
  if (given.empty()) return "";
  // Frozen and non-writable, so later page code can neither replace the object nor change its
  // addresses.
  return "Object.defineProperty(window, '__TALVANE_SERVERS__', {value: Object.freeze(" + given.dump() +
         "), writable: false, configurable: false, enumerable: false});";
}

}  // namespace talvane
