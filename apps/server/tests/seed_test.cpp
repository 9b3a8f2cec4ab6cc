// Seed documents: through the test controls and as a file read at start.
#include <filesystem>
#include <fstream>

#include "support/api.h"

using namespace talvane::test;

namespace {

// The checks sign in as accounts a refused document must not have made; more of those
// than the sign-in limiter lets through from one client.
class SeedTest : public ServerTest {
 protected:
  // ADocumentThatDoesNotFitWritesNothing alone makes seven refused sign-ins for the same email,
  // one for each bad document. With a low limit a later one could be turned away by the limiter
  // instead of getting the 401 that the test expects.
  SeedTest() : ServerTest({"--sign-in-failure-limit", "100", "--sign-in-client-failure-limit", "100"}) {}
};

// Entries of `extra` are merged last and replace a default of the same key: {"password", "short"}
// takes the place of kGoodPassword, while "role" is simply added.
nlohmann::json account(const std::string& email, nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json entry = {{"email", email}, {"password", kGoodPassword}};
  entry.update(extra);
  return entry;
}

// Returns the answer unchecked, because callers expect 200 for an account that exists and 401 for
// one that does not.
HttpResult sign_in(Api& api, const std::string& email, const std::string& password) {
  return api.post("/auth/login", {{"email", email}, {"password", password}});
}

TEST_F(SeedTest, AccountsGetTheirOrganisationAndRoleAndAreKeptOnASecondRun) {
  // The braces matter: a pair that starts with a string becomes an object entry, and a further
  // brace around the object makes it a one-element array. So "organisations" is a list holding one
  // object.
  const nlohmann::json document = {
      {"organisations", {{{"name", "North College"}}}},
      {"accounts",
       {account("ivy@example.com", {{"organisation", "North College"}, {"userType", "instructor"}}),
        account("nina@example.com", {{"role", "Worker"}, {"firstName", "Nina"}, {"lastName", "Park"}})}}};
  ASSERT_EQ(api.post("/__test/seed", document).status, 200);

  const auto ivy = sign_in(api, "ivy@example.com", kGoodPassword);
  ASSERT_EQ(ivy.status, 200) << ivy.body;
  const auto admin = ivy.json()["data"]["self"]["meta"]["orrisfieldAdmin"];
  EXPECT_EQ(admin["user_type"], "instructor");
  EXPECT_EQ(admin["organization"]["name"], "North College");
  const auto nina = sign_in(api, "nina@example.com", kGoodPassword).json()["data"];
  EXPECT_EQ(nina["self"]["role"], "Worker");
  EXPECT_EQ(nina["self"]["name"]["fullName"], "Nina Park");
  // Nina's entry names neither an organisation nor a user type, so this part of her profile is
  // null, where Ivy's is filled from both.
  EXPECT_TRUE(nina["self"]["meta"]["orrisfieldAdmin"].is_null());

  // A changed password survives the next run of the same document.
  ASSERT_EQ(api.put("/self/password", {{"currentPassword", kGoodPassword}, {"newPassword", "N3w-Password!"}},
                    nina["accessToken"].get<std::string>())
                .status,
            200);
  // The document still holds the first password. If the second run wrote accounts again, the
  // changed password would be refused below and the old one accepted.
  ASSERT_EQ(api.post("/__test/seed", document).status, 200);
  EXPECT_EQ(sign_in(api, "nina@example.com", "N3w-Password!").status, 200);
  EXPECT_EQ(sign_in(api, "nina@example.com", kGoodPassword).status, 401);
}

TEST_F(SeedTest, ADocumentThatDoesNotFitWritesNothing) {
  // Ivy's entry comes before the part that does not fit in most of these, so an import that
  // stopped halfway would leave her behind. The misfits are a short password, an unknown
  // organisation, a slash in an id, an unreadable start time, an unknown captioner, a missing
  // session and a string in place of a list.
  const nlohmann::json bad_documents[] = {
      {{"accounts", {account("ivy@example.com"), account("weak@example.com", {{"password", "short"}})}}},
      {{"accounts", {account("ivy@example.com", {{"organisation", "Nowhere"}})}}},
      {{"accounts", {account("ivy@example.com")}}, {"bookings", {{{"id", "b/1"}, {"captioner", "ivy@example.com"}}}}},
      {{"accounts", {account("ivy@example.com")}},
       {"bookings", {{{"id", "b1"}, {"captioner", "ivy@example.com"}, {"startTime", "tomorrow"}}}}},
      {{"accounts", {account("ivy@example.com")}}, {"bookings", {{{"id", "b1"}, {"captioner", "nobody@example.com"}}}}},
      {{"accounts", {account("ivy@example.com")}},
       {"assignments", {{{"orderId", "o1"}, {"session", "missing"}, {"noteTaker", "ivy@example.com"}}}}},
      {{"accounts", "not a list"}},
  };
  for (const auto& document : bad_documents) {
    SCOPED_TRACE(document.dump());
    const auto result = api.post("/__test/seed", document);
    EXPECT_EQ(result.status, 400);
    EXPECT_NE(result.json()["message"].get<std::string>().find("Seed: "), std::string::npos);
    // The password is the right one, so 401 means that the account does not exist. All documents
    // go to the same server, so an account left by one would also show in the rounds after it.
    EXPECT_EQ(sign_in(api, "ivy@example.com", kGoodPassword).status, 401);
  }
}

// The sample that `make run` loads lets someone sign in as each role.
class SampleSeedTest : public ::testing::Test {
 protected:
  // Must stay above `api`: members are built in the order of their declaration, and `api` is built
  // from the running server.
  ServerProcess server{{"--seed", TALVANE_SAMPLE_SEED}};
  Api api{server};
};

TEST_F(SampleSeedTest, EachSampleAccountSignsIn) {
  std::ifstream file(TALVANE_SAMPLE_SEED);
  // The test parses the same file that the server loaded, so an account added to the sample is
  // checked without a change here.
  const auto sample = nlohmann::json::parse(file);
  std::map<std::string, nlohmann::json> users;
  for (const auto& entry : sample["accounts"]) {
    const std::string email = entry["email"];
    const auto result = sign_in(api, email, entry["password"]);
    // Stops the test at the first failure, since the lookups below need an entry in `users` for
    // each email they name.
    ASSERT_EQ(result.status, 200) << email << ": " << result.body;
    users[email] = result.json()["data"];
  }
  auto token = [&](const char* email) { return users.at(email)["accessToken"].get<std::string>(); };
  const auto instructor = users.at("instructor@talvane.test")["self"];
  EXPECT_EQ(instructor["meta"]["orrisfieldAdmin"]["user_type"], "instructor");
  EXPECT_EQ(users.at("notetaker@talvane.test")["self"]["role"], "Worker");

  const auto tasks =
      api.get("/self/sessions/assigned-sessions?isCaptioner=true&isNotetaker=false", token("notetaker@talvane.test"));
  // The counts here and below are tied to the sample: one task and one job for the note taker, one
  // session for the student. Adding bookings or assignments to the file can change them.
  EXPECT_EQ(tasks.json()["data"]["calendar_tasks"].size(), 1u);
  const auto jobs = api.get("/self/sessions/list/notetaker", token("notetaker@talvane.test")).json()["data"];
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(api.get("/self/sessions/" + jobs[0]["id"].get<std::string>(), token("notetaker@talvane.test")).status, 200);
  EXPECT_EQ(api.get("/self/sessions", token("student@talvane.test")).json()["data"].size(), 1u);
  const std::string booking = sample["bookings"][0]["id"];
  EXPECT_EQ(api.get("/sessions/" + booking + "/notetaker-info", "").status, 200);
}

// Starting again with the same file keeps what is there and adds nothing twice.
struct TempDir {
  TempDir() {
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/talvane-seed-test.XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

TEST(SeedFileTest, ASecondStartOnTheSameDataKeepsOneOfEach) {
  // Declared before the servers, so that it is destroyed after them and the directory outlives
  // both.
  const TempDir data;
  { ServerProcess first{{"--seed", TALVANE_SAMPLE_SEED, "--data-dir", data.path}}; }
  // The block above ends the first server before this one starts on the same directory, which by
  // then already holds the seeded records.
  ServerProcess second{{"--seed", TALVANE_SAMPLE_SEED, "--data-dir", data.path}};
  Api api{second};
  const auto result = api.post("/auth/login", {{"email", "student@talvane.test"}, {"password", "Talvane-Local-1"}});
  ASSERT_EQ(result.status, 200) << result.body;
  const auto sessions = api.get("/self/sessions", result.json()["data"]["accessToken"].get<std::string>());
  // Seeding twice without a check for existing records would give two sessions here.
  EXPECT_EQ(sessions.json()["data"].size(), 1u);
}

}  // namespace
