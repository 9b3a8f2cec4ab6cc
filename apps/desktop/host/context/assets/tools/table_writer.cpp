#include "context/assets/tools/table_writer.h"

#include <cstdio>
#include <span>
#include <string>

namespace talvane::embed {
namespace {

void write_bytes(std::ostream& out, const std::string& name, std::span<const std::uint8_t> bytes) {
  out << "constexpr std::uint8_t " << name << "[] = {";
  char cell[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n   ";
    std::snprintf(cell, sizeof cell, " 0x%02x,", bytes[i]);
    out << cell;
  }
  out << "\n};\n";
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string hex64(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llxULL", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

void write_table(std::ostream& out, const EmbedPlan& plan) {
  out << "// Made by talvane-embed-assets from the front end's build folder. Do not edit.\n"
         "#include <cstdint>\n"
         "#include <span>\n\n"
         "#include \"context/assets/embedded_assets_table.h\"\n\n"
         "namespace talvane {\n"
         "namespace {\n\n";

  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    out << "// " << i << "\n";
    write_bytes(out, "kPath" + std::to_string(i), bytes_of(plan.entries[i].path));
    write_bytes(out, "kStored" + std::to_string(i), plan.entries[i].stored);
  }

  const bool has_files = !plan.entries.empty();
  if (has_files) {
    out << "\nconstexpr EmbeddedFile kFiles[] = {\n";
    for (std::size_t i = 0; i < plan.entries.size(); ++i) out << "    {kPath" << i << ", kStored" << i << "},\n";
    out << "};\n\nconstexpr PhfPair kFilePairs[] = {\n";
    for (const PhfPair& p : plan.pairs) out << "    {" << p.d1 << ", " << p.d2 << "},\n";
    out << "};\n";
  }

  // The hashes are plain text: Base64 and quotes need no escaping.
  const bool has_scripts = !plan.script_hashes.empty();
  if (has_scripts) {
    out << "\nconstexpr CspHash kGlobalHashes[] = {\n";
    for (const std::string& hash : plan.script_hashes) out << "    {CspHash::Kind::script, \"" << hash << "\"},\n";
    out << "};\n";
  }

  // No page has hashes of its own: the per-page map is empty, with the file map's key.
  out << "\n}  // namespace\n\n"
         "EmbeddedAssets embedded_assets() {\n"
         "  return EmbeddedAssets(\n"
         "      EmbeddedFileMap{"
      << hex64(plan.key) << ", " << (has_files ? "kFilePairs, kFiles" : "{}, {}") << "},\n"
      << "      " << (has_scripts ? "kGlobalHashes" : "std::span<const CspHash>()") << ",\n"
      << "      EmbeddedHashMap{" << hex64(plan.key)
      << ", {}, {}});\n"
         "}\n\n"
         "}  // namespace talvane\n";
}

}  // namespace talvane::embed
