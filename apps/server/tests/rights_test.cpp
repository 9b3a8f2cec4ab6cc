// Who may do what with a session in a shared folder and with what belongs to
// it: one table of callers against actions, through the real server.
#include <functional>

#include "support/api.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

// Checks which caller may do what to a session in a shared folder, by sending real requests and
// comparing status codes. SetUp builds the shared state: an owner's folder with a session in it, a
// recording, a handout and a bookmark, plus four other accounts that reach these through a folder
// role, through an order, or not at all. The first test runs a table of actions for those four and
// then lets the owner do what they were refused. The second covers things an author added, which
// both that author and the owner may remove.
class RightsTest : public ServerTest {
 protected:
  void SetUp() override {
    owner = api.sign_up("owner@example.com");
    author = api.sign_up("author@example.com");
    viewer = api.sign_up("viewer@example.com");
    note_taker = api.sign_up("notes@example.com");
    outsider = api.sign_up("outsider@example.com");
    // The note taker and the outsider are left out of the organisation, so neither gains anything
    // by membership.
    api.seed_organisation({{owner.email, "instructor"}, {author.email, "instructor"}, {viewer.email, "student"}});
    folder = api.create_folder(owner, "Biology");
    // Author and viewer get their rights from grants on the folder. The session is moved into that
    // folder further down, and that is how the grants come to cover it.
    for (const auto& [account, role] : {std::pair{&author, "author"}, std::pair{&viewer, "viewer"}}) {
      const auto granted = api.post("/self/folders/" + folder + "/access",
                                    {{"grants", {{{"userId", account->id}}}}, {"role", role}}, owner.access_token);
      ASSERT_EQ(granted.status, 200) << granted.body;
    }
    session = api.create_session(owner, "Cells");
    ASSERT_EQ(api.put("/self/sessions/" + session, {{"folderId", folder}}, owner.access_token).status, 200);
    const auto seeded =
        api.post("/__test/seed",
                 {{"assignments", {{{"orderId", "order-1"}, {"session", session}, {"noteTaker", note_taker.email}}}}});
    ASSERT_EQ(seeded.status, 200) << seeded.body;

    Uploader as_owner(api, owner);
    recording = as_owner.upload(session, std::string(4096, 'x'),
                                {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"duration", 90000}});
    handout = as_owner.upload(session, "handout");
    // Must come after the upload of the recording, because bookmark() builds its path from that
    // id.
    owners_bookmark = bookmark(owner).json()["data"]["id"];
  }

  // Bookmarks the shared recording as the given account and returns the raw result, so the table
  // can check a refusal and other callers can take the new id from the body.
  HttpResult bookmark(const Account& account) {
    return api.post("/self/uploads/" + recording + "/bookmarks", {{"timestamp", 1000}}, account.access_token);
  }
  // Only asks to start an upload and sends no content, since the status of this request is all the
  // table needs.
  HttpResult add_file(const Account& account) {
    return api.post("/self/uploads",
                    {{"sessionId", session},
                     {"type", "qv-supplementary"},
                     {"mimeType", "text/plain"},
                     {"fileExtension", "txt"},
                     {"multipart", true}},
                    account.access_token);
  }

  Account owner, author, viewer, note_taker, outsider;
  std::string folder, session, recording, handout, owners_bookmark;
};

TEST_F(RightsTest, EachRoleDoesWhatTheRoleTableGivesIt) {
  struct Case {
    const char* action;
    std::function<HttpResult(const Account&)> call;
    // The status expected for each caller, in the order in which the loop below pairs them with
    // accounts.
    long author, viewer, note_taker, outsider;
  };
  const std::string uploads = "/self/uploads/";
  // The two refusals mean different things: 403 goes to a caller who can see the thing but may not
  // do this to it, 404 to one for whom it might as well not exist. The rows share one session and
  // run in order, so what succeeds stays: the author's new title and bookmark are still there for
  // later rows.
  const Case cases[] = {
      {"open the session", [&](const Account& a) { return api.get("/self/sessions/" + session, a.access_token); }, 200,
       200, 200, 404},
      {"fetch the recording",
       [&](const Account& a) { return api.get(uploads + recording + "/get-presigned-url", a.access_token); }, 200, 200,
       200, 404},
      {"list bookmarks", [&](const Account& a) { return api.get(uploads + recording + "/bookmarks", a.access_token); },
       200, 200, 200, 404},
      {"list the folder's sessions",
       [&](const Account& a) { return api.get("/self/folders/" + folder + "/sessions", a.access_token); }, 200, 200,
       404, 404},
      {"rename the session",
       [&](const Account& a) {
         return api.put("/self/sessions/" + session, {{"title", "Cells 2"}}, a.access_token);
       },
       200, 403, 403, 404},
      {"price professional notes",
       [&](const Account& a) {
         return api.post("/self/orders", {{"orderType", "pro-notes"}, {"uploadId", recording}, {"quote", true}},
                         a.access_token);
       },
       200, 403, 403, 404},
      {"add a bookmark", [&](const Account& a) { return bookmark(a); }, 201, 403, 403, 404},
      {"add a supplementary file", [&](const Account& a) { return add_file(a); }, 201, 403, 403, 404},
      {"recolour the owner's bookmark",
       [&](const Account& a) {
         return api.put(uploads + recording + "/bookmarks/" + owners_bookmark, {{"color", "red"}}, a.access_token);
       },
       403, 403, 403, 404},
      {"delete the owner's bookmark",
       [&](const Account& a) { return api.del(uploads + recording + "/bookmarks/" + owners_bookmark, a.access_token); },
       403, 403, 403, 404},
      {"delete the owner's recording", [&](const Account& a) { return api.del(uploads + recording, a.access_token); },
       403, 403, 403, 404},
      {"delete the owner's handout", [&](const Account& a) { return api.del(uploads + handout, a.access_token); }, 403,
       403, 403, 404},
      {"take the session out of the folder",
       [&](const Account& a) {
         // A JSON null for folderId takes the session out of its folder. Had it succeeded for
         // anyone here, the folder grants would no longer cover the session in the rows that
         // follow.
         return api.put("/self/sessions/" + session, {{"folderId", nullptr}}, a.access_token);
       },
       403, 403, 403, 404},
      {"archive the session",
       [&](const Account& a) {
         // An explicit empty object is sent as the body; a default-constructed json value would be
         // null instead.
         return api.put("/self/sessions/" + session + "/archive", nlohmann::json::object(), a.access_token);
       },
       403, 403, 403, 404},
      {"see who has access",
       [&](const Account& a) { return api.get("/self/folders/" + folder + "/access", a.access_token); }, 200, 403, 404,
       404},
      {"rename the folder",
       [&](const Account& a) {
         return api.put("/self/folders/" + folder, {{"title", "Mine"}}, a.access_token);
       },
       403, 403, 404, 404},
  };
  for (const auto& c : cases) {
    // Accounts are held by pointer so that the tuples do not copy them. The checks use EXPECT, so
    // one wrong status does not hide the rest of the table.
    for (const auto& [who, account, expected] :
         {std::tuple{"author", &author, c.author}, std::tuple{"viewer", &viewer, c.viewer},
          std::tuple{"note-taker", &note_taker, c.note_taker}, std::tuple{"outsider", &outsider, c.outsider}}) {
      SCOPED_TRACE(std::string(who) + ": " + c.action);
      const auto result = c.call(*account);
      EXPECT_EQ(result.status, expected) << result.body;
    }
  }

  // What the others were refused is all still there, and the owner may do it.
  EXPECT_EQ(api.get(uploads + recording, owner.access_token).status, 200);
  // Two bookmarks remain: the owner's from SetUp and the one the author added in the table. The
  // viewer, note taker and outsider added none, and the attempts to delete the owner's failed.
  EXPECT_EQ(api.get(uploads + recording + "/bookmarks", owner.access_token).json()["data"].size(), 2u);
  EXPECT_EQ(
      api.put(uploads + recording + "/bookmarks/" + owners_bookmark, {{"color", "red"}}, owner.access_token).status,
      200);
  // The bookmark goes before the recording, because its path runs through the recording's id.
  EXPECT_EQ(api.del(uploads + recording + "/bookmarks/" + owners_bookmark, owner.access_token).status, 200);
  EXPECT_EQ(api.del(uploads + handout, owner.access_token).status, 200);
  EXPECT_EQ(api.del(uploads + recording, owner.access_token).status, 200);
}

TEST_F(RightsTest, AnAuthorChangesWhatItAddedAndTheOwnerAnythingAdded) {
  // Made by the author on the owner's recording, so the rights tested next come from having added
  // the bookmark and not from owning what it is attached to.
  const std::string authors_bookmark = bookmark(author).json()["data"]["id"];
  const std::string bookmarks = "/self/uploads/" + recording + "/bookmarks/";
  EXPECT_EQ(api.put(bookmarks + authors_bookmark, {{"color", "green"}}, author.access_token).status, 200);
  EXPECT_EQ(api.del(bookmarks + authors_bookmark, author.access_token).status, 200);

  Uploader as_author(api, author);
  const std::string authors_file = as_author.upload(session, "author's notes");
  EXPECT_EQ(as_author.download(authors_file).body, "author's notes");
  // The viewer's attempt comes before the author's deletion, so the 403 is about a file that still
  // exists.
  EXPECT_EQ(api.del("/self/uploads/" + authors_file, viewer.access_token).status, 403);
  EXPECT_EQ(api.del("/self/uploads/" + authors_file, author.access_token).status, 200);

  // The owner's rights reach what an author added.
  const std::string second_file = as_author.upload(session, "more notes");
  const std::string second_bookmark = bookmark(author).json()["data"]["id"];
  EXPECT_EQ(api.del(bookmarks + second_bookmark, owner.access_token).status, 200);
  EXPECT_EQ(api.del("/self/uploads/" + second_file, owner.access_token).status, 200);
}

}  // namespace
