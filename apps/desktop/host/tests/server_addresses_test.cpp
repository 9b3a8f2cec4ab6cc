#include "lib/server_addresses.h"

#include <gtest/gtest.h>

#include <map>

using namespace talvane;

namespace {

ServerAddresses read(const std::map<std::string, std::string>& environment) {
  return server_addresses_from([&](const char* name) -> const char* {
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

}  // namespace

TEST(ServerAddresses, TakesAddressesOfTheirOwnKindOnly) {
  struct Case {
    std::string given;
    std::optional<std::string> api;  // what the page gets for TALVANE_SERVER_URL
  };
  const Case cases[] = {
      {"http://127.0.0.1:9000", "http://127.0.0.1:9000"},
      {"https://api.example.test/v1/", "https://api.example.test/v1"},
      {"HTTP://127.0.0.1:9000", "HTTP://127.0.0.1:9000"},
      {"", std::nullopt},
      {"ws://127.0.0.1:9000", std::nullopt},
      {"127.0.0.1:9000", std::nullopt},
      {"http://", std::nullopt},
      {"http://user:secret@127.0.0.1:9000", std::nullopt},
      {"http://127.0.0.1:9000/?next=x", std::nullopt},
      {"http://127.0.0.1:9000/#x", std::nullopt},
      {"http://127.0.0.1:9000/a b", std::nullopt},
      {"javascript:alert(1)//", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read({{"TALVANE_SERVER_URL", c.given}}).api, c.api) << c.given;

  EXPECT_EQ(read({{"TALVANE_COLLAB_URL", "ws://127.0.0.1:9001"}}).collab, "ws://127.0.0.1:9001");
  EXPECT_EQ(read({{"TALVANE_COLLAB_URL", "wss://collab.example.test"}}).collab, "wss://collab.example.test");
  EXPECT_EQ(read({{"TALVANE_COLLAB_URL", "http://127.0.0.1:9001"}}).collab, std::nullopt);
}

TEST(ServerAddresses, ThePageScriptHoldsOnlyWhatWasGiven) {
  EXPECT_EQ(server_addresses_script({}), "");
  const std::string api_only = server_addresses_script({"http://127.0.0.1:9000", std::nullopt});
  EXPECT_NE(api_only.find(R"({"apiBaseUrl":"http://127.0.0.1:9000"})"), std::string::npos) << api_only;
  const std::string both = server_addresses_script({"http://127.0.0.1:9000", "ws://127.0.0.1:9001"});
  EXPECT_NE(both.find(R"({"apiBaseUrl":"http://127.0.0.1:9000","collabServerUrl":"ws://127.0.0.1:9001"})"),
            std::string::npos)
      << both;
  EXPECT_NE(both.find("__TALVANE_SERVERS__"), std::string::npos);
}
