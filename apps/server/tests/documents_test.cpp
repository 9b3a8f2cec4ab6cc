// Collaboration document tokens: who gets which right on which notes, and what a token says.
#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "support/api.h"

using namespace talvane::test;

namespace {

// Asks a running server for document tokens as several accounts, checks the right granted or the
// refusal, and takes tokens apart to check payload, signature and issue stamps. The fixture gives
// every test an owner with a session in a shared folder, a viewer with access to that folder and
// an outsider with none. A token is a Base64 JSON payload, a dot and a MAC; decode_part reads the
// payload, while the key and the record of withdrawals are read straight from the server's data
// folder. Tests that need a booking or an assignment seed it after signing up the accounts it
// names by email.
nlohmann::json decode_part(const std::string& part) {
  // Decoding never lengthens the text (four characters give three bytes), so a buffer of the
  // text's size is enough.
  std::string bytes(part.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), part.data(), part.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
    throw std::runtime_error("not URL-safe Base64: " + part);
  // Cuts off the unused zero bytes, which the JSON parser would otherwise reject as trailing
  // input.
  bytes.resize(length);
  return nlohmann::json::parse(bytes);
}

std::string ascii_upper(std::string text) {
  // toupper is undefined for negative values, which a plain char can hold; hence the cast to
  // unsigned char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class DocumentsTest : public ServerTest {
 protected:
  // Tokens live 90 seconds here, the figure behind the 90'000 ms bounds on "exp" below.
  DocumentsTest() : ServerTest({"--document-token-ttl", "90"}) {}

  // The order matters: the organisation is seeded by email once the accounts exist, and the
  // session is in the folder before the folder is shared, which is how the viewer comes to see it.
  void SetUp() override {
    owner = api.sign_up("owner@example.com");
    viewer = api.sign_up("viewer@example.com");
    outsider = api.sign_up("outsider@example.com");
    api.seed_organisation({{"owner@example.com", "instructor"}, {"viewer@example.com", "student"}});
    session = api.create_session(owner, "Cell biology");
    folder = api.create_folder(owner, "Shared biology");
    api.put("/self/sessions/" + session, {{"folderId", folder}}, owner.access_token);
    api.post("/self/folders/" + folder + "/access", {{"grants", {{{"userId", viewer.id}}}}, {"role", "viewer"}},
             owner.access_token);
  }

  // Returns the whole answer, for tests that look at the token itself or at the status of a bad
  // request.
  HttpResult token(const Account& account, const std::string& name) {
    return api.post("/self/documents/token", {{"documentName", name}}, account.access_token);
  }

  // The right granted, or the status when refused.
  std::string right(const Account& account, const std::string& name) {
    // Granted rights and refusals share one string, so a table can expect "write" in one row and
    // "403" in the next.
    const auto result = token(account, name);
    if (result.status != 200) return std::to_string(result.status);
    return result.json()["data"]["right"];
  }

  // The file holds the key as hex text; 64 digits become the 32 raw bytes that the HMAC check
  // needs.
  std::string signing_key() const {
    std::ifstream in(server.data_dir() + "/collab-secret");
    std::string hex;
    in >> hex;
    std::string key(32, '\0');
    sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex.data(), hex.size(), nullptr, nullptr,
                   nullptr);
    return key;
  }

  Account owner, viewer, outsider;
  std::string session, folder;
};

TEST_F(DocumentsTest, RightsFollowTheSession) {
  const std::string notes = "notes:" + session;
  // The two refusals differ: 403 goes to someone who can see the session but not these notes, 404
  // to someone who cannot see the session at all. So the outsider gets 404 even for a name ending
  // in their own id.
  const struct {
    const Account* who;
    std::string name;
    std::string expected;
  } cases[] = {
      {&owner, notes, "write"},
      {&viewer, notes, "403"},  // the owner's personal notes
      {&outsider, notes, "404"},
      {&viewer, notes + "-" + viewer.id, "write"},
      {&owner, notes + "-" + viewer.id, "403"},
      {&outsider, notes + "-" + outsider.id, "404"},
      {&owner, notes + "-ProNotes", "read"},  // written only by the assigned note-taker
      {&viewer, notes + "-ProNotes", "read"},
      {&outsider, notes + "-ProNotes", "404"},
      {&owner, notes + ".aiNotes", "read"},
      {&viewer, notes + ".aiNotes", "read"},
      {&outsider, notes + ".aiNotes", "404"},
      {&owner, session, "404"},  // no kind: never the caption room's name
      {&owner, "captions:" + session, "404"},
      {&owner, "notes:", "404"},
      {&owner, "notes:unknown-session", "404"},
  };
  for (const auto& c : cases) EXPECT_EQ(right(*c.who, c.name), c.expected) << c.who->email << " on " << c.name;
}

TEST_F(DocumentsTest, TheAssignedNoteTakerWritesOnlyTheProfessionalNotes) {
  // Ivy is given no share of the folder; what she may open below comes from the assignment alone.
  const auto ivy = api.sign_up("ivy@example.com");
  const auto other = api.create_session(owner, "Not assigned");
  const auto seeded = api.post(
      "/__test/seed", {{"assignments", {{{"orderId", "order-1"}, {"session", session}, {"noteTaker", ivy.email}}}}});
  ASSERT_EQ(seeded.status, 200) << seeded.body;

  const std::string notes = "notes:" + session;
  EXPECT_EQ(right(ivy, notes + "-ProNotes"), "write");
  EXPECT_EQ(right(ivy, notes + ".aiNotes"), "read");
  EXPECT_EQ(right(ivy, notes), "403");  // the owner's personal notes stay theirs
  EXPECT_EQ(right(ivy, notes + "-" + ivy.id), "write");
  EXPECT_EQ(right(ivy, notes + "-" + viewer.id), "403");
  // The assignment covers one session: another session of the same owner stays invisible to her,
  // hence 404 rather than 403.
  EXPECT_EQ(right(ivy, "notes:" + other + "-ProNotes"), "404");
  EXPECT_EQ(right(owner, notes + "-ProNotes"), "read");
}

TEST_F(DocumentsTest, RecordingNotesBelongToWhoeverOpensThemFirst) {
  // The id belongs to no session, so the name is taken as a recording's notes. The viewer's first
  // request claims it, the second shows that the claim holds for its holder, and the owner then
  // gets 404.
  const std::string name = "notes:0c6f3a52-8a8e-4d47-9d5e-3f1f2b4c5d6e";
  EXPECT_EQ(right(viewer, name), "write");
  EXPECT_EQ(right(viewer, name), "write");
  EXPECT_EQ(right(owner, name), "404");
}

TEST_F(DocumentsTest, BadRequestsAreRefused) {
  EXPECT_EQ(api.post("/self/documents/token", {{"documentName", "notes:" + session}}).status, 401);
  EXPECT_EQ(api.post("/self/documents/token", nlohmann::json::object(), owner.access_token).status, 400);
  EXPECT_EQ(api.post("/self/documents/token", {{"documentName", 7}}, owner.access_token).status, 400);
  // 406 characters with the prefix: refused as malformed, not looked up and reported as an unknown
  // session with 404.
  EXPECT_EQ(token(owner, "notes:" + std::string(400, 'a')).status, 400);
}

TEST_F(DocumentsTest, TheTokenIsSignedForOneUserDocumentAndRight) {
  // Read before the request, in milliseconds like the token's stamps, so it is a lower bound for
  // "iat".
  const auto before =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const auto result = token(viewer, "notes:" + session + "-ProNotes");
  ASSERT_EQ(result.status, 200) << result.body;
  const auto data = result.json()["data"];
  const std::string text = data["token"];
  const auto dot = text.find('.');
  ASSERT_NE(dot, std::string::npos);
  // The MAC is computed over this Base64 text, not over the decoded JSON, so it is kept as it came
  // for the check below.
  const std::string body = text.substr(0, dot);

  const auto payload = decode_part(body);
  EXPECT_EQ(payload["v"], 1);
  EXPECT_EQ(payload["sub"], viewer.id);
  EXPECT_EQ(payload["doc"], "notes:" + session + "-ProNotes");
  EXPECT_EQ(payload["right"], "read");
  // The name others see in the document's presence is the account's.
  EXPECT_EQ(payload["name"], "viewer Tester");
  EXPECT_FALSE(payload.contains("role"));
  const int64_t expires = payload["exp"];
  // The life of 90 seconds, plus up to five for the request itself: with before at 1'000'000,
  // "exp" lies between 1'090'000 and 1'095'000.
  EXPECT_GE(expires, before + 90'000);
  EXPECT_LE(expires, before + 95'000);
  const int64_t issued = payload["iat"];
  EXPECT_GE(issued, before);
  // A token lives at least its full 90 seconds from the moment it is stamped.
  EXPECT_LE(issued, expires - 90'000);
  EXPECT_EQ(data["documentName"], payload["doc"]);

  const std::string key = signing_key();
  std::string mac(crypto_auth_hmacsha256_BYTES, '\0');
  size_t length = 0;
  const std::string mac_text = text.substr(dot + 1);
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(mac.data()), mac.size(), mac_text.data(),
                              mac_text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
            0);
  // Returns 0 when the MAC matches. It reads 32 bytes from both the MAC and the key without being
  // told their sizes, so both buffers must be that long.
  EXPECT_EQ(crypto_auth_hmacsha256_verify(reinterpret_cast<const unsigned char*>(mac.data()),
                                          reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                                          reinterpret_cast<const unsigned char*>(key.data())),
            0);

  // The key never leaves the data folder's owner.
  struct stat info {};
  ASSERT_EQ(::stat((server.data_dir() + "/collab-secret").c_str(), &info), 0);
  // The mask leaves just the permission bits: read and write for the owner, nothing for group or
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The stamp a token carries, read from its payload.
int64_t issued_at(const HttpResult& answer, const std::string& field = "") {
  // A user's answer has the token directly under "data"; a guest's has one under "room" and one
  // under "chat", picked by field.
  const auto data = answer.json()["data"];
  const std::string token = field.empty() ? data["token"] : data[field]["token"];
  return decode_part(token.substr(0, token.find('.')))["iat"];
}

// Each line of the withdrawals' record, "{stamp} {target}", as stamp and target.
std::vector<std::pair<int64_t, std::string>> withdrawals(const std::string& data_dir) {
  std::ifstream in(data_dir + "/collab-rights-withdrawn");
  std::vector<std::pair<int64_t, std::string>> lines;
  int64_t stamp = 0;
  // Stops at the first pair that does not read; a missing file gives an empty list.
  for (std::string target; in >> stamp >> target;) lines.emplace_back(stamp, target);
  return lines;
}

// A withdrawal falls after every token issued before it and before every token
// issued after it, so the collaboration server refuses exactly the old ones.
TEST_F(DocumentsTest, AWithdrawalIsStampedBetweenTheTokensBeforeAndAfterIt) {
  const auto seeded = api.post(
      "/__test/seed", {{"bookings", {{{"id", "live-1"}, {"captioner", outsider.email}, {"openToGuests", true}}}}});
  ASSERT_EQ(seeded.status, 200) << seeded.body;
  const std::string recording = "2a6f3a52-8a8e-4d47-9d5e-3f1f2b4c5d6e";
  // Both tokens have to be issued before the withdrawals below, or there would be no old stamps to
  // compare.
  const auto viewers_before = token(viewer, "notes:" + session + "-ProNotes");
  const auto guests_before = api.post("/sessions/live-1/guest-token", {{"name", "Gil"}});
  ASSERT_EQ(viewers_before.status, 200);
  ASSERT_EQ(guests_before.status, 200);

  // Two withdrawals in a known order: the viewer loses the folder, then the captioner creates the
  // session under the booking's id, which ends the guests' tokens for it.
  ASSERT_EQ(api.del("/self/folders/" + folder + "/access/" + viewer.id, owner.access_token).status, 200);
  ASSERT_EQ(api.post("/self/sessions", {{"title", "Live"}, {"localSessionId", "live-1"}}, outsider.access_token).status,
            201);
  // The viewer can no longer open the session's notes, so the later token is for a recording's
  // notes, which need no session.
  const auto viewers_after = token(viewer, "notes:" + recording);
  ASSERT_EQ(viewers_after.status, 200);

  const auto lines = withdrawals(server.data_dir());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].second, viewer.id);
  EXPECT_EQ(lines[1].second, "caption:live-1");
  // An old token may share the withdrawal's stamp and still counts as old; a new one must be
  // strictly later, as the last check asks.
  EXPECT_LE(issued_at(viewers_before), lines[0].first);
  EXPECT_LE(issued_at(guests_before, "room"), lines[1].first);
  // The single "caption:live-1" line covers the guest's chat token as well as the room's.
  EXPECT_LE(issued_at(guests_before, "chat"), lines[1].first);
  EXPECT_LT(lines[0].first, lines[1].first);
  EXPECT_GT(issued_at(viewers_after), lines[1].first);
}

// New guests come in a burst and then a trickle per booking; a guest that shows
// its key is no new guest, and another booking has a burst of its own.
TEST_F(DocumentsTest, NewGuestsPerBookingAreLimited) {
  const auto seeded =
      api.post("/__test/seed", {{"bookings",
                                 {{{"id", "live-1"}, {"captioner", outsider.email}, {"openToGuests", true}},
                                  {{"id", "live-2"}, {"captioner", outsider.email}, {"openToGuests", true}}}}});
  ASSERT_EQ(seeded.status, 200) << seeded.body;
  const auto guest = [&](const std::string& booking, const nlohmann::json& body) {
    return api.post("/sessions/" + booking + "/guest-token", body);
  };
  const auto started = std::chrono::steady_clock::now();
  // Ada's id and key are kept to come back with once the limit is reached.
  const auto first = guest("live-1", {{"name", "Ada"}}).json()["data"];
  int admitted = 1;
  HttpResult refused;
  // Counting starts at 1 because Ada was admitted already. The cap of 1000 ends the loop if no
  // refusal comes, and the 429 check then fails.
  for (; admitted < 1000; ++admitted) {
    refused = guest("live-1", {{"name", "Guest"}});
    if (refused.status != 200) break;
  }
  // The burst, and what trickled in (two a second) while it was asked for.
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(admitted, 500);
  // If the loop took 3 seconds, at most 500 + 6 + 1 = 507 guests may have got in; the 1 allows for
  // rounding.
  EXPECT_LE(admitted, 500 + 2 * seconds + 1);
  ASSERT_EQ(refused.status, 429) << refused.body;
  EXPECT_EQ(refused.json()["code"], "too-many-guests") << refused.body;
  // A missing header reads as 0 and fails; a client must be told to wait at least a second.
  EXPECT_GE(std::stoi(refused.header("retry-after").value_or("0")), 1);

  const auto again = guest("live-1", {{"name", "Ada"}, {"guestId", first["guestId"]}, {"guestKey", first["guestKey"]}});
  EXPECT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(guest("live-2", {{"name", "Bea"}}).status, 200);
}

// Another user's session ids must never read as someone's notes, nor as a booking.
TEST_F(DocumentsTest, SessionIdsThatWouldNameOtherNotesAreRefused) {
  const auto nina = api.sign_up("nina@example.com");
  const auto seeded = api.post("/__test/seed", {{"bookings", {{{"id", "live-1"}, {"captioner", nina.email}}}}});
  ASSERT_EQ(seeded.status, 200) << seeded.body;
  const std::string recording = "2a6f3a52-8a8e-4d47-9d5e-3f1f2b4c5d6e";
  // Opening the notes is what reserves this id for the viewer; the 409 and 201 rows for it below
  // depend on that.
  ASSERT_EQ(right(viewer, "notes:" + recording), "write");  // the viewer's recording, not yet uploaded

  // A session called "{session}-ProNotes" would have personal notes named just like the
  // professional notes of the first session, hence 400; one more letter at the end removes the
  // clash. The rows run in order: the outsider tries "live-1" and the recording's id while both
  // are still unused, so those 409s come from the reservation and not from an existing session.
  const struct {
    const Account* who;
    std::string id;
    int status;
  } cases[] = {
      {&outsider, session + "-" + viewer.id, 400},
      {&outsider, session + "-" + ascii_upper(viewer.id), 400},
      {&outsider, session + "-ProNotes", 400},
      {&outsider, "live-1", 409},  // a booking's id is its captioner's
      {&nina, "live-1", 201},
      {&outsider, recording, 409},  // so is a recording's, once its notes are open
      {&viewer, recording, 201},
      {&outsider, session + "-ProNotesX", 201},
      {&outsider, session + "-" + viewer.id + "x", 201},
  };
  for (const auto& c : cases) {
    const auto made = api.post("/self/sessions", {{"title", "Mine"}, {"localSessionId", c.id}}, c.who->access_token);
    EXPECT_EQ(made.status, c.status) << c.who->email << " making " << c.id << ": " << made.body;
  }
  // The viewer's personal notes stay the viewer's.
  EXPECT_EQ(right(viewer, "notes:" + session + "-" + viewer.id), "write");
  // The sessions the outsider did get to create, with ids close to this name, open nothing of the
  // viewer's.
  EXPECT_EQ(right(outsider, "notes:" + session + "-" + viewer.id), "404");
  EXPECT_EQ(right(viewer, "notes:" + recording), "write");
}

}  // namespace
