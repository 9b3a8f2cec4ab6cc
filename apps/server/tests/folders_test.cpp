// Folders: records, ownership, sharing by grants, and what grantees may do.
#include "support/api.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

// Drives the folder endpoints as several users and checks what each role sees and may change. The
// base fixture adds two shorthands, one to read a folder and one to post grants; the sharing
// fixture builds on it with four accounts and a folder owned by one of them, and its tests then
// hand out grants before making requests as each person. Refusals follow a pattern: someone with
// no access to a folder gets 404, as if it did not exist, while a viewer or author who oversteps
// gets 403.
class FoldersTest : public ServerTest {
 protected:
  // Drops the HTTP status and returns only the data, so tests that expect a refusal call the API
  // directly.
  nlohmann::json folder(const Account& account, const std::string& id) {
    return api.get("/self/folders/" + id, account.access_token).json()["data"];
  }
  // One role applies to all the ids of a request. The whole result is returned because a grant can
  // be refused as a request, by its status, or person by person inside a 200 answer.
  HttpResult grant(const Account& owner, const std::string& folder_id, const std::vector<std::string>& user_ids,
                   const std::string& role = "viewer") {
    nlohmann::json grants = nlohmann::json::array();
    // The double braces make an object, {"userId": id}; with single braces the entry would be an
    // array of two strings.
    for (const auto& id : user_ids) grants.push_back({{"userId", id}});
    return api.post("/self/folders/" + folder_id + "/access", {{"grants", grants}, {"role", role}}, owner.access_token);
  }
};

void expect_server_folder(const nlohmann::json& folder) {
  for (const char* key : {"id", "title", "createdAt", "updatedAt"}) EXPECT_TRUE(folder[key].is_string()) << key;
  // Only presence is checked, because these are null until the event happens and a string
  // afterwards.
  for (const char* key : {"archivedAt", "deletedAt"}) EXPECT_TRUE(folder.contains(key)) << key;
  EXPECT_TRUE(folder["isShared"].is_boolean());
  EXPECT_TRUE(folder["authors"].is_array());
  EXPECT_TRUE(folder["sharedWithCount"].is_number());
}

TEST_F(FoldersTest, CreateListAndDetail) {
  const auto account = api.sign_up("ann@example.com");
  const auto created = api.post(
      "/self/folders",
      {{"title", "  Biology  "}, {"localFolderId", "9b2d7c1e-0000-4000-8000-000000000001"}, {"isShared", false}},
      account.access_token);
  ASSERT_EQ(created.status, 201) << created.body;
  const auto data = created.json()["data"];
  expect_server_folder(data);
  // The title was sent with two spaces on each side, and the server trims it.
  EXPECT_EQ(data["title"], "Biology");
  EXPECT_EQ(data["myAccessRole"], "owner");
  EXPECT_TRUE(data["sharedBy"].is_null());
  EXPECT_TRUE(data["archivedAt"].is_null());
  // The server gives the folder an id of its own and does not adopt the client's localFolderId.
  EXPECT_NE(data["id"], "9b2d7c1e-0000-4000-8000-000000000001");
  const std::string id = data["id"];

  const auto session = api.create_session(account, "Cells");
  // A session is created outside any folder and filed by a separate update.
  api.put("/self/sessions/" + session, {{"folderId", id}}, account.access_token);

  const auto listed = api.get("/self/folders/list", account.access_token).json()["data"];
  ASSERT_EQ(listed.size(), 1u);
  expect_server_folder(listed[0]);

  const auto detail = folder(account, id);
  expect_server_folder(detail);
  ASSERT_EQ(detail["sessions"].size(), 1u);
  const auto entry = detail["sessions"][0];
  EXPECT_EQ(entry["id"], session);
  EXPECT_EQ(entry["folderId"], id);
  for (const char* key : {"archivedAt", "deletedAt"}) EXPECT_TRUE(entry.contains(key)) << key;
  // The folder detail lists its sessions without uploads; the folder's own sessions route is the
  // one that includes them.
  EXPECT_FALSE(entry.contains("uploads"));
}

TEST_F(FoldersTest, TitlesAreChecked) {
  const auto account = api.sign_up("ann@example.com");
  // Wrong content and wrong types alike. The spaces are trimmed to nothing, and 51 characters is
  // one over the limit of 50.
  const nlohmann::json bad[] = {"", "   ", std::string(51, 'x'), 42, nullptr};
  for (const auto& title : bad) {
    SCOPED_TRACE(title.dump());
    EXPECT_EQ(api.post("/self/folders", {{"title", title}, {"localFolderId", "x"}}, account.access_token).status, 400);
  }
  // Fifty characters of any script are fine.
  std::string fifty;
  // This letter takes two bytes in UTF-8, so the title is 50 characters but 100 bytes; a limit
  // counted in bytes would refuse it.
  for (int i = 0; i < 50; ++i) fifty += "é";
  EXPECT_EQ(api.post("/self/folders", {{"title", fifty}, {"localFolderId", "x"}}, account.access_token).status, 201);
}

TEST_F(FoldersTest, RenameArchiveAndRestore) {
  const auto account = api.sign_up("ann@example.com");
  const auto id = api.create_folder(account, "Old");
  const auto renamed = api.put("/self/folders/" + id, {{"title", "New"}}, account.access_token);
  ASSERT_EQ(renamed.status, 200);
  EXPECT_EQ(renamed.json()["data"]["title"], "New");
  EXPECT_EQ(renamed.json()["data"]["myAccessRole"], "owner");

  ASSERT_EQ(api.put("/self/folders/" + id + "/archive", nlohmann::json::object(), account.access_token).status, 200);
  // archivedAt is the archive flag as well as the time: a string while archived, and null again
  // after the restore.
  EXPECT_TRUE(folder(account, id)["archivedAt"].is_string());
  // Archived folders are still listed.
  EXPECT_EQ(api.get("/self/folders/list", account.access_token).json()["data"].size(), 1u);
  ASSERT_EQ(api.put("/self/folders/" + id + "/unarchive", nlohmann::json::object(), account.access_token).status, 200);
  EXPECT_TRUE(folder(account, id)["archivedAt"].is_null());
}

TEST_F(FoldersTest, AnotherUsersFolderIsNotFound) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto id = api.create_folder(ann, "Private");
  // Includes the calls that would write, and a revoke that names the owner, so that each route
  // hides the folder in the same way.
  const std::pair<const char*, std::string> calls[] = {
      {"GET", "/self/folders/" + id},
      {"PUT", "/self/folders/" + id},
      {"PUT", "/self/folders/" + id + "/archive"},
      {"PUT", "/self/folders/" + id + "/unarchive"},
      {"GET", "/self/folders/" + id + "/access"},
      {"POST", "/self/folders/" + id + "/access"},
      {"DELETE", "/self/folders/" + id + "/access/" + ann.id},
  };
  for (const auto& [method, path] : calls) {
    SCOPED_TRACE(std::string(method) + " " + path);
    // One body serves both kinds of write, with a title for the rename and grants for the sharing
    // call. The 404 therefore cannot be put down to an empty request.
    const bool with_body = std::string(method) == "PUT" || std::string(method) == "POST";
    const auto result = api.call(method, path,
                                 with_body ? std::optional<nlohmann::json>(nlohmann::json{
                                                 {"title", "Stolen"}, {"grants", {{{"userId", bob.id}}}}})
                                           : std::nullopt,
                                 bob.access_token);
    EXPECT_EQ(result.status, 404);
  }
  // A 404 does not prove that nothing was written, so the title is read back as its owner.
  EXPECT_EQ(folder(ann, id)["title"], "Private");
  EXPECT_TRUE(api.get("/self/folders/list", bob.access_token).json()["data"].empty());
}

class SharingTest : public FoldersTest {
 protected:
  void SetUp() override {
    owner = api.sign_up("owner@example.com");
    student = api.sign_up("student@example.com");
    colleague = api.sign_up("colleague@example.com");
    outsider = api.sign_up("outsider@example.com");
    // The outsider is left out on purpose and later gives org_mismatch. The colleague's role has a
    // capital letter and a trailing space, yet must count as instructor when author grants are
    // made.
    api.seed_organisation({{"owner@example.com", "instructor"},
                           {"student@example.com", "student"},
                           {"colleague@example.com", "Instructor "}});
    folder_id = api.create_folder(owner, "Shared biology");
  }
  Account owner, student, colleague, outsider;
  std::string folder_id;
};

TEST_F(SharingTest, GrantResultsPerPerson) {
  // Five people in one request, of whom only the first can be granted. The answer is still 200,
  // since each person is judged alone.
  const auto result = grant(owner, folder_id,
                            {student.id, outsider.id, "6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e", "not-a-uuid", owner.id});
  ASSERT_EQ(result.status, 200) << result.body;
  const auto results = result.json()["data"]["results"];
  // In the order of the request, which the loop relies on. A malformed id is reported as not_found
  // for that person and does not fail the whole call, and the owner cannot be a grantee of their
  // own folder.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {student.id, "granted"},     {outsider.id, "org_mismatch"}, {"6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e", "not_found"},
      {"not-a-uuid", "not_found"}, {owner.id, "not_eligible"},
  };
  // Must hold before the loop, which indexes both lists by the same number.
  ASSERT_EQ(results.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(results[i]["userId"], expected[i].first);
    EXPECT_EQ(results[i]["result"], expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(grant(owner, folder_id, {student.id}).json()["data"]["results"][0]["result"], "already_shared");

  // Authors must be instructors.
  const auto authors = grant(owner, folder_id, {student.id, colleague.id}, "author").json()["data"]["results"];
  // The student is already a viewer here, but the answer is about the role asked for, not
  // already_shared.
  EXPECT_EQ(authors[0]["result"], "not_eligible");
  EXPECT_EQ(authors[1]["result"], "granted");

  // An unknown role refuses the whole request, unlike an unsuitable person.
  EXPECT_EQ(grant(owner, folder_id, {student.id}, "admin").status, 400);
}

TEST_F(SharingTest, AViewerGrantSharesTheFolder) {
  grant(owner, folder_id, {student.id});
  const auto mine = folder(owner, folder_id);
  EXPECT_EQ(mine["isShared"], true);
  EXPECT_EQ(mine["sharedWithCount"], 1);

  const auto listed = api.get("/self/folders/list", student.access_token).json()["data"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["myAccessRole"], "viewer");
  // The expected name follows the test address: the part before the @ and then "Tester".
  EXPECT_EQ(listed[0]["sharedBy"]["fullName"], "owner Tester");
}

TEST_F(SharingTest, ViewersReadButDoNotChange) {
  const auto session = api.create_session(owner, "Lecture 1");
  api.put("/self/sessions/" + session, {{"folderId", folder_id}}, owner.access_token);
  grant(owner, folder_id, {student.id});

  EXPECT_EQ(folder(student, folder_id)["sessions"].size(), 1u);
  const auto detail = api.get("/self/sessions/" + session, student.access_token);
  ASSERT_EQ(detail.status, 200);
  // The session was never shared itself; it counts as shared because of the folder it is filed in,
  // and it still belongs to the owner.
  EXPECT_EQ(detail.json()["data"]["isShared"], true);
  EXPECT_EQ(detail.json()["data"]["userId"], owner.id);

  // From here on 403, not 404: the student can already see these records, so there is nothing to
  // hide.
  EXPECT_EQ(api.put("/self/sessions/" + session, {{"title", "Mine now"}}, student.access_token).status, 403);
  EXPECT_EQ(api.put("/self/folders/" + folder_id, {{"title", "Mine now"}}, student.access_token).status, 403);
  EXPECT_EQ(grant(student, folder_id, {outsider.id}).status, 403);
  EXPECT_EQ(api.get("/self/folders/" + folder_id + "/access", student.access_token).status, 403);
  // The student owns this session, so the refusal below can only come from the lack of rights on
  // the folder.
  const auto own = api.create_session(student, "Student's");
  EXPECT_EQ(api.put("/self/sessions/" + own, {{"folderId", folder_id}}, student.access_token).status, 403);
  // The owner's other sessions stay private.
  const auto other = api.create_session(owner, "Not filed");
  EXPECT_EQ(api.get("/self/sessions/" + other, student.access_token).status, 404);
}

TEST_F(SharingTest, AuthorsRecordIntoAndRenameSessions) {
  grant(owner, folder_id, {colleague.id}, "author");
  const auto session = api.create_session(colleague, "Guest lecture");
  ASSERT_EQ(api.put("/self/sessions/" + session, {{"folderId", folder_id}}, colleague.access_token).status, 200);
  const auto owners = api.create_session(owner, "Owner's");
  api.put("/self/sessions/" + owners, {{"folderId", folder_id}}, owner.access_token);
  // An author may rename a session in the folder even when it belongs to the owner, but not the
  // folder, as the 403 below shows.
  EXPECT_EQ(api.put("/self/sessions/" + owners, {{"title", "Renamed by author"}}, colleague.access_token).status, 200);
  EXPECT_EQ(folder(owner, folder_id)["sessions"].size(), 2u);
  EXPECT_EQ(folder(owner, folder_id)["authors"][0]["fullName"], "colleague Tester");
  EXPECT_EQ(api.put("/self/folders/" + folder_id, {{"title", "x"}}, colleague.access_token).status, 403);

  // Filing and archiving belong to the session's owner and the folder's owner.
  EXPECT_EQ(api.put("/self/sessions/" + owners, {{"folderId", nullptr}}, colleague.access_token).status, 403);
  EXPECT_EQ(api.put("/self/sessions/" + owners + "/archive", nlohmann::json::object(), colleague.access_token).status,
            403);
  // The folder's owner has rights over the colleague's session while it is filed here, and uses
  // them to archive it and then to take it out.
  EXPECT_EQ(api.put("/self/sessions/" + session + "/archive", nlohmann::json::object(), owner.access_token).status,
            200);
  EXPECT_EQ(api.put("/self/sessions/" + session, {{"folderId", nullptr}}, owner.access_token).status, 200);
  // Two sessions were filed and one was taken out.
  EXPECT_EQ(folder(owner, folder_id)["sessions"].size(), 1u);
  // Out of the folder, the author's session is the author's alone again.
  EXPECT_EQ(api.get("/self/sessions/" + session, owner.access_token).status, 404);
  EXPECT_EQ(api.get("/self/sessions/" + session, colleague.access_token).status, 200);
}

// The session list holds the caller's own sessions only; the folder's sessions
// come with their uploads from the folder itself, to everyone who may open it.
TEST_F(SharingTest, TheFolderServesItsSessionsWithTheirUploads) {
  grant(owner, folder_id, {student.id});
  grant(owner, folder_id, {colleague.id}, "author");
  // The order of creation matters: the guest lecture comes later, so it must be first in a list
  // sorted newest first.
  const auto lecture = api.create_session(owner, "Lecture 1");
  const auto guest = api.create_session(colleague, "Guest lecture");
  const auto elsewhere = api.create_session(owner, "Not filed");
  // Each person files their own session with their own token. The third session is left out so
  // that the loop below can check it never shows up.
  for (const auto& [id, account] : {std::pair{lecture, &owner}, std::pair{guest, &colleague}})
    ASSERT_EQ(api.put("/self/sessions/" + id, {{"folderId", folder_id}}, account->access_token).status, 200);
  Uploader as_owner(api, owner);
  const std::string recording =
      as_owner.upload(lecture, std::string(1024, 'a'),
                      {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"duration", 61000}});
  const std::string slides =
      as_owner.upload(lecture, "slides", {{"mimeType", "application/pdf"}, {"title", "Slides.pdf"}});
  Uploader(api, colleague).upload(guest, "reading list");

  // Owner, author and viewer must all get the same list.
  for (const auto* account : {&owner, &colleague, &student}) {
    SCOPED_TRACE(account->email);
    const auto result = api.get("/self/folders/" + folder_id + "/sessions", account->access_token);
    ASSERT_EQ(result.status, 200) << result.body;
    const auto sessions = result.json()["data"];
    // Stops before the indexing below, because reading past the end of a const JSON array is
    // undefined.
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]["id"], guest);  // newest first, as the folder lists them
    EXPECT_EQ(sessions[0]["userId"], colleague.id);
    EXPECT_EQ(sessions[0]["uploads"].size(), 1u);
    const auto& first = sessions[1];
    EXPECT_EQ(first["id"], lecture);
    EXPECT_EQ(first["folderId"], folder_id);
    EXPECT_EQ(first["isShared"], true);
    ASSERT_EQ(first["uploads"].size(), 2u);
    // Uploads come in the order they were made, the opposite of the sessions around them.
    EXPECT_EQ(first["uploads"][0]["id"], recording);
    EXPECT_EQ(first["uploads"][0]["mimeType"], "audio/webm");
    EXPECT_EQ(first["uploads"][0]["duration"], 61000);
    EXPECT_EQ(first["uploads"][1]["id"], slides);
    // The title given at upload comes back as the filename.
    EXPECT_EQ(first["uploads"][1]["filename"], "Slides.pdf");
    // The content was the word "slides", six bytes.
    EXPECT_EQ(first["uploads"][1]["sizeBytes"], 6);
    for (const auto& session : sessions) EXPECT_NE(session["id"], elsewhere);
  }
  EXPECT_EQ(api.get("/self/folders/" + folder_id + "/sessions", outsider.access_token).status, 404);
  // The student's own list stays the student's.
  EXPECT_TRUE(api.get("/self/sessions", student.access_token).json()["data"].empty());
}

TEST_F(SharingTest, AccessListsByRole) {
  grant(owner, folder_id, {student.id});
  grant(owner, folder_id, {colleague.id}, "author");
  // Without a role in the query only viewers are listed, so the colleague's author grant must not
  // appear.
  const auto viewers = api.get("/self/folders/" + folder_id + "/access", owner.access_token).json()["data"]["grants"];
  ASSERT_EQ(viewers.size(), 1u);
  EXPECT_EQ(viewers[0]["userId"], student.id);
  EXPECT_EQ(viewers[0]["email"], "student@example.com");
  EXPECT_EQ(viewers[0]["role"], "viewer");
  for (const char* key : {"firstName", "lastName", "createdAt"}) EXPECT_TRUE(viewers[0][key].is_string()) << key;
  const auto authors =
      api.get("/self/folders/" + folder_id + "/access?role=author", owner.access_token).json()["data"]["grants"];
  ASSERT_EQ(authors.size(), 1u);
  EXPECT_EQ(authors[0]["userId"], colleague.id);
  // Owner is a role a person can have on a folder but not one that is granted, so asking for it is
  // an error and not an empty list.
  EXPECT_EQ(api.get("/self/folders/" + folder_id + "/access?role=owner", owner.access_token).status, 400);
}

TEST_F(SharingTest, RevokeAndRegrant) {
  grant(owner, folder_id, {student.id});
  const std::string path = "/self/folders/" + folder_id + "/access/" + student.id;
  EXPECT_EQ(api.del(path, owner.access_token).status, 200);
  // The loss of access is complete: the folder is not found, as for a stranger.
  EXPECT_EQ(api.get("/self/folders/" + folder_id, student.access_token).status, 404);
  EXPECT_EQ(api.del(path, owner.access_token).status, 404);  // already gone
  // A revoked grant is remembered, so restoring it has its own result, apart from granted and
  // already_shared.
  EXPECT_EQ(grant(owner, folder_id, {student.id}).json()["data"]["results"][0]["result"], "regranted");
  EXPECT_EQ(api.get("/self/folders/" + folder_id, student.access_token).status, 200);
}

TEST_F(SharingTest, ArchivedFoldersCannotBeShared) {
  grant(owner, folder_id, {student.id});
  api.put("/self/folders/" + folder_id + "/archive", nlohmann::json::object(), owner.access_token);
  const auto granted = grant(owner, folder_id, {colleague.id});
  // The request fails as a whole, with no results per person, although the colleague could
  // otherwise be granted.
  EXPECT_EQ(granted.status, 422);
  EXPECT_EQ(granted.json()["message"], "This folder is archived and cannot be shared.");
  // Archiving freezes the grants in both directions, so an existing viewer cannot be removed
  // either.
  EXPECT_EQ(api.del("/self/folders/" + folder_id + "/access/" + student.id, owner.access_token).status, 422);
}

TEST_F(SharingTest, StoppingSharingRemovesEveryone) {
  grant(owner, folder_id, {student.id});
  grant(owner, folder_id, {colleague.id}, "author");
  // Clearing this one flag withdraws the viewer and the author grants together.
  const auto result = api.put("/self/folders/" + folder_id, {{"isShared", false}}, owner.access_token);
  ASSERT_EQ(result.status, 200);
  EXPECT_EQ(result.json()["data"]["isShared"], false);
  EXPECT_EQ(result.json()["data"]["sharedWithCount"], 0);
  EXPECT_TRUE(result.json()["data"]["authors"].empty());
  EXPECT_EQ(api.get("/self/folders/" + folder_id, student.access_token).status, 404);
  EXPECT_EQ(api.get("/self/folders/" + folder_id, colleague.access_token).status, 404);
}

TEST_F(SharingTest, CollaboratorsManageViewersOfASharedFolderOnly) {
  grant(owner, folder_id, {colleague.id}, "author");
  // Not shared yet: sharing it belongs to the owner.
  EXPECT_EQ(grant(colleague, folder_id, {student.id}).status, 403);
  // The first viewer grant is what makes the folder shared. From here on the colleague may list,
  // remove and restore viewers.
  grant(owner, folder_id, {student.id});
  const std::string student_access = "/self/folders/" + folder_id + "/access/" + student.id;
  const std::string colleague_access = "/self/folders/" + folder_id + "/access/" + colleague.id;

  EXPECT_EQ(api.get("/self/folders/" + folder_id + "/access", colleague.access_token).status, 200);
  EXPECT_EQ(api.del(student_access, colleague.access_token).status, 200);
  EXPECT_EQ(api.del(student_access, colleague.access_token).status, 404);  // already gone
  EXPECT_EQ(grant(colleague, folder_id, {student.id}).json()["data"]["results"][0]["result"], "regranted");

  // Collaborators are the owner's to choose.
  EXPECT_EQ(grant(colleague, folder_id, {student.id}, "author").status, 403);
  // Not even their own author grant is theirs to remove.
  EXPECT_EQ(api.del(colleague_access, colleague.access_token).status, 403);
  // A viewer grant leaves a collaborator a collaborator.
  EXPECT_EQ(grant(owner, folder_id, {colleague.id}).json()["data"]["results"][0]["result"], "already_shared");
  EXPECT_EQ(folder(colleague, folder_id)["myAccessRole"], "author");
  // Viewers manage nothing.
  EXPECT_EQ(api.del(student_access, student.access_token).status, 403);
}

TEST_F(SharingTest, EveryFolderChangeBelongsToTheOwner) {
  grant(owner, folder_id, {student.id});
  grant(owner, folder_id, {colleague.id}, "author");
  // The suffix is added to the folder's path, and an empty one means the folder itself.
  // Unarchiving is refused with 403 although the folder is not archived, so the answer depends on
  // the role and not on the state.
  const std::pair<const char*, nlohmann::json> changes[] = {
      {"", {{"title", "Taken"}}},
      {"", {{"isShared", false}}},
      {"/archive", nlohmann::json::object()},
      {"/unarchive", nlohmann::json::object()},
  };
  for (const auto* account : {&colleague, &student}) {
    for (const auto& [suffix, body] : changes) {
      SCOPED_TRACE(account->email + " " + suffix + " " + body.dump());
      EXPECT_EQ(api.put("/self/folders/" + folder_id + suffix, body, account->access_token).status, 403);
    }
  }
  // Four changes by two people make eight refusals, and reading the folder back shows that none of
  // them left a trace.
  const auto after = folder(owner, folder_id);
  EXPECT_EQ(after["title"], "Shared biology");
  EXPECT_EQ(after["isShared"], true);
  EXPECT_TRUE(after["archivedAt"].is_null());

  // Filing a session takes rights on both the session and the folder.
  const auto outsiders = api.create_session(outsider, "Outsider's");
  // The owner has the folder but cannot see the session; in the next call the outsider has the
  // session but cannot see the folder. Either gap gives 404, where a viewer filing their own
  // session gets 403.
  EXPECT_EQ(api.put("/self/sessions/" + outsiders, {{"folderId", folder_id}}, owner.access_token).status, 404);
  EXPECT_EQ(api.put("/self/sessions/" + outsiders, {{"folderId", folder_id}}, outsider.access_token).status, 404);
  EXPECT_TRUE(folder(owner, folder_id)["sessions"].empty());
}

}  // namespace
