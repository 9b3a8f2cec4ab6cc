/*
 * Checks the application context that build_app_context assembles from the embedded assets, the
 * reading of window settings from JSON, and the parsing, printing and ordering of version texts.
 * Every test builds its own input, so no state passes between tests and their order does not
 * matter. The application tests compare with literal values, so a deliberate change of
 * configuration has to be made here too. The settings and version tests check accepted input as
 * well as refusals.
 */
#include <gtest/gtest.h>

#include "context/app_context.h"
#include "context/assets/embedded_assets_table.h"
#include "framework/core/semver.h"

using namespace talvane;
using framework::parse_semver;

TEST(AppConfig, HoldsTheFixedValues) {
  AppContext ctx = build_app_context(embedded_assets());
  const auto& c = ctx.config;
  EXPECT_EQ(c.product_name, "Talvane");
  EXPECT_EQ(c.version, "0.1.0");
  EXPECT_EQ(c.identifier, "com.talvane.desktop");

  // An ASSERT, because front() on an empty vector is undefined behaviour: the test must stop here
  // when the count is wrong.
  ASSERT_EQ(c.windows.size(), 1u);
  const auto& main = c.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_TRUE(main.create);
  EXPECT_EQ(main.url.kind, framework::WindowUrl::Kind::App);
  EXPECT_EQ(main.url.value, "index.html");
  EXPECT_EQ(main.width, 1280);
  EXPECT_EQ(main.height, 800);
  // An unset position is an empty optional, not zero, since zero would be a real coordinate.
  EXPECT_FALSE(main.x.has_value());
  EXPECT_FALSE(main.y.has_value());
  EXPECT_EQ(main.title, "Talvane");
  EXPECT_FALSE(main.drag_drop_enabled);
  EXPECT_TRUE(main.zoom_hotkeys_enabled);
  EXPECT_TRUE(main.decorations);  // removed by the set-up step once the window exists
  EXPECT_TRUE(main.resizable);
  EXPECT_TRUE(main.visible);
}

TEST(AppConfig, DeclaresOnlyTheTalvaneDeepLinkSchemeAndTheUpdaterSettings) {
  AppContext ctx = build_app_context(embedded_assets());
  const auto& plugins = ctx.config.plugins;
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins.begin().key(), "deep-link");  // ascending key order
  // Parsed values are compared, not text, so spacing does not matter, but a further scheme or key
  // would fail.
  EXPECT_EQ(plugins.at("deep-link"), nlohmann::json::parse(R"({"desktop":{"schemes":["talvane"]}})"));
  const auto& updater = plugins.at("updater");
  ASSERT_EQ(updater.at("endpoints").size(), 1u);
  auto endpoint = updater.at("endpoints").at(0).get<std::string>();
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
  EXPECT_TRUE(endpoint.ends_with("/releases/latest.json"));
  // Only the length is compared, so a key that is cut short or empty fails here.
  EXPECT_EQ(updater.at("pubkey").get<std::string>().size(), 152u);
  // These keys have to be absent altogether: contains looks at the key alone, so even a value of
  // false would fail.
  for (auto key : {"windows", "dangerousInsecureTransportProtocol", "dangerousAcceptInvalidCerts",
                   "dangerousAcceptInvalidHostnames"})
    EXPECT_FALSE(updater.contains(key)) << key;
}

TEST(AppConfig, PackageVersionIsParsedFromTheConfiguredText) {
  AppContext ctx = build_app_context(embedded_assets());
  // Ties the parsed version to the configured text; the next check ties it to the literal.
  EXPECT_EQ(ctx.package_info.version, *parse_semver(ctx.config.version));
  EXPECT_EQ(ctx.package_info.version.to_string(), "0.1.0");
}

TEST(AppConfig, DefaultIconIs32SquareWithTransparentCorners) {
  AppContext ctx = build_app_context(embedded_assets());
  const auto& icon = ctx.default_window_icon;
  ASSERT_EQ(icon.width, 32u);
  ASSERT_EQ(icon.height, 32u);
  // Pixels lie row by row, four bytes each with alpha last. For (16, 16) the index is (16 * 32 +
  // 16) * 4 + 3 = 2115. The fixed row length of 32 relies on the size asserted above.
  auto alpha = [&](unsigned x, unsigned y) { return icon.rgba[(y * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(31, 0), 0);
  EXPECT_EQ(alpha(0, 31), 0);
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(16, 16), 255);
  // Referred to, never copied: two contexts share one set of pixels.
  EXPECT_EQ(build_app_context(embedded_assets()).default_window_icon.rgba, icon.rgba);
}

TEST(AppConfig, EmbedsTheFrontEndEntryPage) {
  AppContext ctx = build_app_context(embedded_assets());
  auto page = ctx.assets->get("/index.html");
  ASSERT_TRUE(page.has_value());
  std::string html(page->begin(), page->end());
  EXPECT_NE(html.find("<div id=\"root\">"), std::string::npos);
}

TEST(WindowSettings, KebabCaseKeysAreAliases) {
  // Both switches are set to the opposite of their defaults (see DefaultsOfTheFramework), so an
  // alias that was ignored could not pass unnoticed.
  auto w = framework::window_config_from_json(
      {{"label", "x"}, {"drag-drop-enabled", false}, {"zoom-hotkeys-enabled", true}, {"min-width", 300.0}});
  ASSERT_TRUE(w.ok()) << w.error();
  EXPECT_FALSE(w->drag_drop_enabled);
  EXPECT_TRUE(w->zoom_hotkeys_enabled);
  EXPECT_EQ(w->min_width, 300.0);
}

TEST(WindowSettings, DefaultsOfTheFramework) {
  // An empty object is valid input: even the label may be left out.
  auto w = framework::window_config_from_json(nlohmann::json::object());
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w->width, 800);
  EXPECT_EQ(w->height, 600);
  EXPECT_TRUE(w->drag_drop_enabled);
  EXPECT_FALSE(w->zoom_hotkeys_enabled);
}

TEST(WindowSettings, MalformedSettingsAreRefusedByName) {
  struct Case {
    nlohmann::json settings;
    std::string error;
  };
  // Each case breaks one rule: wrong type, out of range, or no object at all. The error uses the
  // camel-case name even when the kebab-case alias was given, as `user-agent` shows. 1e300 is
  // beyond every built-in integer type, so the range has to be checked before any conversion to
  // one.
  for (const auto& c : {
           Case{{{"width", "wide"}}, "invalid window setting `width`: expected a number"},
           Case{{{"title", 7}}, "invalid window setting `title`: expected a text"},
           Case{{{"resizable", 1}}, "invalid window setting `resizable`: expected true or false"},
           Case{{{"width", 0}}, "invalid window setting `width`: expected a length from 1 to 32767"},
           Case{{{"height", 1e300}}, "invalid window setting `height`: expected a length from 1 to 32767"},
           Case{{{"x", -1e9}}, "invalid window setting `x`: expected a position from -32767 to 32767"},
           Case{{{"user-agent", nlohmann::json::array()}}, "invalid window setting `userAgent`: expected a text"},
           Case{nlohmann::json::array(), "window settings must be a JSON object"},
       }) {
    auto w = framework::window_config_from_json(c.settings);
    ASSERT_FALSE(w.ok()) << c.settings;
    EXPECT_EQ(w.error(), c.error);
  }
  // Null is the same as leaving a setting out; unknown keys are ignored.
  auto w = framework::window_config_from_json({{"width", nullptr}, {"fullscreen", "yes"}});
  ASSERT_TRUE(w.ok()) << w.error();
  EXPECT_EQ(w->width, 800);
}

TEST(SemVer, ParsesValidVersions) {
  // `pre` and `build` count the dot-separated identifiers: "1.2.3-alpha.1" has two before the
  // release and no build part.
  struct Case {
    const char* text;
    unsigned long major, minor, patch;
    size_t pre, build;
  };
  for (auto c :
       {Case{"0.1.0", 0, 1, 0, 0, 0}, Case{"1.2.3-alpha.1", 1, 2, 3, 2, 0}, Case{"10.20.30+build.5", 10, 20, 30, 0, 2},
        Case{"1.0.0-rc.1+sha.abc", 1, 0, 0, 2, 2}, Case{"1.0.0-0A.is.legal", 1, 0, 0, 3, 0}}) {
    auto v = parse_semver(c.text);
    ASSERT_TRUE(v.ok()) << c.text << ": " << v.error();
    EXPECT_EQ(v->major, c.major);
    EXPECT_EQ(v->minor, c.minor);
    EXPECT_EQ(v->patch, c.patch);
    EXPECT_EQ(v->pre.size(), c.pre);
    EXPECT_EQ(v->build.size(), c.build);
    // Printing has to give back the exact text, so the build part must survive parsing.
    EXPECT_EQ(v->to_string(), c.text);
  }
}

TEST(SemVer, RefusesInvalidVersions) {
  // Covers a wrong number of parts, leading zeros, empty identifiers, forbidden characters, a
  // trailing space, and a major number too large for 64 bits.
  for (auto text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.03", "1.2.3-", "1.2.3-01", "1.2.3+",
                    "1.2.3-a..b", "a.b.c", "1.2.3-al$pha", "-1.2.3", "1.2.3 ", "99999999999999999999.0.0"})
    EXPECT_FALSE(parse_semver(text).ok()) << "'" << text << "'";
}

TEST(SemVer, OrdersByPrecedence) {
  // Strictly ascending. A numeric identifier sorts below a textual one (alpha.1 before
  // alpha.beta), numbers compare by value (beta.2 before beta.11), and a pre-release comes before
  // its release.
  const char* ordered[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
                           "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11",
                           "1.0.0-rc.1",  "1.0.0",         "1.0.1",
                           "1.1.0",       "2.0.0"};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i)
    EXPECT_LT(*parse_semver(ordered[i]), *parse_semver(ordered[i + 1])) << ordered[i] << " < " << ordered[i + 1];
  // The build part does not count in comparisons, although to_string keeps it.
  EXPECT_EQ(*parse_semver("1.0.0+a"), *parse_semver("1.0.0+b"));
}
