#pragma once
#include <string_view>

namespace talvane {

// The Content-Type for a served file, chosen by its extension (any letter case).
std::string_view media_type_for(std::string_view path);

}  // namespace talvane
