// Runs a probe page in the real host and reports what the pages can use.
// The report is printed for the record; the test holds the host to what the
// front end relies on.
#include <gtest/gtest.h>

#include <iostream>

#include "host_process.h"

using nlohmann::json;
using talvane::testing::HostSandbox;

namespace {

json run_probe(HostSandbox& sandbox) {
  auto host = sandbox.start({});
  json report;
  // A start under a fully loaded machine can take well over half a minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (report.is_null() && std::chrono::steady_clock::now() < deadline) {
    for (auto& r : sandbox.probes()) {
      if (r.value("probe", "") != "title") continue;
      auto title = r.value("title", "");
      if (title.rfind("probe:", 0) == 0) report = json::parse(title.substr(6));
    }
    if (report.is_null()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  sandbox.kill(host);
  std::filesystem::remove(sandbox.root() / "probe.jsonl");
  return report;
}

TEST(CapabilityProbe, ReportsWhatThePagesCanUse) {
  HostSandbox sandbox{TALVANE_TEST_HOST};
  ASSERT_TRUE(sandbox.start_pulseaudio());
  json first = run_probe(sandbox);
  ASSERT_FALSE(first.is_null()) << "the probe page never reported";
  json second = run_probe(sandbox);
  ASSERT_FALSE(second.is_null());
  std::cout << "capability report: " << second.dump(2) << std::endl;

  EXPECT_EQ(first["secureContext"], true);
  EXPECT_TRUE(first["webAudio"].is_object()) << first["webAudio"];
  EXPECT_EQ(first["webSocket"], true);
  EXPECT_EQ(first["webAssembly"], true);
  EXPECT_TRUE(first["getUserMediaAudio"].is_object()) << first["getUserMediaAudio"];
  // Storage survives a restart of the host.
  EXPECT_TRUE(first["localStoragePreviousRun"].is_null());
  EXPECT_EQ(second["localStoragePreviousRun"], "1");
  EXPECT_EQ(second["indexedDB"]["previousRuns"], 1);
}

}  // namespace
