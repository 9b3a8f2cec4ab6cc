// Bookmarks of a recording: milliseconds throughout, colours, who may change them.
#include "support/api.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

// Checks the bookmark routes of one uploaded recording: creating singly or in a batch,
// recolouring, deleting and listing. The fixture prepares an account, a session and an upload, and
// keeps the upload's bookmark path for the tests to build their requests on. Most tests change
// something and then list again, so they check what was stored as well as what was answered.
class BookmarksTest : public ServerTest {
 protected:
  // Fields are initialised in the order they are declared, so owner must stay declared before
  // session, which is created with that account.
  BookmarksTest() : owner(api.sign_up("ann@example.com")), session(api.create_session(owner, "Lecture")) {
    Uploader up(api, owner);
    upload = up.upload(session, "media", {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}});
    base = "/self/uploads/" + upload + "/bookmarks";
  }
  // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value; a failed
  // request is recorded and the test goes on.
  nlohmann::json listed() {
    const auto result = api.get(base, owner.access_token);
    EXPECT_EQ(result.status, 200) << result.body;
    return result.json()["data"];
  }

  Account owner;
  std::string session, upload, base;
};

TEST_F(BookmarksTest, CreateRecolourDeleteAndList) {
  // The fraction tells rounding from truncation: 83456.7 must become 83457, where cutting it off
  // would give 83456.
  const auto created = api.post(base, {{"timestamp", 83456.7}, {"wordIndex", 12}}, owner.access_token);
  ASSERT_EQ(created.status, 201) << created.body;
  const auto bookmark = created.json()["data"];
  EXPECT_EQ(bookmark["timestamp"], 83457);  // whole milliseconds
  EXPECT_EQ(bookmark["wordIndex"], 12);
  EXPECT_EQ(bookmark["color"], "blue");
  EXPECT_EQ(bookmark["uploadId"], upload);
  EXPECT_TRUE(bookmark["updatedAt"].is_string());
  const std::string id = bookmark["id"];

  // Created second but earlier in the recording, so it must be listed first. An explicit null
  // wordIndex is accepted.
  ASSERT_EQ(api.post(base, {{"timestamp", 1000}, {"wordIndex", nullptr}}, owner.access_token).status, 201);
  const auto ordered = listed();
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0]["timestamp"], 1000);  // in time order
  EXPECT_EQ(ordered[0]["wordIndex"], nullptr);

  const auto recoloured = api.put(base + "/" + id, {{"color", "purple"}}, owner.access_token);
  ASSERT_EQ(recoloured.status, 200);
  EXPECT_EQ(recoloured.json()["data"]["color"], "purple");
  // The recoloured bookmark sits at index 1, behind the one at 1000 ms.
  EXPECT_EQ(listed()[1]["color"], "purple");

  EXPECT_EQ(api.del(base + "/" + id, owner.access_token).status, 200);
  EXPECT_EQ(listed().size(), 1u);
  // Deleting is not repeatable: a second delete, or a recolour afterwards, finds nothing.
  EXPECT_EQ(api.del(base + "/" + id, owner.access_token).status, 404);
  EXPECT_EQ(api.put(base + "/" + id, {{"color", "red"}}, owner.access_token).status, 404);
}

// The recording page sends milliseconds, and they are kept as they came.
TEST_F(BookmarksTest, ABatchTakesMilliseconds) {
  // The times are out of order and include 0, the smallest one allowed; the list must return them
  // sorted.
  const auto result = api.post(base + "/batch", {{"timestamps", {1500, 62000, 0}}}, owner.access_token);
  ASSERT_EQ(result.status, 201) << result.body;
  std::vector<int64_t> times;
  for (const auto& bookmark : listed()) times.push_back(bookmark["timestamp"]);
  EXPECT_EQ(times, (std::vector<int64_t>{0, 1500, 62000}));
  EXPECT_EQ(result.json()["data"].size(), 3u);
  EXPECT_EQ(result.json()["data"][0]["wordIndex"], nullptr);
}

TEST_F(BookmarksTest, BadInputIsRefusedWithItsReason) {
  const std::string time_text =
      "A bookmark's timestamp must be a number of milliseconds from the start of the recording.";
  // Each case holds a path suffix, a body and the exact message expected. In the last one a valid
  // time comes before the bad one, which shows whether a batch is stored in part.
  const std::tuple<std::string, nlohmann::json, std::string> cases[] = {
      {"", {{"wordIndex", 1}}, "The field \"timestamp\" is required."},
      {"", {{"timestamp", -1}}, time_text},
      {"", {{"timestamp", "12"}}, time_text},
      {"",
       {{"timestamp", 5}, {"wordIndex", -2}},
       "The field \"wordIndex\" must be a whole number from 0 to 2147483647."},
      {"/batch", {{"timestamps", 5}}, "\"timestamps\" must be a list of milliseconds from the start of the recording."},
      {"/batch", {{"timestamps", {1, "two"}}}, time_text},
  };
  for (const auto& [suffix, body, message] : cases) {
    SCOPED_TRACE(body.dump());
    const auto result = api.post(base + suffix, body, owner.access_token);
    EXPECT_EQ(result.status, 400);
    EXPECT_EQ(result.json()["message"], message);
  }
  EXPECT_TRUE(listed().empty());  // a refused batch stores none of it

  // Made only after the list was found empty, since the colour check needs a real bookmark to
  // change.
  const std::string id = api.post(base, {{"timestamp", 5}}, owner.access_token).json()["data"]["id"];
  const auto pink = api.put(base + "/" + id, {{"color", "pink"}}, owner.access_token);
  EXPECT_EQ(pink.status, 400);
  EXPECT_EQ(pink.json()["message"], "\"color\" must be red, orange, yellow, green, blue or purple.");
}

// Someone with read access to a shared session sees the bookmarks and cannot change them.
TEST_F(BookmarksTest, AFolderViewerListsButDoesNotChange) {
  const std::string folder = api.create_folder(owner, "Biology");
  // Access is granted on the folder, so the session must be inside it for the viewer to reach the
  // bookmarks.
  ASSERT_EQ(api.put("/self/sessions/" + session, {{"folderId", folder}}, owner.access_token).status, 200);
  const auto viewer = api.sign_up("vic@example.com");
  api.seed_organisation({{owner.email, "instructor"}, {viewer.email, "student"}});
  ASSERT_EQ(api.post("/self/folders/" + folder + "/access", {{"grants", {{{"userId", viewer.id}}}}, {"role", "viewer"}},
                     owner.access_token)
                .status,
            200);
  const std::string id = api.post(base, {{"timestamp", 5}}, owner.access_token).json()["data"]["id"];

  const auto seen = api.get(base, viewer.access_token);
  EXPECT_EQ(seen.status, 200);
  EXPECT_EQ(seen.json()["data"].size(), 1u);
  // The viewer can read the list, so refused changes answer 403 rather than 404.
  EXPECT_EQ(api.post(base, {{"timestamp", 9}}, viewer.access_token).status, 403);
  EXPECT_EQ(api.put(base + "/" + id, {{"color", "red"}}, viewer.access_token).status, 403);
  EXPECT_EQ(api.del(base + "/" + id, viewer.access_token).status, 403);
  // One bookmark left means that neither the viewer's create nor the delete took effect.
  EXPECT_EQ(listed().size(), 1u);
}

TEST_F(BookmarksTest, ABookmarkBelongsToItsUpload) {
  Uploader up(api, owner);
  // The second upload has the same owner and session, so the 404s below come from the mismatched
  // upload and not from missing rights.
  const std::string other = up.upload(session, "other media", {{"type", "qv-video"}, {"mimeType", "video/mp4"}});
  const std::string id = api.post(base, {{"timestamp", 5}}, owner.access_token).json()["data"]["id"];
  const std::string elsewhere = "/self/uploads/" + other + "/bookmarks/" + id;
  EXPECT_EQ(api.del(elsewhere, owner.access_token).status, 404);
  EXPECT_EQ(api.put(elsewhere, {{"color", "red"}}, owner.access_token).status, 404);
  // The bookmark is still there under its own upload after both misdirected requests.
  EXPECT_EQ(listed().size(), 1u);

  ASSERT_EQ(api.del("/self/uploads/" + upload, owner.access_token).status, 200);
  EXPECT_EQ(api.get(base, owner.access_token).status, 404);  // gone with its upload
}

}  // namespace
