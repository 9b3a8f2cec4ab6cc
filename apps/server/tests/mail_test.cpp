// E-mails written as files a person can open (--write-mail), and the
// password changes their links allow.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/api.h"

using namespace talvane::test;
namespace fs = std::filesystem;

namespace {

// Must differ from kGoodPassword: after a change, a login with this one has to succeed and one
// with the old has to fail.
const std::string kNewPassword = "N3w-Passw0rd!";

class MailFiles : public ServerTest {
 protected:
  MailFiles() : ServerTest({"--write-mail"}) {}

  fs::path folder() const { return fs::path(server.data_dir()) / "mail"; }
  // Directory iteration has no set order, so the paths are sorted by name; back() is therefore the
  // last name and not the latest message. The iterator throws when the folder does not exist, so
  // call this after a message has been written.
  std::vector<fs::path> files() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder())) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::string read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The key of the sign-in link a message carries.
  static std::string link_key(const std::string& text) {
    // Reads from the end of the prefix up to the first character that is not a letter, digit, "-"
    // or "_", so "token=ab-1_Z" followed by a line break gives "ab-1_Z". A text without the link
    // gives an empty string. The cast matters because isalnum is undefined for negative char
    // values.
    const std::string link = "talvane://auth/magic?token=";
    const size_t at = text.find(link);
    if (at == std::string::npos) return {};
    const size_t start = at + link.size();
    size_t end = start;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == '_'))
      ++end;
    return text.substr(start, end - start);
  }
  HttpResult change_password(const std::string& access, const std::string& current) {
    return api.put("/self/password", {{"currentPassword", current}, {"newPassword", kNewPassword}}, access);
  }
  HttpResult login(const std::string& email, const std::string& password) {
    return api.post("/auth/login", {{"email", email}, {"password", password}});
  }
};

TEST_F(MailFiles, AForgotPasswordMailLeadsToAPasswordChange) {
  api.sign_up("ann@example.com");
  ASSERT_EQ(api.post("/auth/send-forgot-password-email", {{"email", "ann@example.com"}}).status, 200);
  const auto written = files();
  // Signing up leaves no message of its own, so the single file is the one just asked for.
  ASSERT_EQ(written.size(), 1u);
  // Only the user can read the folder or the message: the link signs in.
  EXPECT_EQ(fs::status(folder()).permissions(), fs::perms::owner_all);
  // The mask leaves the owner's own bits open and requires every group and other bit to be clear.
  EXPECT_EQ(fs::status(written[0]).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  const std::string text = read(written[0]);
  EXPECT_NE(text.find("To: ann@example.com"), std::string::npos) << text;
  EXPECT_NE(text.find("Subject: Sign in to Talvane to reset your password"), std::string::npos) << text;
  const std::string key = link_key(text);
  ASSERT_FALSE(key.empty()) << text;
  // Holding the key is enough to sign in, so it must not reach the log.
  EXPECT_EQ(server.log().find(key), std::string::npos);

  const auto signed_in = api.post("/auth/login-with-magic-link", {{"magic_link_key", key}});
  ASSERT_EQ(signed_in.status, 200) << signed_in.body;
  const std::string access = signed_in.json()["data"]["accessToken"];
  // The current password is not asked for, once.
  EXPECT_EQ(change_password(access, "forgotten").status, 200);
  EXPECT_EQ(login("ann@example.com", kNewPassword).status, 200);
  EXPECT_EQ(login("ann@example.com", kGoodPassword).status, 401);
  // The same access token fails the second time: the first change used up the allowance, and
  // "forgotten" was not the password at any point.
  EXPECT_EQ(change_password(access, "forgotten").status, 403);
}

TEST_F(MailFiles, AnOrdinarySignInStillNeedsTheCurrentPassword) {
  api.sign_up("ann@example.com");
  // The request differs from the forgotten-password one just in its endpoint, and that decides
  // whether the sign-in may skip the current password.
  api.post("/auth/generate-magic-link", {{"email", "ann@example.com"}});
  const auto signed_in = api.post("/auth/login-with-magic-link", {{"magic_link_key", link_key(read(files().back()))}});
  ASSERT_EQ(signed_in.status, 200);
  EXPECT_EQ(change_password(signed_in.json()["data"]["accessToken"], "forgotten").status, 403);
}

TEST_F(MailFiles, AnInvitedPersonSetsTheirFirstPassword) {
  const auto teacher = api.sign_up("teacher@example.com");
  api.seed_organisation({{"teacher@example.com", "instructor"}});
  const auto invited =
      api.post("/self/students/invite",
               {{"students", {{{"email", "stu@example.com"}, {"firstName", "Stu"}, {"lastName", "Dent"}}}}},
               teacher.access_token);
  ASSERT_EQ(invited.status, 200) << invited.body;
  const auto written = files();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NE(written[0].filename().string().find("invitation"), std::string::npos);
  const auto signed_in = api.post("/auth/login-with-magic-link", {{"magic_link_key", link_key(read(written[0]))}});
  ASSERT_EQ(signed_in.status, 200);
  // An invited person has had no password yet, so the current one is sent empty.
  EXPECT_EQ(change_password(signed_in.json()["data"]["accessToken"], "").status, 200);
  EXPECT_EQ(login("stu@example.com", kNewPassword).status, 200);
}

// Starts its own server, since the one in MailFiles runs with the flag.
TEST(Mail, NoFileIsWrittenWithoutTheFlag) {
  ServerProcess server;
  Api api(server);
  api.sign_up("ann@example.com");
  // The request has to succeed first, or a missing folder would prove nothing.
  ASSERT_EQ(api.post("/auth/generate-magic-link", {{"email", "ann@example.com"}}).status, 200);
  EXPECT_FALSE(fs::exists(fs::path(server.data_dir()) / "mail"));
}

}  // namespace
