/*
 * Searches for a perfect hash by trial. build_phf draws keys from a fixed random sequence and
 * hashes the input with each, and try_key then tries to place all of it in a table with exactly as
 * many slots as keys. Keys are grouped into buckets by g, and each bucket looks for a pair (d1,
 * d2) that sends its members to free slots. The first hash key for which every bucket succeeds
 * becomes the index.
 */
#include "context/assets/tools/phf_build.h"

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

namespace talvane::embed {
namespace {

constexpr std::size_t kKeysPerBucket = 5;
constexpr int kKeyAttempts = 10000;
constexpr std::uint64_t kSeed = 0x74616c76616e65;  // fixed, for reproducible builds

// index keeps the bucket's number through the sort, because the look-up finds its pair by that
// number.
struct Bucket {
  std::size_t index;
  std::vector<std::size_t> keys;
};

std::optional<PhfIndex> try_key(const std::vector<PhfHashes>& hashes, std::uint64_t key) {
  const std::size_t n = hashes.size();
  // Rounds up, so 91 keys give 95 / 5 = 19 buckets.
  const std::size_t bucket_count = (n + kKeysPerBucket - 1) / kKeysPerBucket;
  const auto table_len = static_cast<std::uint32_t>(n);

  std::vector<Bucket> buckets(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) buckets[b].index = b;
  for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].g % static_cast<std::uint32_t>(bucket_count)].keys.push_back(i);
  // Largest first: they are the hardest to place once the table fills.
  std::stable_sort(buckets.begin(), buckets.end(),
                   [](const Bucket& a, const Bucket& b) { return a.keys.size() > b.keys.size(); });

  constexpr std::size_t kFree = static_cast<std::size_t>(-1);
  std::vector<std::size_t> slots(n, kFree);
  // Raising generation for each trial makes old claims stale without clearing the vector. It is 1
  // by the first trial, so 0 means never claimed.
  std::vector<std::uint64_t> tried(n, 0);  // generation that last claimed each slot
  std::uint64_t generation = 0;
  std::vector<PhfPair> pairs(bucket_count, PhfPair{0, 0});
  std::vector<std::pair<std::size_t, std::size_t>> placed;

  for (const Bucket& bucket : buckets) {
    bool done = false;
    for (std::uint32_t d1 = 0; d1 < table_len && !done; ++d1) {
      for (std::uint32_t d2 = 0; d2 < table_len && !done; ++d2) {
        placed.clear();
        ++generation;
        bool fits = true;
        for (std::size_t k : bucket.keys) {
          const std::size_t slot = phf_displace(hashes[k].f1, hashes[k].f2, d1, d2) % table_len;
          // A slot is refused if an earlier bucket owns it or if another key of this bucket took
          // it in the same trial.
          if (slots[slot] != kFree || tried[slot] == generation) {
            fits = false;
            break;
          }
          tried[slot] = generation;
          placed.emplace_back(slot, k);
        }
        if (!fits) continue;
        // slots is written only once the whole bucket fits, so a failed trial leaves nothing to
        // undo. An empty bucket fits at once and keeps {0, 0}.
        pairs[bucket.index] = {d1, d2};
        for (auto [slot, k] : placed) slots[slot] = k;
        done = true;
      }
    }
    // One bucket without a fitting pair rules out this hash key, and build_phf moves on to the
    // next.
    if (!done) return std::nullopt;
  }
  return PhfIndex{key, std::move(pairs), std::move(slots)};
}

}  // namespace

PhfIndex build_phf(const std::vector<std::string>& keys) {
  // Equal keys hash alike under every hash key and would always collide, so without this check all
  // the attempts would be used up first.
  if (std::set<std::string>(keys.begin(), keys.end()).size() != keys.size())
    throw std::invalid_argument("a perfect-hash index cannot hold the same key twice");
  if (keys.empty()) return {};

  // The standard fixes this generator's output for a given seed, so the keys come in the same
  // order on every platform.
  std::mt19937_64 random(kSeed);
  std::vector<PhfHashes> hashes(keys.size());
  for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
    const std::uint64_t key = random();
    for (std::size_t i = 0; i < keys.size(); ++i) hashes[i] = phf_hash(keys[i], key);
    if (auto index = try_key(hashes, key)) return std::move(*index);
  }
  throw std::runtime_error("no perfect-hash key found for " + std::to_string(keys.size()) + " keys");
}

}  // namespace talvane::embed
