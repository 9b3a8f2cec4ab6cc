#pragma once
// Everything the generated table holds, in the order it is written.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "context/assets/phf.h"
#include "context/assets/tools/dist_scan.h"

namespace talvane::embed {

struct PlannedFile {
  std::string path;
  std::vector<std::uint8_t> stored;  // Brotli
};

struct EmbedPlan {
  std::uint64_t key = 0;
  std::vector<PhfPair> pairs;
  std::vector<PlannedFile> entries;  // in slot order
  // One per script file, "'sha256-…'", in the order of the paths compared without regard to case.
  std::vector<std::string> script_hashes;
};

// Compresses and indexes the files (compression runs in parallel) and hashes the scripts.
EmbedPlan plan_embedding(const std::vector<DistFile>& files);

// "'sha256-" + the Base64 of the SHA-256 of `contents` + "'", as a content security policy names a script.
std::string csp_hash_text(std::span<const std::uint8_t> contents);

}  // namespace talvane::embed
