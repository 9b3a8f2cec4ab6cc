/*
 * Checks how a requested address becomes a built-in file: the cleaned key, the fallbacks in order,
 * the lines logged on the way and the media type. The first tests send requests through
 * resolve_asset on the generated table or an empty one; the last two call the key and type
 * functions on plain text. setup() is not called, so each get() decodes on the spot and the same
 * file can be asked for repeatedly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "context/assets/embedded_assets.h"
#include "context/assets/embedded_assets_table.h"
#include "framework/core/asset_request.h"
#include "framework/core/media_type.h"

namespace talvane {
namespace {

struct Served {
  const char* request;
  const char* path;
};

TEST(AssetRequest, RequestsResolveToTheFirstFileFound) {
  const EmbeddedAssets assets = embedded_assets();
  // A path that names no file, even one under /assets, ends at the entry document rather than as a
  // miss. "/index" is found earlier, by adding ".html", and the escaped forms show that decoding
  // comes before the look-up.
  const Served cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/dashboard", "/index.html"},
      {"/sessions/42/notes", "/index.html"},
      {"/assets/missing.js", "/index.html"},
      {"/INDEX.HTML", "/index.html"},
      {"/index.html", "/index.html"},
      {"/favicon.svg", "/favicon.svg"},
      {"favicon.svg", "/favicon.svg"},
      {"/favicon.svg/", "/favicon.svg"},
      {"/index", "/index.html"},
      {"/assets/nested/hello%20world.txt", "/assets/nested/hello world.txt"},
      {"/assets%2Fnested%2Fchunk-Aa3bC4dE.js", "/assets/nested/chunk-Aa3bC4dE.js"},
      {"/assets//nested/./chunk-Aa3bC4dE.js", "/assets/nested/chunk-Aa3bC4dE.js"},
      {"/assets/pdf.worker-Qz9Lp0sE.mjs", "/assets/pdf.worker-Qz9Lp0sE.mjs"},
      // Never looked up as given: answered with the entry document.
      {"/assets/../index.html", "/index.html"},
      {"/assets/%2e%2e/favicon.svg", "/index.html"},
      {"/favicon.svg%00", "/index.html"},
  };
  for (const Served& c : cases) {
    SCOPED_TRACE(c.request);
    const auto served = resolve_asset(assets, c.request);
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->path, c.path);
    // Comparing the bytes as well shows that the reported path and the contents belong to the same
    // file.
    EXPECT_EQ(served->bytes, *assets.get(c.path));
  }
}

TEST(AssetRequest, EachMissIsLoggedBeforeTheNextCandidate) {
  const EmbeddedAssets assets = embedded_assets();
  std::vector<std::string> lines;
  const auto served = resolve_asset(assets, "/dashboard", [&](std::string_view line) { lines.emplace_back(line); });
  ASSERT_TRUE(served.has_value());
  // Each line names the candidate that failed and the one tried next. The last candidate,
  // /index.html, is found and so adds no line of its own.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "asset `/dashboard` not found; trying `/dashboard.html`",
                       "asset `/dashboard.html` not found; trying `/dashboard/index.html`",
                       "asset `/dashboard/index.html` not found; trying `/index.html`",
                   }));

  // Emptied first, so that the check below proves a direct hit logs nothing.
  lines.clear();
  ASSERT_TRUE(resolve_asset(assets, "/favicon.svg", [&](std::string_view l) { lines.emplace_back(l); }));
  EXPECT_TRUE(lines.empty());
}

TEST(AssetRequest, NothingWhenEvenTheEntryDocumentIsMissing) {
  // With no pairs and no entries phf_slot gives no slot, so every look-up misses, the entry
  // document included.
  const EmbeddedAssets empty(EmbeddedFileMap{1, {}, {}});
  std::vector<std::string> lines;
  EXPECT_EQ(resolve_asset(empty, "/", [&](std::string_view l) { lines.emplace_back(l); }), std::nullopt);
  // The closing line names no next candidate, because none is left.
  EXPECT_EQ(lines.back(), "asset `/index.html` not found");
}

TEST(AssetRequest, LookupKeys) {
  struct Case {
    const char* request;
    std::optional<std::string> key;
  };
  // An escape is decoded once and only when two hex digits follow: "/100%25" gives "/100%", while
  // "/a%2" stays as written. The check for ".." comes after decoding, so "%2E%2E" is refused too,
  // but only as a whole part: "/a..b/..c" passes. A refused request has no key at all, which
  // differs from a key that matches no file.
  const Case cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"//", "/index.html"},
      {"/a/b/", "/a/b"},
      {"/a/b//", "/a/b"},  // only one trailing "/" is removed; the empty part names nothing
      {"a", "/a"},
      {"/caf%C3%A9.txt", "/caf\xC3\xA9.txt"},
      {"/100%25", "/100%"},
      {"/50%", "/50%"},
      {"/bad%zzescape", "/bad%zzescape"},
      {"/a%2", "/a%2"},
      {"/..", std::nullopt},
      {"/a/../../etc/passwd", std::nullopt},
      {"/a/%2E%2E/b", std::nullopt},
      {"/a%00b", std::nullopt},
      {"/a..b/..c", "/a..b/..c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(asset_key_for_request(c.request), c.key);
  }
}

TEST(AssetRequest, MediaTypes) {
  // Letter case in the extension does not matter, and a dot in a folder name is no extension, so
  // "/dir.d/file" gets the general binary type, as unknown extensions do.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-CeoU33av.js", "text/javascript"},
      {"/assets/pdf.worker.min-x.mjs", "text/javascript"},
      {"/assets/index-BsDclARP.css", "text/css"},
      {"/favicon.svg", "image/svg+xml"},
      {"/assets/texture.png", "image/png"},
      {"/assets/KaTeX_Main-Regular.ttf", "font/ttf"},
      {"/assets/Display.otf", "font/otf"},
      {"/assets/KaTeX_Math.woff", "font/woff"},
      {"/assets/KaTeX_Math.woff2", "font/woff2"},
      {"/manifest.json", "application/json"},
      {"/favicon.ico", "image/x-icon"},
      {"/a.webp", "image/webp"},
      {"/a.wasm", "application/wasm"},
      {"/UPPER.HTML", "text/html"},
      {"/no-extension", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
      {"/archive.bin", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(media_type_for(path), type) << path;
}

}  // namespace
}  // namespace talvane
