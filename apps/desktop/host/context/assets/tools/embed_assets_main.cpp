// talvane-embed-assets <dist-dir> <output.cpp>
// Turns the front end's build folder into the program's table of files.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "context/assets/tools/dist_scan.h"
#include "context/assets/tools/embed_plan.h"
#include "context/assets/tools/table_writer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <dist-dir> <output.cpp>\n", argv[0]);
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path output = argv[2];
  // Written beside the target and renamed, so a failed run never leaves a
  // half table that the build would take as up to date.
  const fs::path partial = output.string() + ".partial";
  try {
    const auto files = talvane::embed::scan_dist(dist);
    const auto plan = talvane::embed::plan_embedding(files);
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot write " + partial.string());
      talvane::embed::write_table(out, plan);
      out.flush();
      if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, output);
  } catch (const std::exception& e) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    std::fprintf(stderr, "talvane-embed-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
