#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace talvane::slides {

// ".pptx", ".ppt", ".odp", ".docx", ".doc" or ".odt" for a name ending so
// (in any letter case); nullopt for any other name.
std::optional<std::string> office_extension(std::string_view file_name);

// Whether the bytes begin as a file of that kind does: a ZIP package for
// the XML formats, an OLE2 compound file for the old ones (or RTF, which
// Word also saves as .doc).
bool looks_like(const std::string& extension, std::string_view bytes);

}  // namespace talvane::slides
