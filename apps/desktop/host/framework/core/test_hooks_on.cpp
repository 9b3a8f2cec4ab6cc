#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "framework/core/json_text.h"
#include "framework/core/test_hooks.h"

namespace talvane::test_hooks {

void probe(const nlohmann::json& record) {
  static std::mutex lock;
  const char* path = std::getenv("TALVANE_TEST_PROBE");
  if (!path || !*path) return;
  std::lock_guard guard(lock);
  if (FILE* f = std::fopen(path, "a")) {
    std::string line = framework::json_text(record) + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

bool fail_context_requested() {
  const char* v = std::getenv("TALVANE_TEST_FAIL_CONTEXT");
  return v && std::strcmp(v, "1") == 0;
}

const char* automation_socket() {
  const char* path = std::getenv("TALVANE_TEST_AUTOMATION");
  return path && *path ? path : nullptr;
}

bool record_launches() {
  const char* v = std::getenv("TALVANE_TEST_RECORD_LAUNCHES");
  return v && std::strcmp(v, "1") == 0;
}

namespace {

// The files of a front-end build folder, read afresh for each request. The request
// handler has already made the path a plain key: no "..", no empty parts.
class FolderAssets final : public AssetProvider {
 public:
  explicit FolderAssets(std::string folder) : folder_(std::move(folder)) {}
  void setup() override {}
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const override {
    const std::string file = folder_ + std::string(path);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<AssetFile> iter() const override { return {}; }
  // Hashes are made when files are embedded; a folder read afresh has none.
  std::vector<CspHash> csp_hashes(std::string_view) const override { return {}; }

 private:
  std::string folder_;
};

}  // namespace

std::unique_ptr<AssetProvider> frontend_from_folder() {
  const char* folder = std::getenv("TALVANE_TEST_FRONTEND_DIR");
  if (!folder || !*folder) return nullptr;
  return std::make_unique<FolderAssets>(folder);
}

}  // namespace talvane::test_hooks
