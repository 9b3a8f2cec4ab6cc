#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "brotli_encode.h"
#include "embedded_assets.h"
#include "embedded_assets_table.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace talvane {
namespace {

const fs::path kFixture = TALVANE_FIXTURE_DIST;

std::vector<std::string> fixture_paths() {
  std::vector<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(kFixture))
    if (e.is_regular_file()) paths.push_back("/" + e.path().lexically_relative(kFixture).generic_string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(EmbeddedAssets, EveryFixtureFileComesBackAsWritten) {
  const EmbeddedAssets assets = embedded_assets();
  const auto paths = fixture_paths();
  ASSERT_GE(paths.size(), 9u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const auto bytes = assets.get(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, test::read_file(kFixture / path.substr(1)));
  }
}

TEST(EmbeddedAssets, IterListsEveryFileOnceWithItsStoredBytes) {
  const EmbeddedAssets assets = embedded_assets();
  const auto files = assets.iter();
  std::vector<std::string> listed;
  for (const AssetFile& f : files) {
    listed.emplace_back(f.path);
    // Table order: each entry is the one the index points at.
    const EmbeddedFile* found = assets.find(f.path);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->stored.data(), f.stored.data());
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, fixture_paths());
}

TEST(EmbeddedAssets, MissingAndCaseVariantPathsAreNotFound) {
  const EmbeddedAssets assets = embedded_assets();
  for (const char* path : {"/INDEX.HTML", "/Index.html", "/assets/katex-Dq9xLm2a.js", "index.html",
                           "/index.html/", "/assets/missing.js", "", "/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(assets.get(path), std::nullopt);
  }
}

TEST(EmbeddedAssets, ScriptHashesCoverScriptsInCaseInsensitiveOrder) {
  const EmbeddedAssets assets = embedded_assets();
  // /assets/index-…, /assets/KaTeX-…, /assets/nested/chunk-…, /assets/pdf.worker-….mjs
  const std::vector<std::string> expected = {
      "'sha256-q41cFoiP/khopdfMEdaTTCfB2RiMsx66T03j1ebV5VY='",
      "'sha256-npRKHiqS6g9v7uIEuijUCpdZLoO/o9ASplCR5czcRl0='",
      "'sha256-ogmL2SsQv4uBbSS3VWsc6MSah50TBIkGXvEFHBfgQvY='",
      "'sha256-pdO106sAX0EPOvayGQeyRUpJMFGGIOm0jx/wgVZg2Xw='",
  };
  for (const char* page : {"/index.html", "/other.html", ""}) {
    SCOPED_TRACE(page);
    const auto hashes = assets.csp_hashes(page);
    std::vector<std::string> texts;
    for (const CspHash& h : hashes) {
      EXPECT_EQ(h.kind, CspHashKind::script);
      EXPECT_EQ(h.text.size(), 53u);
      texts.emplace_back(h.text);
    }
    EXPECT_EQ(texts, expected);
  }
}

TEST(EmbeddedAssets, PerPageHashesFollowTheGlobalOnes) {
  static constexpr CspHash kGlobal[] = {{CspHashKind::script, "'sha256-global'"}};
  static constexpr CspHash kPage[] = {{CspHashKind::style, "'sha256-page'"}};
  static constexpr std::uint8_t kPagePath[] = {'/', 'a', '.', 'h', 't', 'm', 'l'};
  static constexpr PageHashes kPages[] = {{kPagePath, kPage}};
  static constexpr PhfPair kPairs[] = {{0, 0}};
  const EmbeddedAssets assets({1, {}, {}}, kGlobal, {1, kPairs, kPages});

  const auto for_page = assets.csp_hashes("/a.html");
  ASSERT_EQ(for_page.size(), 2u);
  EXPECT_EQ(for_page[0].text, "'sha256-global'");
  EXPECT_EQ(for_page[1].text, "'sha256-page'");
  EXPECT_EQ(for_page[1].kind, CspHashKind::style);
  EXPECT_EQ(assets.csp_hashes("/b.html").size(), 1u);
}

TEST(EmbeddedAssets, CorruptStoredBytesGiveNothing) {
  static constexpr std::uint8_t kPath[] = {'/', 'x', '.', 'j', 's'};
  const std::vector<std::uint8_t> contents(10'000, 'x');
  std::vector<std::uint8_t> stored = embed::brotli_compress(contents);
  stored.resize(stored.size() - 1);  // a damaged tail
  const EmbeddedFile files[] = {{kPath, stored}};
  static constexpr PhfPair kPairs[] = {{0, 0}};
  const EmbeddedAssets assets({7, kPairs, files}, {}, {7, {}, {}});

  ASSERT_NE(assets.find("/x.js"), nullptr);
  EXPECT_EQ(assets.get("/x.js"), std::nullopt);
}

}  // namespace
}  // namespace talvane
