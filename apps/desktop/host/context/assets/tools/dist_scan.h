#pragma once
// Reads every file of the front end's build folder for embedding.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvane::embed {

struct DistFile {
  std::string path;  // "/" + the path inside the folder, "/" between parts
  std::vector<std::uint8_t> contents;
};

// Every file under `dir`, sorted by path. Throws std::runtime_error when the
// folder cannot be read, when a link leads outside it or loops, when an entry
// is neither file nor folder, or when two paths differ only in letter case.
std::vector<DistFile> scan_dist(const std::filesystem::path& dir);

}  // namespace talvane::embed
