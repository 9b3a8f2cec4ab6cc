/*
 * Exercises the updater plugin end to end against a local TLS server, with packages signed by the
 * real minisign program and a small shell script as the installer. The usual path is to publish a
 * manifest and package, build an updater, call "check" for a rid, and pass that rid to the
 * download and install commands. Outcomes are read from the script's marker file, the exit code
 * and events the fake app recorded, and the updates folder. Tests of a running download hold the
 * server halfway and post steps to the main loop, so the order of events is fixed rather than
 * timed.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "call.h"
#include "framework/core/base64.h"
#include "framework/core/testing/fake_app.h"
#include "framework/plugins/updater/update_manifest.h"
#include "framework/plugins/updater/updater_plugin.h"
#include "private_home.h"
#include "tls_file_server.h"

namespace talvane::testing {
namespace {

using framework::UpdaterPlugin;
using json = nlohmann::json;
namespace fs = std::filesystem;

std::string base64(const std::string& bytes) { return base64_encode(bytes); }

std::string unbase64(const std::string& text) { return base64_decode(text).value(); }

// Drops the line ends and adds no empty entry for a final one: "a\nb\n" gives "a" and "b", which
// joined() turns back into the same text. The signature cases rely on that round trip.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& p : parts) text += p + "\n";
  return text;
}

// Runs `step` on the main thread, the next time the main loop turns; callable from any thread.
void post_to_main_loop(std::function<void()> step) {
  // The step outlives this call, so it is moved to the heap and deleted by the destroy notice once
  // the source is gone. Default priority keeps it from waiting behind other work as a normal idle
  // source would.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Removing the source makes the step run once, and also triggers the delete below.
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(step)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Paths of the two files rather than their contents, since minisign takes its keys by path.
struct KeyPair {
  std::string public_file, secret_file;
};

// Gives each test its own folder, certificate, server and release key. Tests that loop over cases
// create a separate FakeApp per round, so that events and exit codes do not carry over.
class UpdaterTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = PrivateHome::get() /
           ("updater-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A marker left by an earlier run of the same test would make wait_for_marker succeed at once.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // This folder lies outside dir_ and is shared between tests; several of them assert that it
    // does not exist, so it must be gone before they start.
    fs::remove_all(updates_folder());
    ASSERT_TRUE(run_program({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                             "-days", "1", "-keyout", dir_ + "/key.pem", "-out", dir_ + "/cert.pem"}));
    server_ = std::make_unique<TlsFileServer>(dir_ + "/cert.pem", dir_ + "/key.pem");
    keys_ = make_keys("release");
    marker_ = dir_ + "/installed-marker";
    // Written beside the marker and renamed, so the marker is whole once it exists.
    package_ = "#!/bin/sh\necho installed > '" + marker_ + ".part' && mv '" + marker_ + ".part' '" + marker_ + "'\n";
  }

  // The secret key has no password (-W), so signing never prompts, and -f overwrites existing
  // files. Different names give independent pairs: "stranger" leaves the release keys alone.
  KeyPair make_keys(const std::string& name) {
    KeyPair keys{dir_ + "/" + name + ".pub", dir_ + "/" + name + ".key"};
    EXPECT_TRUE(run_program({"minisign", "-G", "-W", "-f", "-p", keys.public_file, "-s", keys.secret_file}));
    return keys;
  }

  // The Base64 of the signature file minisign writes for `bytes`, released as `version`.
  std::string sign(const std::string& bytes, const KeyPair& keys, bool legacy = false,
                   const std::string& version = "0.2.0", std::optional<std::string> comment = std::nullopt) {
    // Each call overwrites the same two files, so the signature has to be read back before the
    // next one.
    std::string file = dir_ + "/to-sign";
    write_file(file, bytes);
    // The default trusted comment for 0.2.0 is "version:0.2.0", a tab and "file:talvane-0.2.0.sh",
    // matching the file name in package_path. Given a comment, that text is used as it is and the
    // version is ignored.
    std::vector<std::string> argv = {
        "minisign", "-S",
        "-s",       keys.secret_file,
        "-m",       file,
        "-x",       file + ".minisig",
        "-t",       comment.value_or("version:" + version + "\tfile:talvane-" + version + ".sh")};
    // With -l minisign signs the bytes themselves (algorithm "Ed"); otherwise it signs their hash
    // ("ED").
    if (legacy) argv.push_back("-l");
    EXPECT_TRUE(run_program(argv));
    return base64(read_file(file + ".minisig"));
  }

  // The bytes served and the signature are separate arguments, so a test can publish a pair that
  // does not belong together.
  void publish(const std::string& version, const std::string& served, const std::string& signature) {
    // The only platform entry is the one for the machine running the test, so the updater finds
    // its package wherever the test is built.
    json manifest = {{"version", version},
                     {"notes", "Faster start-up"},
                     {"pub_date", "2026-12-01T10:00:00Z"},
                     {"platforms",
                      {{framework::current_platform_key(),
                        {{"url", server_->url(package_path(version))}, {"signature", signature}}}}}};
    server_->put("/releases/latest.json", manifest.dump());
    server_->put(package_path(version), served);
  }

  // Setup goes through app_, even where a test later makes its calls with another app. Without the
  // test CA no certificate file is set, which leaves the system's store to decide.
  std::unique_ptr<UpdaterPlugin> make_updater(bool trust_test_ca = true) {
    UpdaterPlugin::Options options;
    if (trust_test_ca) options.ca_file = dir_ + "/cert.pem";
    auto plugin = std::make_unique<UpdaterPlugin>(options);
    // The key setting is the Base64 of the whole public-key file, comment line included, which is
    // the form parse_minisign_public_key expects.
    json settings = {{"endpoints", {server_->url("/releases/latest.json")}},
                     {"pubkey", base64(read_file(keys_.public_file))}};
    EXPECT_TRUE(plugin->setup(app_, settings).ok());
    return plugin;
  }

  // The last part of this path is the file name the trusted comment has to carry: "0.2.0" gives
  // "/download/talvane-0.2.0.sh".
  std::string package_path(const std::string& version) const { return "/download/talvane-" + version + ".sh"; }

  // Starts a call the way the host does and leaves its answer to the main loop.
  std::shared_ptr<std::optional<framework::Reply>> start(UpdaterPlugin& updater, framework::App& app,
                                                         const std::string& command, json args,
                                                         std::vector<std::string>& order) {
    // The callback shares ownership of the answer, because it may run long after this function has
    // returned. The order list is held by reference and must outlive the call.
    auto answer = std::make_shared<std::optional<framework::Reply>>();
    bool taken =
        updater.invoke_async(app, invocation(command, std::move(args)), command, [answer, &order](framework::Reply r) {
          order.push_back("answered");
          answer->emplace(std::move(r));
        });
    EXPECT_TRUE(taken);
    // Recorded just when the call came back unanswered. An updater that blocked until the end
    // would leave "answered" first and this entry out, and the order checks would fail.
    if (!*answer) order.push_back("call taken, no answer yet");
    return answer;
  }

  // Each turn blocks until a source is ready, so the wait uses no processor time. The posted steps
  // and the answer are both dispatched from here.
  static void run_until(const std::shared_ptr<std::optional<framework::Reply>>& answer) {
    while (!*answer) g_main_context_iteration(nullptr, TRUE);
  }

  std::string updates_folder() const { return PrivateHome::get() / ".cache/com.talvane.desktop/updates"; }

  // The installer runs on after the call; its marker appears once it has finished.
  void wait_for_marker() {
    // Polls 6000 times at 10 ms, so up to about 60 seconds. A failed assertion ends this helper
    // alone; the calling test carries on.
    for (int i = 0; i < 6000 && !fs::exists(marker_); ++i) g_usleep(10000);
    ASSERT_TRUE(fs::exists(marker_)) << "the installer never ran";
  }

  FakeApp app_;
  std::string dir_, marker_, package_;
  KeyPair keys_;
  std::unique_ptr<TlsFileServer> server_;
};

TEST_F(UpdaterTest, ANewerSignedPackageIsDownloadedVerifiedAndRun) {
  // Both signature formats go through the same path, because verify_minisign checks them in
  // separate branches.
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy signature" : "prehashed signature");
    // Otherwise the marker of the first round would count as proof for the second.
    fs::remove(marker_);
    FakeApp app;
    publish("0.2.0", package_, sign(package_, keys_, legacy));
    auto updater = make_updater();
    auto found = value_of(call(*updater, app, "check", json::object()));
    // "check" answers null when there is no update, so the fields may be read only after this.
    ASSERT_TRUE(found.is_object());
    EXPECT_EQ(found["version"], "0.2.0");
    // The fake app's own version is 0.1.0, the value offered versions are compared with throughout
    // these tests.
    EXPECT_EQ(found["currentVersion"], "0.1.0");
    EXPECT_EQ(found["date"], "2026-12-01T10:00:00Z");
    EXPECT_EQ(found["body"], "Faster start-up");

    // The rid ties the install to the update that this check found.
    value_of(call(*updater, app, "download_and_install", {{"rid", found["rid"]}}));
    // The exit code is optional, so this also proves that an exit was requested; an unset one does
    // not equal 0.
    EXPECT_EQ(app.exit_code(), 0);
    wait_for_marker();
    EXPECT_EQ(read_file(marker_), "installed\n");

    auto events = app.events();
    // At least one Started, one Progress and one Finished event.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().payload, json({{"event", "Started"}, {"data", {{"contentLength", package_.size()}}}}));
    EXPECT_EQ(events.back().payload, json({{"event", "Finished"}}));
    size_t received = 0;
    // The first and last events are skipped. How the transfer splits into chunks is up to the
    // network, so only the sum of the lengths is compared.
    for (size_t i = 1; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i].payload["event"], "Progress");
      received += events[i].payload["data"]["chunkLength"].get<size_t>();
    }
    EXPECT_EQ(received, package_.size());
    for (const auto& e : events) {
      EXPECT_EQ(e.target, "main");
      EXPECT_EQ(e.event, UpdaterPlugin::kProgressEvent);
    }
  }
}

TEST_F(UpdaterTest, DownloadThenInstallAsTwoSteps) {
  // Signed explicitly as 1.0.0, since the default comment names 0.2.0 and would be refused for
  // this offer.
  publish("1.0.0", package_, sign(package_, keys_, false, "1.0.0"));
  auto updater = make_updater();
  auto rid = value_of(call(*updater, app_, "check", json::object()))["rid"];
  value_of(call(*updater, app_, "download", {{"rid", rid}}));
  // This asks whether an exit code is set, not whether it is zero: downloading alone must neither
  // end the app nor start the installer.
  EXPECT_FALSE(app_.exit_code());
  EXPECT_FALSE(fs::exists(marker_));
  value_of(call(*updater, app_, "install", {{"rid", rid}}));
  EXPECT_EQ(app_.exit_code(), 0);
  wait_for_marker();
}

// One way to break a good release. The spoiler receives the package and its valid signature and
// may change either before they are published.
struct RefusedPackage {
  const char* what;
  const char* reason;  // part of the refusal's text
  std::function<void(UpdaterTest&, std::string& served, std::string& signature)> spoil;
};

TEST_F(UpdaterTest, PackagesThatFailTheSignatureCheckNeverRun) {
  // Each case gets past the checks before the one it aims at, so the expected reason shows which
  // check refused it.
  const std::vector<RefusedPackage> cases = {
      {"a package changed after signing", "does not match the download",
       [](UpdaterTest&, std::string& served, std::string&) { served += "rm -rf ~\n"; }},
      {"a signature by another key", "another key",
       [](UpdaterTest& t, std::string& served, std::string& signature) {
         // The stranger's signature is valid in itself and names the right version, so the key id
         // is what gives it away.
         signature = t.sign(served, t.make_keys("stranger"));
       }},
      {"a signature that does not match", "does not match the download",
       [](UpdaterTest&, std::string&, std::string& signature) {
         // The second line of the file holds 2 bytes of algorithm, 8 of key id and 64 of
         // signature. Offset 20 is therefore byte 10 of the signature, and flipping one bit there
         // leaves the format and key id intact.
         auto file = lines(unbase64(signature));
         auto raw = unbase64(file[1]);
         raw[20] ^= 0x01;  // inside the signature, after the algorithm and key id
         file[1] = base64(raw);
         signature = base64(joined(file));
       }},
      {"a trusted comment changed after signing", "trusted comment",
       [](UpdaterTest&, std::string&, std::string& signature) {
         // The package signature stays valid here; the second signature, which covers the comment,
         // is the one that fails.
         auto file = lines(unbase64(signature));
         file[2] = "trusted comment: talvane 9.9.9";
         signature = base64(joined(file));
       }},
      {"a signature that is not a signature file", "malformed",
       [](UpdaterTest&, std::string&, std::string& signature) { signature = base64("hello"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeApp app;
    // Fresh copies for each case, so one case's damage does not reach the next.
    std::string served = package_;
    std::string signature = sign(package_, keys_);
    c.spoil(*this, served, signature);
    publish("0.2.0", served, signature);
    auto updater = make_updater();
    auto found = value_of(call(*updater, app, "check", json::object()));
    ASSERT_TRUE(found.is_object());
    auto reply = call(*updater, app, "download_and_install", {{"rid", found["rid"]}});
    ASSERT_FALSE(reply.ok());
    EXPECT_NE(reply.error().find(c.reason), std::string::npos) << reply.error();
    // A refused download must not stay behind as something "install" would accept under the same
    // rid.
    EXPECT_FALSE(call(*updater, app, "install", {{"rid", found["rid"]}}).ok());
    EXPECT_FALSE(app.exit_code());
    EXPECT_FALSE(fs::exists(updates_folder())) << "nothing of the download was written";
  }
  EXPECT_FALSE(fs::exists(marker_));
}

// A validly signed package is installed only as what it was signed as: an older release
// (or another file) offered under a newer version is refused.
TEST_F(UpdaterTest, ASignatureMustNameTheOfferedVersionAndPackage) {
  // The comment is the entire trusted comment to sign, and the reason is text the refusal must
  // contain.
  struct Case {
    const char* what;
    std::string comment;
    const char* reason;
  };
  // Tabs and spaces both separate fields, so the first two cases parse fully and fail on a value,
  // while the last two lack a field.
  const std::vector<Case> cases = {
      {"an older release passed off as 9.9.9", "version:0.1.5\tfile:talvane-0.1.5.sh", "for version 0.1.5, not 9.9.9"},
      {"the right version of another file", "version:9.9.9 file:other.sh",
       "for the package other.sh, not talvane-9.9.9.sh"},
      {"a comment that names neither", "talvane 9.9.9", "does not name its version and package file"},
      {"minisign's default comment", "timestamp:1700000000\tfile:talvane-9.9.9.sh\thashed",
       "does not name its version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeApp app;
    // Key, package and signature are all valid, which leaves the trusted comment as the sole
    // ground for refusal. The empty version is unused because a comment is given.
    publish("9.9.9", package_, sign(package_, keys_, false, "", c.comment));
    auto updater = make_updater();
    auto found = value_of(call(*updater, app, "check", json::object()));
    ASSERT_TRUE(found.is_object());
    EXPECT_EQ(found["version"], "9.9.9");
    auto reply = call(*updater, app, "download_and_install", {{"rid", found["rid"]}});
    ASSERT_FALSE(reply.ok());
    EXPECT_NE(reply.error().find(c.reason), std::string::npos) << reply.error();
    EXPECT_FALSE(app.exit_code());
    EXPECT_FALSE(fs::exists(updates_folder()));
  }
  EXPECT_FALSE(fs::exists(marker_));
  // Signed as what it is offered as, the same package installs.
  publish("9.9.9", package_, sign(package_, keys_, false, "9.9.9"));
  // The counter-check: without it, an updater that refused everything offered as 9.9.9 would pass
  // the cases above.
  auto updater = make_updater();
  auto found = value_of(call(*updater, app_, "check", json::object()));
  value_of(call(*updater, app_, "download_and_install", {{"rid", found["rid"]}}));
  wait_for_marker();
}

TEST_F(UpdaterTest, AnOlderOrEqualVersionIsNoUpdate) {
  // Measured against 0.1.0: one older, one equal, and a pre-release, which semantic versioning
  // places before its release.
  for (const char* version : {"0.0.9", "0.1.0", "0.1.0-rc.1"}) {
    SCOPED_TRACE(version);
    publish(version, package_, sign(package_, keys_));
    auto updater = make_updater();
    // No update is a successful answer holding null, not an error.
    EXPECT_EQ(value_of(call(*updater, app_, "check", json::object())), nullptr);
  }
  // This updater has never run a check, so no rid it is given can refer to a found update.
  EXPECT_FALSE(call(*make_updater(), app_, "download_and_install", {{"rid", 1}}).ok());
  EXPECT_FALSE(fs::exists(marker_));
}

TEST_F(UpdaterTest, OnlyTheConfiguredEndpointAndTrustedCertificatesCount) {
  publish("0.2.0", package_, sign(package_, keys_));
  // The test's certificate is not among the system's: the check fails.
  EXPECT_FALSE(call(*make_updater(false), app_, "check", json::object()).ok());
  // What a page passes as settings is not used.
  auto updater = make_updater();
  // Honouring these values would break the update: names under .invalid never resolve, and "bad"
  // is no minisign key. Success below therefore shows they were ignored.
  json page_settings = {{"endpoint", "https://elsewhere.invalid/latest.json"},
                        {"headers", {{"Authorization", "x"}}},
                        {"timeout", 1},
                        {"pubkey", "bad"}};
  auto found = value_of(call(*updater, app_, "check", page_settings));
  ASSERT_TRUE(found.is_object());
  // The same values go along with the install call, so both commands are covered.
  json install_args = page_settings;
  install_args["rid"] = found["rid"];
  value_of(call(*updater, app_, "download_and_install", install_args));
  wait_for_marker();
}

TEST_F(UpdaterTest, TheMainLoopKeepsTurningWhileADownloadIsInProgress) {
  publish("0.2.0", package_, sign(package_, keys_));
  auto updater = make_updater();
  auto rid = value_of(call(*updater, app_, "check", json::object()))["rid"];
  std::vector<std::string> order;
  // Declared ahead of the hold because the posted step reads it. start() assigns it before
  // run_until turns the loop, so the step finds it filled in.
  std::shared_ptr<std::optional<framework::Reply>> answer;
  // The server sends part of the package, then waits for a step that only the main loop runs.
  server_->hold(package_path("0.2.0"), package_.size() / 2, [&] {
    post_to_main_loop([&] {
      order.push_back("main loop turned mid-download");
      EXPECT_FALSE(*answer);
      // Other calls are answered meanwhile, without waiting for the download.
      auto again = call(*updater, app_, "check", json::object());
      ASSERT_FALSE(again.ok());
      // One operation at a time: while the download runs, even a check is turned away at once with
      // the busy error.
      EXPECT_EQ(again.error(), UpdaterPlugin::kBusy);
      auto install = call(*updater, app_, "install", {{"rid", rid}});
      ASSERT_FALSE(install.ok());
      EXPECT_EQ(install.error(), UpdaterPlugin::kBusy);
      EXPECT_FALSE(app_.exit_code());
      order.push_back("other calls answered");
      // Released last, so the download cannot finish before the busy answers have been checked.
      server_->release();
    });
  });
  answer = start(*updater, app_, "download_and_install", {{"rid", rid}}, order);
  run_until(answer);

  // The exact order is the proof: the call returned first, the loop turned during the transfer,
  // and the answer came after the release.
  EXPECT_EQ(order, (std::vector<std::string>{"call taken, no answer yet", "main loop turned mid-download",
                                             "other calls answered", "answered"}));
  value_of(**answer);
  EXPECT_EQ(app_.exit_code(), 0);
  wait_for_marker();
  auto events = app_.events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().payload["event"], "Started");
  EXPECT_EQ(events.back().payload, json({{"event", "Finished"}}));
  // Once answered, the updater takes the next call again.
  EXPECT_TRUE(value_of(call(*updater, app_, "check", json::object())).is_object());
}

TEST_F(UpdaterTest, AnUpdaterDestroyedMidDownloadCancelsIt) {
  publish("0.2.0", package_, sign(package_, keys_));
  auto updater = make_updater();
  auto rid = value_of(call(*updater, app_, "check", json::object()))["rid"];
  std::vector<std::string> order;
  std::shared_ptr<std::optional<framework::Reply>> answer;
  server_->hold(package_path("0.2.0"), package_.size() / 2, [&] {
    post_to_main_loop([&] {
      // The server is still holding at this point, so the destructor can return only if cancelling
      // works without further data arriving.
      updater.reset();  // cancels the transfer and waits for its worker
      order.push_back("updater gone");
      server_->release();
    });
  });
  answer = start(*updater, app_, "download_and_install", {{"rid", rid}}, order);
  run_until(answer);

  // The caller still gets its answer, and gets it after the destructor has returned rather than
  // from inside it.
  EXPECT_EQ(order, (std::vector<std::string>{"call taken, no answer yet", "updater gone", "answered"}));
  ASSERT_FALSE((*answer)->ok());
  EXPECT_EQ((*answer)->error(), UpdaterPlugin::kCancelled);
  EXPECT_FALSE(app_.exit_code());
  EXPECT_FALSE(fs::exists(updates_folder()));
  EXPECT_FALSE(fs::exists(marker_));
}

TEST_F(UpdaterTest, AnAppEndingMidDownloadCancelsItFirst) {
  publish("0.2.0", package_, sign(package_, keys_));
  auto updater = make_updater();
  // Owned separately from the fixture's app so that it can be destroyed halfway through the
  // download.
  auto app = std::make_unique<FakeApp>();
  auto rid = value_of(call(*updater, *app, "check", json::object()))["rid"];
  std::vector<std::string> order;
  std::shared_ptr<std::optional<framework::Reply>> answer;
  server_->hold(package_path("0.2.0"), package_.size() / 2, [&] {
    post_to_main_loop([&] {
      // The updater outlives the app here, the reverse of the previous test.
      app.reset();  // its managed state ends first: the worker is cancelled and waited for
      order.push_back("app gone");
      server_->release();
    });
  });
  answer = start(*updater, *app, "download_and_install", {{"rid", rid}}, order);
  run_until(answer);

  EXPECT_EQ(order, (std::vector<std::string>{"call taken, no answer yet", "app gone", "answered"}));
  ASSERT_FALSE((*answer)->ok());
  EXPECT_EQ((*answer)->error(), UpdaterPlugin::kCancelled);
  EXPECT_FALSE(fs::exists(updates_folder()));
  EXPECT_FALSE(fs::exists(marker_));
  // The updater itself carries on.
  EXPECT_TRUE(value_of(call(*updater, app_, "check", json::object())).is_object());
}

TEST_F(UpdaterTest, APlainHttpEndpointIsRefused) {
  UpdaterPlugin updater;
  // Setup accepts the address; the refusal comes when a check is made.
  ASSERT_TRUE(updater.setup(app_, {{"endpoints", {"http://localhost:1/latest.json"}}, {"pubkey", ""}}).ok());
  EXPECT_FALSE(call(updater, app_, "check", json::object()).ok());
}

}  // namespace
}  // namespace talvane::testing
