/*
 * Checks which URLs the opener plugin passes on to the system and in what form, without opening
 * anything. Each test hands the plugin a RecordingLauncher that writes to a list owned by the
 * test, sends open_url with a scope, and then compares both the reply and the list, since a
 * refused URL must not reach the launcher at all.
 */
#include <gtest/gtest.h>

#include "call.h"
#include "framework/core/testing/fake_app.h"
#include "framework/plugins/opener/opener_plugin.h"

namespace talvane::testing {
namespace {

using json = nlohmann::json;

// The opener's URL scope.
const json kScope =
    json::array({{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}});

// Stands in for the browser: keeps the URLs instead of opening them.
class RecordingLauncher final : public framework::UrlLauncher {
 public:
  // The plugin takes ownership of the launcher, so the list is kept by reference for the test to
  // read; it has to outlive the plugin.
  explicit RecordingLauncher(std::vector<std::string>& launched) : launched_(launched) {}
  Status launch(const std::string& url) override {
    launched_.push_back(url);
    return ok();
  }

 private:
  std::vector<std::string>& launched_;
};

struct UrlCase {
  std::string url;
  std::optional<std::string> launched;  // what reaches the system handler; nothing = refused
};

TEST(Opener, OpensOnlyTheSchemesItsScopeAllows) {
  const std::vector<UrlCase> cases = {
      {"https://example.com/path?q=1#top", "https://example.com/path?q=1#top"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://example.com/", "https://example.com/"},
      {"mailto:someone@example.com?subject=Hi", "mailto:someone@example.com?subject=Hi"},
      {"tel:+15551234567", "tel:+15551234567"},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"ftp://example.com/file", std::nullopt},
      {"talvane://session/1", std::nullopt},
      {"example.com", std::nullopt},
      {"https://example.com/a b", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<std::string> launched;
    framework::OpenerPlugin opener(std::make_unique<RecordingLauncher>(launched));
    FakeApp app;
    auto reply = call(opener, app, "open_url", {{"url", c.url}}, kScope);
    EXPECT_EQ(reply.ok(), c.launched.has_value()) << c.url << ": " << (reply.ok() ? "opened" : reply.error());
    if (c.launched) {
      EXPECT_EQ(launched, std::vector<std::string>{*c.launched}) << c.url;
    } else {
      EXPECT_TRUE(launched.empty()) << c.url;
    }
  }
}

// Naming a program in "with" refuses the whole request, even for an allowed URL. A null there
// counts as not given, so exactly one of the two calls launches.
TEST(Opener, RefusesAProgramChosenByThePage) {
  std::vector<std::string> launched;
  framework::OpenerPlugin opener(std::make_unique<RecordingLauncher>(launched));
  FakeApp app;
  EXPECT_FALSE(call(opener, app, "open_url", {{"url", "https://example.com"}, {"with", "/bin/sh"}}, kScope).ok());
  EXPECT_TRUE(call(opener, app, "open_url", {{"url", "https://example.com"}, {"with", nullptr}}, kScope).ok());
  EXPECT_EQ(launched.size(), 1u);
}

TEST(Opener, WithoutAScopeNothingOpens) {
  std::vector<std::string> launched;
  framework::OpenerPlugin opener(std::make_unique<RecordingLauncher>(launched));
  FakeApp app;
  EXPECT_FALSE(call(opener, app, "open_url", {{"url", "https://example.com"}}).ok());
  auto denied = framework::Invocation{"open_url",
                                      {{"url", "https://ads.example.com/x"}},
                                      "main",
                                      kScope,
                                      json::array({{{"url", "https://ads.example.com/*"}}})};
  EXPECT_FALSE(opener.invoke(app, denied, "open_url")->ok());
  EXPECT_TRUE(launched.empty());
}

}  // namespace
}  // namespace talvane::testing
