// The envelope, error bodies, statuses and the test controls.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "support/api.h"
#include "support/eventually.h"

using namespace talvane::test;

namespace {

// Exercises the server over HTTP and on disk: the shape of its answers, the switches that exist
// for tests, and what its SQLite file holds. Tests on the fixture use the server and client it
// supplies, while the plain tests start their own ServerProcess because they need other flags or a
// chosen data folder. Failed requests are mostly judged by one shared helper, so they are held to
// the same body. The storage tests go around the server and read raw bytes or rows from the
// database file, and the restart tests run two servers one after the other on the same folder.
class EnvelopeTest : public ServerTest {};

// An ASSERT here returns from this helper only, so the calling test goes on with its next case.
// The content type is compared whole, so even an added charset would fail.
void expect_error_body(const HttpResult& result, long status) {
  EXPECT_EQ(result.status, status) << result.body;
  const auto body = result.json();
  ASSERT_TRUE(body.is_object()) << result.body;
  EXPECT_EQ(body["status"], "error");
  EXPECT_TRUE(body["message"].is_string());
  EXPECT_FALSE(body["message"].get<std::string>().empty());
  EXPECT_EQ(result.header("content-type").value_or(""), "application/json");
}

TEST_F(EnvelopeTest, SuccessfulAnswersAreInTheEnvelope) {
  const auto account = api.sign_up("ann@example.com");
  const auto result = api.get("/self", account.access_token);
  ASSERT_EQ(result.status, 200);
  const auto body = result.json();
  EXPECT_EQ(body["status"], "success");
  EXPECT_TRUE(body["data"].is_object());
  // Asks for absence, not for null: contains() would be true for a key holding null.
  EXPECT_FALSE(body.contains("meta"));
  EXPECT_EQ(result.header("cache-control").value_or(""), "no-store");
}

TEST_F(EnvelopeTest, PagedListsCarryEveryPaginationField) {
  const auto account = api.sign_up("ann@example.com");
  const auto body = api.get("/self/sessions/list?perPage=20&currentPage=1", account.access_token).json();
  EXPECT_EQ(body["status"], "success");
  EXPECT_TRUE(body["data"].is_array());
  const auto pagination = body["meta"]["pagination"];
  // Only presence is checked, since prevPage and nextPage are there with a null value.
  for (const char* key : {"total", "perPage", "currentPage", "lastPage", "from", "to", "prevPage", "nextPage"})
    EXPECT_TRUE(pagination.contains(key)) << key;
  // A new account has no sessions, and an empty list still counts as one page: total 0, lastPage
  // 1, with no page on either side.
  EXPECT_EQ(pagination["total"], 0);
  EXPECT_EQ(pagination["lastPage"], 1);
  EXPECT_TRUE(pagination["prevPage"].is_null());
  EXPECT_TRUE(pagination["nextPage"].is_null());
}

TEST_F(EnvelopeTest, FailuresCarryAnErrorBodyWithTheirStatus) {
  const auto account = api.sign_up("ann@example.com");
  struct Case {
    const char* method;
    const char* path;
    // Sent byte for byte, so a case can hold text that is not JSON at all. Without a value the
    // request has no body and no Content-Type.
    std::optional<std::string> raw_body;
    bool signed_in;
    long status;
  };
  const Case cases[] = {
      {"GET", "/no/such/route", std::nullopt, true, 404},
      {"DELETE", "/self", std::nullopt, true, 405},
      {"GET", "/self", std::nullopt, false, 401},
      {"POST", "/self/sessions", std::string("{not json"), true, 400},
      {"POST", "/self/sessions", std::string("[1, 2]"), true, 400},
      {"POST", "/self/sessions", std::string("{\"title\": 7}"), true, 400},
      {"POST", "/auth/login", std::string("{}"), false, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    std::map<std::string, std::string> headers;
    if (c.raw_body) headers["Content-Type"] = "application/json";
    // The 404 and 405 cases are signed in, so a missing token cannot be what turns them away.
    if (c.signed_in) headers["Authorization"] = "Bearer " + account.access_token;
    HttpClient client;
    expect_error_body(client.send(c.method, api.base() + c.path, c.raw_body, headers), c.status);
  }
}

TEST_F(EnvelopeTest, IdsThatAreNotUuidsAnswer404) {
  const auto account = api.sign_up("ann@example.com");
  // Sent with a good token, so the bad id alone explains the 404. The third path has the length
  // and dashes of a UUID but ends in g, which is no hex digit; others hide a slash or a quote
  // behind percent signs.
  const char* paths[] = {
      "/self/folders/not-a-uuid",
      "/self/folders/1234/access",
      "/self/folders/00000000-0000-4000-8000-00000000000g",
      "/self/uploads/xyz/get-presigned-url",
      "/self/sessions/a%2Fb",
      "/self/sessions/%27%20OR%201%3D1",
      "/self/sessions/%2531",  // decoded once, to "%31": not an id
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    expect_error_body(api.get(path, account.access_token), 404);
  }
}

TEST_F(EnvelopeTest, BadTokensAnswer401) {
  // An unknown token, an empty one, another scheme, and a value with too many parts.
  const char* headers[] = {"Bearer nonsense", "Bearer ", "Basic dXNlcjpwYXNz", "Bearer a b c"};
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    HttpClient client;
    expect_error_body(client.send("GET", api.base() + "/self", std::nullopt, {{"Authorization", header}}), 401);
  }
}

TEST_F(EnvelopeTest, InjectedFaultsFailTheNextCallsToAPath) {
  const auto account = api.sign_up("ann@example.com");
  // With a count of 2 the first two calls to /self answer 503 and the third 200. The folder list
  // called in between must neither fail nor use up one of the two.
  ASSERT_EQ(api.post("/__test/faults", {{"path", "/self"}, {"status", 503}, {"count", 2}}).status, 200);
  expect_error_body(api.get("/self", account.access_token), 503);
  EXPECT_EQ(api.get("/self/folders/list", account.access_token).status, 200);  // another path is untouched
  expect_error_body(api.get("/self", account.access_token), 503);
  EXPECT_EQ(api.get("/self", account.access_token).status, 200);
}

TEST_F(EnvelopeTest, FaultsCanBeLimitedToOneMethod) {
  const auto account = api.sign_up("ann@example.com");
  // No count is given, and one PUT fails before the next succeeds. The GET goes first to show that
  // another method does not spend the fault.
  api.post("/__test/faults", {{"path", "/self"}, {"method", "PUT"}, {"status", 500}});
  EXPECT_EQ(api.get("/self", account.access_token).status, 200);
  EXPECT_EQ(api.put("/self", {{"location", "US"}}, account.access_token).status, 500);
  EXPECT_EQ(api.put("/self", {{"location", "US"}}, account.access_token).status, 200);
}

TEST_F(EnvelopeTest, HeldCallsToAPathWaitUntilLetGo) {
  const auto account = api.sign_up("ann@example.com");
  ASSERT_EQ(api.post("/__test/holds", {{"path", "/self"}}).status, 200);
  Api waiting(server);  // a connection of its own
  // The async policy starts the call on its own thread at once; a deferred one would not run until
  // get(). The future is declared after the client and its destructor waits for the call, so the
  // captured references stay valid until the thread is done.
  auto held = std::async(std::launch::async, [&] { return waiting.get("/self", account.access_token); });
  // The other paths are answered meanwhile, and the held call is not.
  EXPECT_EQ(api.get("/self/folders/list", account.access_token).status, 200);
  // Waiting zero seconds only polls: timeout means the call has not finished.
  EXPECT_EQ(held.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  ASSERT_EQ(api.call("DELETE", "/__test/holds").status, 200);
  const auto answer = held.get();
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.json()["data"]["email"], "ann@example.com");
}

TEST_F(EnvelopeTest, ResetEmptiesTheDatabase) {
  const auto account = api.sign_up("ann@example.com");
  api.create_session(account, "Lecture");
  api.post("/auth/generate-magic-link", {{"email", "ann@example.com"}});
  ASSERT_EQ(api.post("/__test/reset", nlohmann::json::object()).status, 200);
  // Both the old token and the old password must fail, so the sign-in and the account are gone.
  EXPECT_EQ(api.get("/self", account.access_token).status, 401);
  EXPECT_EQ(api.post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}}).status, 401);
  EXPECT_TRUE(api.outbox().empty());
  // The schema is still there.
  const auto again = api.sign_up("ann@example.com");
  EXPECT_EQ(api.get("/self/sessions", again.access_token).json()["data"].size(), 0u);
}

TEST_F(EnvelopeTest, TheDatabaseLivesInTheDataFolderInWalMode) {
  api.sign_up("ann@example.com");
  namespace fs = std::filesystem;
  const std::string file = server.data_dir() + "/talvane.sqlite3";
  EXPECT_TRUE(fs::exists(file));
  // SQLite removes this file when the last connection closes cleanly, so it has to be looked for
  // while the server runs.
  EXPECT_TRUE(fs::exists(file + "-wal"));
  // Only its owner can read it: it holds password hashes.
  EXPECT_EQ(fs::status(server.data_dir()).permissions(), fs::perms::owner_all);
  // The mask leaves the owner's bits out of the comparison: 0600 gives none, while 0640 would
  // leave group_read.
  EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// A file that cannot be opened gives an empty string, not an error, so callers must also look for
// something they know is stored.
std::string read_all(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST_F(EnvelopeTest, TheDatabaseHoldsNoTokenOrPasswordInClear) {
  const auto account = api.sign_up("ann@example.com");
  const auto login =
      api.post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}}).json()["data"];
  // In WAL mode recent commits can sit in the -wal file until a checkpoint, so the main file alone
  // could miss them.
  const std::string stored =
      read_all(server.data_dir() + "/talvane.sqlite3") + read_all(server.data_dir() + "/talvane.sqlite3-wal");
  ASSERT_NE(stored.find("ann@example.com"), std::string::npos);  // the bytes are readable at all
  // Covers the tokens from sign-up and from login. Searching raw bytes needs no list of tables or
  // columns to keep up to date.
  for (const std::string& secret : {account.access_token, account.refresh_token, account.password,
                                    login["accessToken"].get<std::string>(), login["refreshToken"].get<std::string>()})
    EXPECT_EQ(stored.find(secret), std::string::npos);
}

TEST(Outbox, KeepsNoSecretWithoutTestControls) {
  ServerProcess server({}, false);
  Api api(server);
  api.sign_up("ann@example.com");
  ASSERT_EQ(api.post("/auth/generate-magic-link", {{"email", "ann@example.com"}}).status, 200);
  const std::string stored =
      read_all(server.data_dir() + "/talvane.sqlite3") + read_all(server.data_dir() + "/talvane.sqlite3-wal");
  const std::string link = "talvane://auth/magic?token=";
  size_t found = 0;
  // Every copy of the link is checked, as the two files may hold several. The 10 is the length of
  // "[redacted]".
  for (size_t at = stored.find(link); at != std::string::npos; at = stored.find(link, at + 1)) {
    ++found;
    EXPECT_EQ(stored.compare(at + link.size(), 10, "[redacted]"), 0);
  }
  // Without this the test would pass when no link was stored and the loop never ran.
  EXPECT_GT(found, 0u);
}

TEST(TestControls, AreAbsentWithoutTheFlag) {
  ServerProcess server({}, false);
  Api api(server);
  EXPECT_EQ(api.call("GET", "/__test/outbox").status, 404);
  EXPECT_EQ(api.post("/__test/reset", nlohmann::json::object()).status, 404);
  EXPECT_EQ(api.post("/__test/faults", {{"path", "/self"}, {"status", 500}}).status, 404);
  EXPECT_EQ(api.post("/__test/holds", {{"path", "/self"}}).status, 404);
}

// Rows of a table in a database file no server holds open.
int64_t count_rows(const std::string& file, const std::string& table) {
  sqlite3* db = nullptr;
  // Stays -1 when opening, preparing or stepping fails, so a missing table cannot pass for an
  // empty one.
  int64_t count = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    // A table name cannot be bound as a parameter, so it is joined into the text; callers pass
    // fixed names.
    if (sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
      count = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
  }
  // Needed even after a failed open, which can still hand back a handle.
  sqlite3_close(db);
  return count;
}

TEST(Startup, AnExistingDataFolderIsTightened) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/talvane-loose.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // A folder inside the temporary one, because mkdtemp already creates its own with mode 0700 and
  // would leave nothing to tighten.
  const std::string dir = std::string(pattern) + "/data";
  fs::create_directories(dir);
  // Sets 0755 explicitly, whatever the umask made of the new folder.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  const std::string file = dir + "/talvane.sqlite3";
  { std::ofstream touch(file); }
  ::chmod(file.c_str(), 0644);
  {
    ServerProcess server({"--data-dir", dir});
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  }
  fs::remove_all(pattern);
}

TEST(Startup, ExpiredTokensAndKeysArePurged) {
  char pattern[] = "/tmp/talvane-purge.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = std::string(pattern) + "/data";
  const std::vector<std::string> args = {"--data-dir",          dir, "--access-token-ttl", "1",
                                         "--refresh-token-ttl", "1", "--sign-in-link-ttl", "1"};
  std::string expired_access;
  {
    ServerProcess server(args);
    Api api(server);
    expired_access = api.sign_up("ann@example.com").access_token;
    api.post("/auth/generate-magic-link", {{"email", "ann@example.com"}});
    // Polls until the token is refused instead of sleeping for a fixed time.
    ASSERT_TRUE(eventually([&] { return api.get("/self", expired_access).status == 401; }));
  }
  const std::string file = dir + "/talvane.sqlite3";
  // Rows are still there after expiry and shutdown, so the zeros below come from the restart.
  EXPECT_GT(count_rows(file, "auth_tokens"), 0);
  { ServerProcess restarted(args); }  // purges as it starts
  EXPECT_EQ(count_rows(file, "auth_tokens"), 0);
  EXPECT_EQ(count_rows(file, "sign_ins"), 0);
  EXPECT_EQ(count_rows(file, "sign_in_keys"), 0);
  // The purge must leave the account itself alone.
  EXPECT_EQ(count_rows(file, "users"), 1);
  std::filesystem::remove_all(pattern);
}

TEST(Startup, MigrationsKeepDataAcrossRestarts) {
  char pattern[] = "/tmp/talvane-restart.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = std::string(pattern) + "/data";
  std::string token;
  {
    ServerProcess server({"--data-dir", dir});
    Api api(server);
    token = api.sign_up("ann@example.com").access_token;
  }
  ServerProcess server({"--data-dir", dir});
  Api api(server);
  // The token was issued by the first process, so its record must have outlived the restart.
  EXPECT_EQ(api.get("/self", token).status, 200);
  std::filesystem::remove_all(pattern);
}

}  // namespace
