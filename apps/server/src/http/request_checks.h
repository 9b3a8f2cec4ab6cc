#pragma once
#include <string_view>

#include "http/request.h"

namespace talvane::http {

// Whether a `Host` names this server: 127.0.0.1 or localhost, with this
// server's port or none. Any other name, one that a hostile page's domain
// resolves to us by (DNS rebinding), is refused.
bool is_own_host(std::string_view host, int port);

// "application/json", parameters (charset) allowed, any case.
bool is_json_type(std::string_view content_type);

// Whether the request comes with a body: a Content-Length above 0, or a
// chunked one.
bool declares_body(const Request& head);

// Whether the request asks to become a WebSocket (Upgrade: websocket).
bool is_websocket_upgrade(const Request& head);

}  // namespace talvane::http
