/*
 * Turns the scanned files into the plan for the generated table. plan_embedding indexes the paths
 * first, so a duplicate path fails before the slow compression starts, then compresses the files
 * on several threads and lays them out in slot order. Script hashes are made separately, from the
 * original contents and in path order.
 */
#include "context/assets/tools/embed_plan.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "context/assets/tools/asset_paths.h"
#include "context/assets/tools/brotli_encode.h"
#include "context/assets/tools/phf_build.h"
#include "framework/core/base64.h"

namespace talvane::embed {
namespace {

// Workers draw file numbers from one atomic counter, so a large file delays one worker and not the
// rest. Each number is handed out once, so writes to stored need no lock.
std::vector<std::vector<std::uint8_t>> compress_all(const std::vector<DistFile>& files) {
  std::vector<std::vector<std::uint8_t>> stored(files.size());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto work = [&] {
    for (std::size_t i; (i = next++) < files.size();) {
      try {
        stored[i] = brotli_compress(files[i].contents);
      } catch (...) {
        // An exception leaving a thread's function would end the process, so the first one is kept
        // for the caller and the others are dropped.
        std::lock_guard lock(failure_lock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  // hardware_concurrency may return 0, which becomes 1. The calling thread works as well, so 4
  // workers mean 3 new threads.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::jthread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  // The join must come before failure and stored are read, since workers may still be writing
  // them.
  threads.clear();  // joins
  if (failure) std::rethrow_exception(failure);
  return stored;
}

bool is_script(std::string_view path) { return path.ends_with(".js") || path.ends_with(".mjs"); }

}  // namespace

std::string csp_hash_text(std::span<const std::uint8_t> contents) {
  // A repeated call returns 1, not an error, so only negative values count as failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  std::uint8_t digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, contents.data(), contents.size());
  return "'sha256-" + base64_encode(std::span<const std::uint8_t>(digest)) + "'";
}

EmbedPlan plan_embedding(const std::vector<DistFile>& files) {
  std::vector<std::string> paths;
  for (const DistFile& f : files) paths.push_back(f.path);
  PhfIndex index = build_phf(paths);
  std::vector<std::vector<std::uint8_t>> stored = compress_all(files);

  EmbedPlan plan;
  plan.key = index.key;
  plan.pairs = std::move(index.pairs);
  // Each file number occurs once in slots, so its compressed bytes can be moved out.
  for (std::size_t i : index.slots) plan.entries.push_back({files[i].path, std::move(stored[i])});

  std::vector<const DistFile*> scripts;
  for (const DistFile& f : files)
    if (is_script(f.path)) scripts.push_back(&f);
  std::sort(scripts.begin(), scripts.end(),
            [](const DistFile* a, const DistFile* b) { return less_ignoring_case(a->path, b->path); });
  for (const DistFile* f : scripts) plan.script_hashes.push_back(csp_hash_text(f->contents));
  return plan;
}

}  // namespace talvane::embed
