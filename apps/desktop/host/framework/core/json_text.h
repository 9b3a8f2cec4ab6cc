#pragma once
// JSON as text for a page. Texts the host made itself (a file name, a device name) may hold
// bytes that are not UTF-8; they are written with U+FFFD in their place, never thrown over.
#include <nlohmann/json.hpp>
#include <string>

namespace talvane::framework {

template <class Json>
std::string json_text(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace talvane::framework
