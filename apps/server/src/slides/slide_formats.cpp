/*
 * Recognises convertible office files in two steps, by the ending of the name and then by the
 * opening bytes. The second step is coarse: a .docx and a .pptx both begin as ZIP, so one renamed
 * to the other still passes.
 */
#include "slides/slide_formats.h"

#include "util/text.h"

namespace talvane::slides {

namespace {

constexpr std::string_view kZip("PK\x03\x04", 4);
constexpr std::string_view kOle2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kRtf("{\\rtf");

// substr stops at the end of the data, so input shorter than the prefix compares unequal.
bool starts_with(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<std::string> office_extension(std::string_view file_name) {
  const std::string lower = ascii_lower(file_name);
  for (const char* extension : {".pptx", ".ppt", ".odp", ".docx", ".doc", ".odt"}) {
    const std::string_view ending(extension);
    if (lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
      return std::string(ending);
  }
  return std::nullopt;
}

bool looks_like(const std::string& extension, std::string_view bytes) {
  if (extension == ".ppt") return starts_with(bytes, kOle2);
  if (extension == ".doc") return starts_with(bytes, kOle2) || starts_with(bytes, kRtf);
  return starts_with(bytes, kZip);
}

}  // namespace talvane::slides
