#pragma once
#include <string>

#include "http/request.h"
#include "http/response.h"

namespace talvane::http {

// A stored file as the answer, sent from disk as it is written out: its
// type, `Content-Length`, `Accept-Ranges`, and one byte range (206) when the
// request's `Range` asks for it, so media elements can seek; 416 for a range
// beyond the end. A missing file is a 404.
Response file_response(const Request& request, const std::string& path, const std::string& content_type);

}  // namespace talvane::http
