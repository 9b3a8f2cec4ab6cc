/*
 * Tests on single header values, all blind to letter case and without state.
 */
#include "http/request_checks.h"

#include "util/text.h"

namespace talvane::http {

bool is_own_host(std::string_view host, int port) {
  std::string name = ascii_lower(trim(host));
  const size_t colon = name.rfind(':');
  if (colon != std::string::npos) {
    // A port that is no number compares unequal too, so `localhost:x` is refused.
    if (parse_whole_number(std::string_view(name).substr(colon + 1)) != port) return false;
    name.resize(colon);
  }
  return name == "127.0.0.1" || name == "localhost";
}

bool is_json_type(std::string_view content_type) {
  const size_t end = content_type.find(';');
  // Without a semicolon `end` is npos, and the whole value is compared.
  return ascii_lower(trim(content_type.substr(0, end))) == "application/json";
}

bool declares_body(const Request& head) {
  if (const auto encoding = head.header("transfer-encoding"))
    return ascii_lower(*encoding).find("chunked") != std::string::npos;
  const auto length = head.header("content-length");
  // An unreadable length counts as 1, so a body is assumed; no header means none.
  return length && parse_whole_number(trim(*length)).value_or(1) != 0;
}

bool is_websocket_upgrade(const Request& head) {
  return ascii_lower(head.header("upgrade").value_or("")).find("websocket") != std::string::npos;
}

}  // namespace talvane::http
