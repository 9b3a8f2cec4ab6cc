/*
 * Builds indexes over generated asset paths with build_phf and reads them back through phf_slot,
 * so builder and look-up are tested as a pair. A shared helper checks the size, the distinct slots
 * and the round trip for several key counts. The remaining tests pin down repeatable output, the
 * empty input and the refusal of duplicates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/assets/phf.h"
#include "context/assets/tools/phf_build.h"

namespace talvane::embed {
namespace {

std::vector<std::string> asset_like_paths(std::size_t count) {
  std::vector<std::string> paths{"/index.html", "/favicon.svg"};
  for (std::size_t i = 0; paths.size() < count; ++i)
    paths.push_back("/assets/chunk-" + std::to_string(i * 7919) + "aB.js");
  return paths;
}

// Every key must come back from its own slot, and a key that differs only in
// letter case must land on an entry that holds something else.
void expect_exact_index(const std::vector<std::string>& keys, const PhfIndex& index) {
  ASSERT_EQ(index.slots.size(), keys.size());
  EXPECT_EQ(std::set<std::size_t>(index.slots.begin(), index.slots.end()).size(), keys.size());
  // One pair serves up to five keys, rounded up: 5 keys give 9 / 5 = 1 pair, 6 keys give 10 / 5 =
  // 2.
  EXPECT_EQ(index.pairs.size(), (keys.size() + 4) / 5);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const auto slot = phf_slot(keys[k], index.key, index.pairs, keys.size());
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(index.slots[*slot], k) << keys[k];

    std::string upper = keys[k];
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto other = phf_slot(upper, index.key, index.pairs, keys.size());
    ASSERT_TRUE(other.has_value());
    // A look-up of an unknown key still yields some slot, so a caller must compare the path stored
    // there before using the entry.
    EXPECT_NE(keys[index.slots[*other]], upper);
  }
}

TEST(PhfBuild, PlacesEveryKeyOnItsOwnSlot) {
  for (std::size_t count : {1u, 2u, 5u, 6u, 91u, 1000u}) {
    SCOPED_TRACE(count);
    const auto keys = asset_like_paths(count);
    expect_exact_index(keys, build_phf(keys));
  }
}

TEST(PhfBuild, SameKeysGiveTheSameIndex) {
  const auto keys = asset_like_paths(91);
  const PhfIndex a = build_phf(keys);
  const PhfIndex b = build_phf(keys);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.slots, b.slots);
  // A mismatch stops the test here, before the loop could index past the end of the shorter
  // vector.
  ASSERT_EQ(a.pairs.size(), b.pairs.size());
  for (std::size_t i = 0; i < a.pairs.size(); ++i) {
    EXPECT_EQ(a.pairs[i].d1, b.pairs[i].d1);
    EXPECT_EQ(a.pairs[i].d2, b.pairs[i].d2);
  }
}

TEST(PhfBuild, NoKeysGiveAnEmptyIndex) {
  const PhfIndex index = build_phf({});
  EXPECT_TRUE(index.pairs.empty());
  EXPECT_TRUE(index.slots.empty());
}

TEST(PhfBuild, RefusesDuplicateKeys) { EXPECT_THROW(build_phf({"/a.js", "/b.js", "/a.js"}), std::invalid_argument); }

}  // namespace
}  // namespace talvane::embed
