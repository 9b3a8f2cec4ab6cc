// Sign-up, sign-in, refresh with rotation, sign-out, e-mailed sign-in links.
#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "db/database.h"
#include "support/api.h"
#include "support/eventually.h"
#include "support/speech_clips.h"

using namespace talvane::test;

namespace {

// GoogleTest builds a new fixture for each test. Nearly all tests here sign up the same address,
// so they count on a server that holds no accounts from the test before.
class AuthTest : public ServerTest {
 protected:
  // Returns the whole answer without checking it, as the tests want refused sign-ins as much as
  // successful ones.
  HttpResult login(const std::string& email, const std::string& password) {
    return api.post("/auth/login", {{"email", email}, {"password", password}});
  }
  // The refresh token travels in the body and no access token is sent, so a refresh also works
  // when the access token has run out.
  HttpResult refresh(const std::string& token) { return api.post("/login/refresh", {{"refreshToken", token}}); }
  // The bearer is a parameter of its own and not taken from the account, so that a test can send
  // one user's token against another user's path, or a token that has already been revoked.
  HttpResult revoke(const Account& account, const std::string& bearer, const std::string& token) {
    return api.call("PUT", "/users/" + account.id + "/revoke-auth-tokens/" + token, std::nullopt, bearer);
  }
  // The key of the newest sign-in link in the outbox.
  std::string newest_link_key() {
    const auto outbox = api.outbox();
    // An empty outbox gives an empty key.
    if (outbox.empty()) return {};
    const std::string link = outbox.back()["link"];
    // The 6 is the length of "token=". The key is taken up to the end of the link, so the token
    // has to remain its last parameter.
    return link.substr(link.find("token=") + 6);
  }
};

// Takes the object that holds the fields directly, since sign-up nests them under "auth", sign-in
// puts them in "data" and a refresh answers them bare. A failed ASSERT leaves only this helper;
// the calling test goes on.
void expect_token_fields(const nlohmann::json& data) {
  for (const char* key : {"accessToken", "accessTokenExpiresAt", "refreshToken", "refreshTokenExpiresAt"}) {
    ASSERT_TRUE(data[key].is_string()) << key << " in " << data.dump();
    EXPECT_FALSE(data[key].get<std::string>().empty());
  }
  EXPECT_EQ(data["tokenType"], "bearer");
}

TEST_F(AuthTest, SignUpAnswersTheUserWithTokens) {
  const auto result = api.post("/users", {{"firstName", "Ann"},
                                          {"lastName", "Lee"},
                                          {"name", "Ann Lee"},
                                          {"email", "Ann@Example.com"},
                                          {"password", kGoodPassword},
                                          {"location", "CA"}});
  ASSERT_EQ(result.status, 201) << result.body;
  const auto data = result.json()["data"];
  // The address was sent with capitals and comes back in lower case, the form in which accounts
  // are compared.
  EXPECT_EQ(data["email"], "ann@example.com");
  EXPECT_EQ(data["name"]["fullName"], "Ann Lee");
  EXPECT_EQ(data["name"]["firstName"], "Ann");
  EXPECT_EQ(data["location"], "CA");
  EXPECT_EQ(data["deleted"], false);
  EXPECT_NE(data["role"], "Worker");
  EXPECT_TRUE(data["meta"]["orrisfieldAdmin"].is_null());
  EXPECT_TRUE(data["meta"]["qv"]["createdAt"].is_string());
  // Neither the password nor its hash may appear in an answer, not even to the account's owner.
  EXPECT_FALSE(data.contains("password"));
  EXPECT_FALSE(data.contains("passwordHash"));
  expect_token_fields(data["auth"]);
}

TEST_F(AuthTest, SignUpRefusesBadInput) {
  // A body that is valid in each field. Every case changes one field of it, so a 400 points at
  // that field; if this body became invalid itself, all cases would pass without testing anything.
  const nlohmann::json good = {{"firstName", "Ann"},         {"lastName", "Lee"},         {"name", "Ann Lee"},
                               {"email", "ann@example.com"}, {"password", kGoodPassword}, {"location", "GB"}};
  struct Case {
    const char* field;
    nlohmann::json value;
  };
  // The values cover a wrong format, a wrong type, JSON null, and passwords that are too short,
  // lack a capital or lack a digit. "FR" is a well-formed country code but not one that is
  // accepted, unlike the "GB" in the valid body.
  const Case cases[] = {
      {"email", "not-an-address"}, {"email", 12},      {"password", "short1!"}, {"password", "alllowercase1!"},
      {"password", "NoDigits!!"},  {"location", "FR"}, {"location", nullptr},   {"firstName", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    // A new copy for each case, so that one bad value does not carry over into the next.
    auto body = good;
    body[c.field] = c.value;
    EXPECT_EQ(api.post("/users", body).status, 400);
  }
}

TEST_F(AuthTest, ASecondAccountWithTheSameAddressIsRefused) {
  api.sign_up("ann@example.com");
  // The address differs from the first just in capitals and outer spaces, and the names differ
  // altogether. The 409 therefore shows that addresses are trimmed and lowered before they are
  // compared.
  const auto result = api.post("/users", {{"firstName", "A"},
                                          {"lastName", "L"},
                                          {"name", "A L"},
                                          {"email", "  ANN@example.com "},
                                          {"password", kGoodPassword},
                                          {"location", "GB"}});
  EXPECT_EQ(result.status, 409);
  EXPECT_TRUE(result.json()["message"].is_string());
}

TEST_F(AuthTest, SignUpLoginRefreshAndSignOut) {
  // Signing up already signs in once. These tokens are kept to the end, to show that signing out
  // of one sign-in leaves the other alone.
  const auto account = api.sign_up("ann@example.com");

  const auto signed_in = login("ann@example.com", kGoodPassword);
  ASSERT_EQ(signed_in.status, 200) << signed_in.body;
  const auto data = signed_in.json()["data"];
  expect_token_fields(data);
  EXPECT_EQ(data["self"]["id"], account.id);
  const std::string access = data["accessToken"];
  const std::string refresh_token = data["refreshToken"];
  EXPECT_EQ(api.get("/self", access).status, 200);

  // The refresh answer is not in the envelope.
  const auto refreshed = refresh(refresh_token);
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  const auto pair = refreshed.json();
  EXPECT_FALSE(pair.contains("data"));
  expect_token_fields(pair);
  // A refresh replaces both tokens, not just the access token.
  EXPECT_NE(pair["accessToken"], access);
  EXPECT_NE(pair["refreshToken"], refresh_token);
  const std::string new_access = pair["accessToken"];
  const std::string new_refresh = pair["refreshToken"];
  EXPECT_EQ(api.get("/self", new_access).status, 200);

  // Sign-out sends both revocations with the same access token.
  EXPECT_EQ(revoke(account, new_access, new_refresh).status, 200);
  // The access token revokes itself here. It goes last because it also authorises the revocation
  // of the refresh token.
  EXPECT_EQ(revoke(account, new_access, new_access).status, 200);
  EXPECT_EQ(api.get("/self", new_access).status, 401);
  EXPECT_EQ(refresh(new_refresh).status, 401);
  // The other sign-in (from sign-up) is untouched.
  EXPECT_EQ(api.get("/self", account.access_token).status, 200);
}

TEST_F(AuthTest, TheTwoRevocationsSucceedInEitherOrder) {
  // With the access token first, the second request carries a bearer that has just been revoked
  // and must still answer 200. Otherwise a client that sends the two in that order could not
  // finish signing out.
  for (bool access_first : {true, false}) {
    SCOPED_TRACE(access_first ? "access token first" : "refresh token first");
    // Both rounds run against the same server, where a second sign-up with one address would be
    // refused.
    const auto account = api.sign_up(access_first ? "first@example.com" : "second@example.com");
    const auto& a = account.access_token;
    const auto& r = account.refresh_token;
    EXPECT_EQ(revoke(account, a, access_first ? a : r).status, 200);
    EXPECT_EQ(revoke(account, a, access_first ? r : a).status, 200);
    EXPECT_EQ(api.get("/self", a).status, 401);
    EXPECT_EQ(refresh(r).status, 401);
  }
}

TEST_F(AuthTest, ARevokedTokenCannotRevokeAnotherUsersTokens) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  // Ann's token is sent against Bob's path. The answer is 404, and the next line makes sure that
  // Bob's refresh token was not revoked all the same.
  EXPECT_EQ(revoke(bob, ann.access_token, bob.refresh_token).status, 404);
  EXPECT_EQ(refresh(bob.refresh_token).status, 200);
}

// Two windows refreshing with the same token at once both stay signed in.
TEST_F(AuthTest, ARefreshTokenSentAgainWithinTheGraceGetsTheSamePair) {
  const auto account = api.sign_up("ann@example.com");
  const auto first = refresh(account.refresh_token);
  ASSERT_EQ(first.status, 200);
  // The first refresh has spent this token. Within the grace the server answers with the pair it
  // already made and not with a new one, which is why the whole bodies are compared.
  const auto again = refresh(account.refresh_token);
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.json(), first.json());
  const std::string access = first.json()["accessToken"];
  EXPECT_EQ(api.get("/self", access).status, 200);
  // The pair it was swapped for moves on as usual.
  const std::string next = first.json()["refreshToken"];
  // Answering the repeat did not use up the new refresh token.
  EXPECT_EQ(refresh(next).status, 200);
}

TEST_F(AuthTest, SimultaneousRefreshesAllGetTheSamePair) {
  const auto account = api.sign_up("ann@example.com");
  // Sized before the threads start, so each thread writes to its own element and the vector never
  // moves. No lock is needed, and the joins below come before any reading.
  std::vector<HttpResult> results(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    // The index is captured by value, because the loop goes on changing i while the threads run.
    threads.emplace_back([&, i] {
      // Each thread has its own client, so the requests can overlap and don't wait for one shared
      // connection.
      HttpClient client;
      results[i] = client.send("POST", api.base() + "/login/refresh",
                               nlohmann::json{{"refreshToken", account.refresh_token}}.dump(),
                               {{"Content-Type", "application/json"}});
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) {
    ASSERT_EQ(result.status, 200) << result.body;
    // Whichever request arrives first makes the swap, and the other seven must receive its result.
    // Comparing each with the first answer is enough to show that all eight agree.
    EXPECT_EQ(result.json()["accessToken"], results[0].json()["accessToken"]);
  }
}

// A spent refresh token is refused once its grace is over; a signed-out
// sign-in's pair is not handed out again.
class ShortRefreshGrace : public ServerTest {
 protected:
  // Short enough for a test to wait until the grace is over.
  ShortRefreshGrace() : ServerTest({"--refresh-grace", "1"}) {}
  HttpResult refresh(const std::string& token) { return api.post("/login/refresh", {{"refreshToken", token}}); }
};

TEST_F(ShortRefreshGrace, ASpentRefreshTokenIsRefusedOnceTheGraceIsOver) {
  const auto account = api.sign_up("ann@example.com");
  const auto first = refresh(account.refresh_token);
  ASSERT_EQ(first.status, 200);
  // Repeats the spent token until it is refused. Tries that fall within the grace get the same
  // pair again, so the polling does not disturb the sign-in.
  EXPECT_TRUE(eventually([&] { return refresh(account.refresh_token).status == 401; }));
  const std::string next = first.json()["refreshToken"];
  // Refusing the spent token does not end the sign-in: the token it was swapped for still works.
  EXPECT_EQ(refresh(next).status, 200);
}

TEST_F(ShortRefreshGrace, ASignedOutPairIsNotHandedOutAgain) {
  const auto account = api.sign_up("ann@example.com");
  const auto pair = refresh(account.refresh_token).json();
  const std::string access = pair["accessToken"];
  const std::string refresh_token = pair["refreshToken"];
  // The refresh token goes first and the access token, which authorises both calls, goes last.
  for (const auto& token : {refresh_token, access})
    api.call("PUT", "/users/" + account.id + "/revoke-auth-tokens/" + token, std::nullopt, access);
  // The original token was swapped before the sign-out. Within the grace its repeat would normally
  // be answered with the stored pair, and that would hand out tokens of a sign-in that has ended.
  EXPECT_EQ(refresh(account.refresh_token).status, 401);
}

// However often a sign-in is refreshed, it ends at its maximum age.
class ShortSignIns : public ServerTest {
 protected:
  // With a grace of 0 a spent token is refused at once, so the test below has to move on to the
  // new token after each refresh.
  ShortSignIns() : ServerTest({"--sign-in-max-age", "3", "--refresh-grace", "0"}) {}
};

TEST_F(ShortSignIns, ARefreshDoesNotOutliveTheMaximumAge) {
  const auto account = api.sign_up("ann@example.com");
  std::string token = account.refresh_token;
  const auto first = api.post("/login/refresh", {{"refreshToken", token}}).json();
  const std::string ends = first["refreshTokenExpiresAt"];
  // Times are compared as text, which works because they all have the same width, from year down
  // to milliseconds.
  EXPECT_EQ(first["accessTokenExpiresAt"], ends);  // the sign-in ends before the access token would
  token = first["refreshToken"];
  // Each round spends the current token and keeps the next one, so the sign-in is refreshed
  // continually until the server answers 401. Any other failure returns false and the polling goes
  // on until it gives up, so a server error does not pass for the expected end.
  EXPECT_TRUE(eventually([&] {
    const auto result = api.post("/login/refresh", {{"refreshToken", token}});
    if (result.status != 200) return result.status == 401;
    EXPECT_LE(result.json()["refreshTokenExpiresAt"].get<std::string>(), ends);
    // If the new token were not stored, the next round would send a spent one and get its 401 for
    // that reason, whatever the age of the sign-in.
    token = result.json()["refreshToken"];
    return false;
  }));
}

TEST_F(AuthTest, TokensOfTheWrongKindAreRefused) {
  const auto account = api.sign_up("ann@example.com");
  // The two kinds can't stand in for each other: an access token does not refresh, and a refresh
  // token opens no page. An empty token is refused with the same status.
  EXPECT_EQ(refresh(account.access_token).status, 401);
  EXPECT_EQ(api.get("/self", account.refresh_token).status, 401);
  EXPECT_EQ(refresh("").status, 401);
}

TEST_F(AuthTest, EveryFailedLoginLooksTheSame) {
  api.sign_up("ann@example.com");
  const std::pair<const char*, const char*> cases[] = {
      {"ann@example.com", "Wrong-Passw0rd"}, {"nobody@example.com", kGoodPassword}, {"ann@example.com", ""}};
  // Collects the distinct messages. One entry at the end means that a wrong password, an unknown
  // address and an empty password read alike, so a failed sign-in does not tell whether the
  // address has an account.
  std::set<std::string> messages;
  for (const auto& [email, password] : cases) {
    SCOPED_TRACE(email);
    const auto result = login(email, password);
    EXPECT_EQ(result.status, 401);
    messages.insert(result.json()["message"].get<std::string>());
  }
  EXPECT_EQ(messages.size(), 1u);
  // A leading space and capitals in the address do not stop a correct sign-in.
  EXPECT_EQ(login(" ANN@example.com", kGoodPassword).status, 200);
}

TEST_F(AuthTest, MagicLinkSignsInOnce) {
  const auto account = api.sign_up("ann@example.com");
  ASSERT_EQ(api.post("/auth/generate-magic-link", {{"email", "ann@example.com"}}).status, 200);
  const auto outbox = api.outbox();
  // Signing up sent no mail of its own, so the single entry is the link just asked for.
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["to"], "ann@example.com");
  const std::string link = outbox[0]["link"];
  // rfind with position 0 can match only at the very start, so this asks whether the link begins
  // with that text.
  EXPECT_EQ(link.rfind("talvane://auth/magic?token=", 0), 0u) << link;
  const std::string key = newest_link_key();
  EXPECT_NE(outbox[0]["body"].get<std::string>().find(link), std::string::npos);

  // The log says a mail was queued, but never shows its secret.
  const auto log = server.log();
  EXPECT_NE(log.find("talvane://auth/magic?token=[redacted]"), std::string::npos) << log;
  // The redacted link was found above, so the mail was logged; this makes sure that the key itself
  // appears nowhere else in the log.
  EXPECT_EQ(log.find(key), std::string::npos);

  const auto signed_in = api.post("/auth/login-with-magic-link", {{"magic_link_key", key}});
  ASSERT_EQ(signed_in.status, 200) << signed_in.body;
  expect_token_fields(signed_in.json()["data"]);
  EXPECT_EQ(signed_in.json()["data"]["self"]["id"], account.id);
  // The key was spent by the sign-in above. A spent key and an invented one get the same status.
  EXPECT_EQ(api.post("/auth/login-with-magic-link", {{"magic_link_key", key}}).status, 401);
  EXPECT_EQ(api.post("/auth/login-with-magic-link", {{"magic_link_key", "made-up"}}).status, 401);
}

TEST_F(AuthTest, MailFlowsAnswerTheSameForUnknownAddresses) {
  for (const char* path : {"/auth/generate-magic-link", "/auth/send-forgot-password-email"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(api.post(path, {{"email", "nobody@example.com"}}).status, 200);
  }
  // The answers are 200 as for a known address, and the empty outbox shows that nothing was sent.
  // The caller can't learn from the answer whether an account exists.
  EXPECT_TRUE(api.outbox().empty());
}

TEST_F(AuthTest, ForgotPasswordMailCarriesASignInLink) {
  const auto account = api.sign_up("ann@example.com");
  ASSERT_EQ(api.post("/auth/send-forgot-password-email", {{"email", "Ann@Example.com"}}).status, 200);
  const auto outbox = api.outbox();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["kind"], "password-reset");
  // The key from the reset mail goes to the same endpoint as an ordinary sign-in link.
  const auto signed_in = api.post("/auth/login-with-magic-link", {{"magic_link_key", newest_link_key()}});
  EXPECT_EQ(signed_in.status, 200);
  EXPECT_EQ(server.log().find(newest_link_key()), std::string::npos);
}

TEST_F(AuthTest, TheLogNeverShowsTokens) {
  const auto account = api.sign_up("ann@example.com");
  // A revocation carries the refresh token in the path of the request and the access token in a
  // header, so a log of requests would show the first unless it were masked. The password was sent
  // in the body at sign-up.
  revoke(account, account.access_token, account.refresh_token);
  const auto log = server.log();
  EXPECT_EQ(log.find(account.access_token), std::string::npos);
  EXPECT_EQ(log.find(account.refresh_token), std::string::npos);
  EXPECT_EQ(log.find(account.password), std::string::npos);
}

// Failed sign-ins are limited per account and per client address.
class FewAttempts : public ServerTest {
 protected:
  // The limit per client is above the limit per account, so that three failures on one account do
  // not yet block the client for others.
  FewAttempts() : ServerTest({"--sign-in-failure-limit", "3", "--sign-in-client-failure-limit", "5"}) {}
  HttpResult login(const std::string& email, const std::string& password) {
    return api.post("/auth/login", {{"email", email}, {"password", password}});
  }
};

// The count runs on through the whole test. Ann's three failures bring the client to 3; her
// refused attempt and Bob's success change nothing; Carol makes 4 and Dave 5, both still answered
// 401. Erin then meets the client limit of 5 and gets 429. An attempt added in between would move
// that border.
TEST_F(FewAttempts, RepeatedFailuresWaitWithRetryAfter) {
  api.sign_up("ann@example.com");
  api.sign_up("bob@example.com");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(login("ann@example.com", "Wrong-Passw0rd").status, 401);
  // Refused now even with the right password, before any hashing.
  const auto refused = login("Ann@Example.com", kGoodPassword);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.json()["message"], "Too many attempts. Please wait and try again.");
  // A missing header becomes 0 and fails the next check, so its presence needs no check of its
  // own.
  const long wait = std::stol(refused.header("retry-after").value_or("0"));
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 900);
  // Another account is not held up by Ann's failures...
  EXPECT_EQ(login("bob@example.com", kGoodPassword).status, 200);
  // ...but one client failing on many accounts is.
  EXPECT_EQ(login("carol@example.com", "Wrong-Passw0rd").status, 401);
  EXPECT_EQ(login("dave@example.com", "Wrong-Passw0rd").status, 401);
  EXPECT_EQ(login("erin@example.com", "Wrong-Passw0rd").status, 429);
}

// The signed-in user gets 403 for a wrong current password, not 401, because the token itself is
// good. The failures count all the same, so a stolen session can't be used to try passwords
// without end: after three, even the right one gets 429.
TEST_F(FewAttempts, WrongCurrentPasswordsCountToo) {
  const auto account = api.sign_up("ann@example.com");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(api.put("/self/password", {{"currentPassword", "Wrong-Passw0rd"}, {"newPassword", "N3w-Password"}},
                      account.access_token)
                  .status,
              403);
  }
  const auto refused = api.put("/self/password", {{"currentPassword", kGoodPassword}, {"newPassword", "N3w-Password"}},
                               account.access_token);
  EXPECT_EQ(refused.status, 429);
  EXPECT_TRUE(refused.header("retry-after"));
}

// The stored password hash of an account, read from the database in `data_dir`.
std::string stored_hash(const std::string& data_dir, const std::string& email) {
  talvane::db::Database db(data_dir + "/talvane.sqlite3");
  auto query = db.prepare("SELECT password_hash FROM users WHERE email = ?");
  query.bind_all(email);
  return query.step() ? query.text(0) : std::string();
}

// Hashes made at the cost the server used before (libsodium's moderate
// limits) still sign in, and are made again at the current cost.
TEST(PasswordCost, AnOlderHashSignsInAndIsMadeAgainAtTheCurrentCost) {
  // Declared before both servers, so the folder exists for as long as either of them uses the data
  // in it.
  TempFolder folder;
  const std::string data = folder.file("data");
  {
    // The inner block ends this server before the next one opens the same data folder. Its memory
    // cost of 262144 KiB is 256 MiB.
    ServerProcess before({"--data-dir", data, "--argon2-memory", "262144", "--argon2-iterations", "3"}, true, false);
    Api(before).sign_up("ann@example.com");
  }
  ServerProcess server({"--data-dir", data}, true, false);  // the shipped cost
  const std::string older = stored_hash(data, "ann@example.com");
  // An Argon2 hash records its own cost at the front: m is the memory in KiB, t the number of
  // passes and p the lanes. An old hash can therefore be checked at its old cost, and be told
  // apart from one at the current cost.
  EXPECT_EQ(older.rfind("$argon2id$v=19$m=262144,t=3,p=1$", 0), 0u) << older;
  Api api(server);
  auto login = [&](const std::string& password) {
    return api.post("/auth/login", {{"email", "ann@example.com"}, {"password", password}}).status;
  };
  // The wrong password is tried first, while the old hash is still in place. A new hash can be
  // made only from a password that has been proven right, so this attempt must leave the stored
  // one alone.
  EXPECT_EQ(login("Wrong-Passw0rd"), 401);
  EXPECT_EQ(stored_hash(data, "ann@example.com"), older) << "a wrong password changes nothing";
  EXPECT_EQ(login(kGoodPassword), 200);
  const std::string current = stored_hash(data, "ann@example.com");
  EXPECT_EQ(current.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << current;
  EXPECT_EQ(login(kGoodPassword), 200);
  // Each new hash gets a random salt and so would differ even for the same password and cost. An
  // equal string shows that nothing was written again.
  EXPECT_EQ(stored_hash(data, "ann@example.com"), current) << "a current hash is not made again";
}

// One slow hashing thread, holding only what it ends within its budget: a crowd of
// sign-ins at once overflows it, and those refused are told when to come back.
TEST(PasswordCost, SignInsBeyondTheHashingQueueAnswer429WithRetryAfter) {
  // One hash takes 65536 KiB, which is 64 MiB, and three passes make it slow. Requests that arrive
  // together then wait behind one another, and the queue fills up.
  ServerProcess server({"--argon2-memory", "65536", "--argon2-iterations", "3", "--hashing-memory", "64"}, true, false);
  Api(server).sign_up("ann@example.com");
  constexpr int kCrowd = 24;
  // One element for each thread, sized in advance, so the threads write without a lock.
  std::vector<HttpResult> answers(kCrowd);
  std::vector<std::thread> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    crowd.emplace_back([&, i] {
      Api api(server);
      // All use the right password, so the limit on failed sign-ins plays no part and a 429 can
      // come only from the full queue. The code "busy" checked below confirms it.
      answers[i] = api.post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}});
    });
  }
  for (auto& thread : crowd) thread.join();
  int signed_in = 0, refused = 0;
  for (const auto& answer : answers) {
    if (answer.status == 200) {
      ++signed_in;
    } else {
      EXPECT_EQ(answer.status, 429) << answer.body;
      EXPECT_EQ(answer.json()["code"], "busy");
      EXPECT_GE(std::stol(answer.header("retry-after").value_or("0")), 1);
      ++refused;
    }
  }
  // Just the lower bounds are checked, because how many sign-ins get through depends on the speed
  // of the machine.
  EXPECT_GE(signed_in, 1);
  EXPECT_GE(refused, 1);
  // Once the queue has drained, signing in works again.
  EXPECT_EQ(Api(server).post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}}).status, 200);
}

class ShortLivedTokens : public ServerTest {
 protected:
  // The values are in seconds. The refresh token outlives the access token by one second, which
  // leaves a moment when one has expired and the other has not.
  ShortLivedTokens() : ServerTest({"--access-token-ttl", "2", "--refresh-token-ttl", "3"}) {}
};

TEST_F(ShortLivedTokens, ExpiredTokensAnswer401) {
  const auto account = api.sign_up("ann@example.com");
  EXPECT_EQ(api.get("/self", account.access_token).status, 200);
  // At 2.1 s the access token, good for 2 s, has expired while the refresh token, good for 3 s,
  // has not. The refused revocation below is therefore due to the bearer alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(api.get("/self", account.access_token).status, 401);
  // An expired access token authorises nothing, sign-out included.
  EXPECT_EQ(api.call("PUT", "/users/" + account.id + "/revoke-auth-tokens/" + account.refresh_token, std::nullopt,
                     account.access_token)
                .status,
            401);
  // Brings the total to at least 3.1 s, past the life of the refresh token too.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(api.post("/login/refresh", {{"refreshToken", account.refresh_token}}).status, 401);
}

TEST_F(ShortLivedTokens, ExpiryTimesFollowTheSettings) {
  const auto data = api.post("/users", {{"firstName", "A"},
                                        {"lastName", "L"},
                                        {"name", "A L"},
                                        {"email", "a@example.com"},
                                        {"password", kGoodPassword},
                                        {"location", "GB"}})
                        .json()["data"]["auth"];
  const std::string access = data["accessTokenExpiresAt"];
  const std::string refresh = data["refreshTokenExpiresAt"];
  // The fixed width of 24 characters is what makes the text comparison below a comparison of
  // times.
  EXPECT_EQ(access.size(), 24u) << access;  // 2026-12-15T19:23:38.123Z
  EXPECT_EQ(access.back(), 'Z');
  // Both were issued together with lives of 2 and 3 seconds, so the access token must end first.
  EXPECT_LT(access, refresh);
}

}  // namespace
