/*
 * Compares the generated table with the fixture folder on disk: contents, listing, misses and
 * script hashes. Expected values are taken from the folder at run time or worked out with GLib,
 * not from the code being tested. The last two tests build one-entry tables by hand, where every
 * path falls on the same slot, to reach cases the fixture does not offer.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "context/assets/embedded_assets.h"
#include "context/assets/embedded_assets_table.h"
#include "context/assets/tools/brotli_encode.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace talvane {
namespace {

const fs::path kFixture = TALVANE_FIXTURE_DIST;

std::vector<std::string> fixture_paths() {
  std::vector<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(kFixture))
    if (e.is_regular_file()) paths.push_back("/" + e.path().lexically_relative(kFixture).generic_string());
  // Directory iteration has no set order, so the paths are sorted to make comparisons possible.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(EmbeddedAssets, FilesDecompressedAheadComeBackAsWrittenAndAgainAfterThat) {
  EmbeddedAssets assets = embedded_assets();
  assets.setup();
  // In the first round timing decides whether a file comes from the warming thread or is decoded
  // by get(); the bytes must be the same either way. By the second round the warmed entries have
  // been handed out, so files are decoded again.
  for (int round = 0; round < 2; ++round)
    for (const std::string& path : fixture_paths()) {
      SCOPED_TRACE(path + " round " + std::to_string(round));
      const auto bytes = assets.get(path);
      ASSERT_TRUE(bytes.has_value());
      // The leading slash is cut off because joining an absolute path would replace the fixture
      // folder instead of extending it.
      EXPECT_EQ(*bytes, test::read_file(kFixture / path.substr(1)));
    }
  EXPECT_FALSE(assets.get("/not-there.js").has_value());
}

TEST(EmbeddedAssets, AnEntryDocumentNamesItsOwnFilesInOrder) {
  const auto index = test::read_file(kFixture / "index.html");
  // This is document order: sorted by name, the style sheet would come before the script and the
  // icon last.
  EXPECT_EQ(local_files_named_in(std::string(index.begin(), index.end())),
            (std::vector<std::string>{"/favicon.svg", "/assets/index-Fx1a2b3c.js", "/assets/index-Cs5tY7uQ.css"}));
  EXPECT_EQ(local_files_named_in(R"(<script src="https://cdn.example/a.js"></script><link href="//cdn.example/b.css">)"
                                 R"(<img src="/logo.png?v=2"><img src="/logo.png#x"><a href="relative.html">)"),
            (std::vector<std::string>{"/logo.png"}))
      << "other hosts and relative paths left out, one entry per file";
}

TEST(EmbeddedAssets, EveryFixtureFileComesBackAsWritten) {
  const EmbeddedAssets assets = embedded_assets();
  const auto paths = fixture_paths();
  // Without a minimum, a wrong or empty folder would let the loop pass with nothing checked.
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
    // Equal addresses show that iter() hands out the table's own bytes and not a copy.
    EXPECT_EQ(found->stored.data(), f.stored.data());
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, fixture_paths());
}

TEST(EmbeddedAssets, MissingAndCaseVariantPathsAreNotFound) {
  const EmbeddedAssets assets = embedded_assets();
  // The table matches exact paths only, with the leading slash and the letter case. Answering "/"
  // with the entry document is the work of resolve_asset, not of get().
  for (const char* path : {"/INDEX.HTML", "/Index.html", "/assets/katex-Dq9xLm2a.js", "index.html", "/index.html/",
                           "/assets/missing.js", "", "/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(assets.get(path), std::nullopt);
  }
}

// Worked out here from the served bytes, with another SHA-256 and Base64 than the tool's.
std::string hash_of_served(const EmbeddedAssets& assets, const std::string& path) {
  const auto bytes = assets.get(path);
  // A text that can equal no hash makes the comparison fail with the path in its message, instead
  // of reading an empty result.
  if (!bytes) return "missing " + path;
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, bytes->data(), static_cast<gssize>(bytes->size()));
  guint8 digest[32];
  // Goes in as the room available and comes back as the number of bytes written, 32 for SHA-256.
  gsize length = sizeof digest;
  g_checksum_get_digest(sum, digest, &length);
  g_checksum_free(sum);
  gchar* base64 = g_base64_encode(digest, length);
  std::string text = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return text;
}

std::string lower(std::string text) {
  // Taking unsigned char matters: tolower is undefined for negative values, which a plain char may
  // hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

TEST(EmbeddedAssets, ScriptHashesAreTheServedScriptsInPathOrderIgnoringCaseForEveryPage) {
  const EmbeddedAssets assets = embedded_assets();
  std::vector<std::string> scripts;
  for (const std::string& path : fixture_paths())
    if (path.ends_with(".js") || path.ends_with(".mjs")) scripts.push_back(path);
  std::vector<std::string> by_bytes = scripts;
  std::sort(scripts.begin(), scripts.end(),
            [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  // By bytes "B.js" comes before "a.js", and after it when case is ignored. If the fixture had no
  // such pair, a wrong order could go unnoticed.
  ASSERT_NE(scripts, by_bytes) << "the fixture tells the two orders apart";

  std::vector<std::string> expected;
  for (const std::string& path : scripts) expected.push_back(hash_of_served(assets, path));
  for (const char* page : {"/index.html", "/no-such-page.html", ""}) {
    SCOPED_TRACE(page);
    std::vector<std::string> texts;
    for (const CspHash& hash : assets.csp_hashes(page)) {
      EXPECT_EQ(hash.kind, CspHash::Kind::script);
      // Eight characters for the quote and "sha256-", 44 of Base64 for 32 bytes, and the closing
      // quote make 53.
      EXPECT_EQ(hash.text.size(), 53u);
      texts.emplace_back(hash.text);
    }
    EXPECT_EQ(texts, expected);
  }
}

TEST(EmbeddedAssets, APageGetsTheGlobalHashesThenItsOwn) {
  // Spelt out as characters because a string literal would add a zero byte, and the path would
  // then never equal "/a.html".
  static constexpr std::uint8_t kPage[] = {'/', 'a', '.', 'h', 't', 'm', 'l'};
  static constexpr CspHash kGlobal[] = {{CspHash::Kind::script, "'g1'"}, {CspHash::Kind::script, "'g2'"}};
  static constexpr CspHash kOwn[] = {{CspHash::Kind::style, "'own'"}};
  static constexpr EmbeddedPageHashes kPages[] = {{kPage, kOwn}};
  // With one pair and one entry, "/b.html" and "/A.html" also land on the entry of "/a.html"; only
  // the comparison of the full path keeps its hash from them.
  static constexpr PhfPair kPairs[] = {{0, 0}};
  const EmbeddedAssets assets({7, {}, {}}, kGlobal, {7, kPairs, kPages});

  auto texts = [&](std::string_view page) {
    std::vector<std::string_view> listed;
    for (const CspHash& hash : assets.csp_hashes(page)) listed.push_back(hash.text);
    return listed;
  };
  EXPECT_EQ(texts("/a.html"), (std::vector<std::string_view>{"'g1'", "'g2'", "'own'"}));
  EXPECT_EQ(texts("/b.html"), (std::vector<std::string_view>{"'g1'", "'g2'"}));
  EXPECT_EQ(texts("/A.html"), (std::vector<std::string_view>{"'g1'", "'g2'"}));
}

TEST(EmbeddedAssets, CorruptStoredBytesGiveNothing) {
  static constexpr std::uint8_t kPath[] = {'/', 'x', '.', 'j', 's'};
  const std::vector<std::uint8_t> contents(10'000, 'x');
  std::vector<std::uint8_t> stored = embed::brotli_compress(contents);
  stored.resize(stored.size() - 1);  // a damaged tail
  // The table only refers to these bytes, so stored and files must outlive the assets object;
  // being declared earlier, they do.
  const EmbeddedFile files[] = {{kPath, stored}};
  static constexpr PhfPair kPairs[] = {{0, 0}};
  const EmbeddedAssets assets({7, kPairs, files});

  // The entry is found, so the empty result below comes from decoding and not from the look-up.
  ASSERT_NE(assets.find("/x.js"), nullptr);
  EXPECT_EQ(assets.get("/x.js"), std::nullopt);
}

}  // namespace
}  // namespace talvane
