#pragma once
// Everything the generated table holds, in the order it is written.
#include <cstdint>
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
};

// Compresses and indexes the files (compression runs in parallel).
EmbedPlan plan_embedding(const std::vector<DistFile>& files);

}  // namespace talvane::embed
