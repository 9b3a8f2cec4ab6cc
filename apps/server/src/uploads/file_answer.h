#pragma once
#include <optional>
#include <string>

#include "http/response.h"

namespace talvane::uploads {

// A stored file as an answer: its type, its length, and one byte range
// (206) when `range` asks for it, so media elements can seek.
http::Response file_answer(const std::string& path, const std::string& mime_type,
                           const std::optional<std::string>& range);

}  // namespace talvane::uploads
