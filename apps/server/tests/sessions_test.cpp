// The sessions API: paging, filters, ids, ownership, edits.
#include <functional>
#include <set>

#include "support/api.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

class SessionsTest : public ServerTest {
 protected:
  // `query` comes without its question mark. The status check is an EXPECT because gtest's ASSERT
  // macros cannot be used in a function that returns a value.
  nlohmann::json list(const Account& account, const std::string& query) {
    const auto result = api.get("/self/sessions/list?" + query, account.access_token);
    EXPECT_EQ(result.status, 200) << result.body;
    return result.json();
  }
  // Keeps the order of the answer, so that comparing with an expected vector checks sorting as
  // well as content.
  std::vector<std::string> titles(const nlohmann::json& answer) {
    std::vector<std::string> out;
    for (const auto& session : answer["data"]) out.push_back(session["title"]);
    return out;
  }
};

TEST_F(SessionsTest, PagingTwelveSessionsFiveAtATime) {
  const auto account = api.sign_up("ann@example.com");
  // Twelve sessions at five a page make two full pages and a last one of two, which covers a
  // first, a middle and a partly filled page.
  for (int i = 1; i <= 12; ++i) api.create_session(account, "Session " + std::to_string(i));

  // `prev` and `next` are JSON values so that a row can hold either a page number or null.
  struct Case {
    int page;
    size_t count;
    int from, to;
    nlohmann::json prev, next;
  };
  // Page 2 covers records 6 to 10. Page 4 lies past the end and is still a success: no records,
  // `from` and `to` both 0, and a previous page of 3.
  const Case cases[] = {
      {1, 5, 1, 5, nullptr, 2},
      {2, 5, 6, 10, 1, 3},
      {3, 2, 11, 12, 2, nullptr},
      {4, 0, 0, 0, 3, nullptr},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    const auto answer = list(account, "perPage=5&currentPage=" + std::to_string(c.page));
    const auto pagination = answer["meta"]["pagination"];
    EXPECT_EQ(answer["data"].size(), c.count);
    EXPECT_EQ(pagination["total"], 12);
    EXPECT_EQ(pagination["perPage"], 5);
    EXPECT_EQ(pagination["currentPage"], c.page);
    // Twelve divided by five, rounded up. It depends on the total alone, so it stays 3 even when
    // page 4 is asked for.
    EXPECT_EQ(pagination["lastPage"], 3);
    EXPECT_EQ(pagination["from"], c.from);
    EXPECT_EQ(pagination["to"], c.to);
    EXPECT_EQ(pagination["prevPage"], c.prev);
    EXPECT_EQ(pagination["nextPage"], c.next);
    // The set drops repeated ids. The pages return 5 + 5 + 2 records, so a session shown twice
    // would leave fewer than twelve ids.
    for (const auto& session : answer["data"]) seen.insert(session["id"].get<std::string>());
  }
  EXPECT_EQ(seen.size(), 12u);  // no session on two pages
}

TEST_F(SessionsTest, ListRecordsCarryTheFieldsTheClientReads) {
  const auto account = api.sign_up("ann@example.com");
  api.create_session(account, "Lecture");
  const auto session = list(account, "perPage=20&currentPage=1")["data"][0];
  for (const char* key : {"id", "title", "createdAt", "updatedAt", "originalCreatedAt"})
    EXPECT_TRUE(session[key].is_string()) << key;
  // A session that was just created is neither deleted, archived nor filed, and each of these is
  // then null.
  for (const char* key : {"deletedAt", "archivedAt", "folderId"}) EXPECT_TRUE(session[key].is_null()) << key;
  EXPECT_EQ(session["isShared"], false);
  EXPECT_TRUE(session["uploads"].is_array());
}

// The list is written as text directly; it must escape as the other answers do.
TEST_F(SessionsTest, ListTitlesNeedingEscapesComeBackAsSent) {
  const auto account = api.sign_up("ann@example.com");
  // ASCII only, and with text beyond ASCII: the two are escaped apart.
  for (const std::string title : {"Quote \" back \\ slash / tab\t nl\n cr\r \x01 \x1f \x7f end",
                                  "Caf\xc3\xa9 \x01 \xf0\x9f\x98\x80 \"quoted\""}) {
    // Lists put the newest session first, so index 0 below is the title of this round even in the
    // second round, when two sessions exist.
    const std::string id = api.create_session(account, title);
    const auto listed = api.get("/self/sessions/list?perPage=20&currentPage=1", account.access_token);
    ASSERT_EQ(listed.status, 200);
    EXPECT_EQ(listed.json()["data"][0]["title"], title);
    EXPECT_EQ(listed.json()["data"][0]["id"], id);
    EXPECT_EQ(api.get("/self/sessions", account.access_token).json()["data"][0]["title"], title);
    // Looks at the raw body, since parsing would hide how the character was written. Both titles
    // contain the control character 1, so both rounds must find its escape.
    EXPECT_NE(listed.body.find("\\u0001"), std::string::npos) << listed.body;
  }
}

TEST_F(SessionsTest, OrderAndSortFields) {
  const auto account = api.sign_up("ann@example.com");
  // The creation order differs from both title orders, so no two expectations can be confused:
  // newest first gives cherry, Apple, banana, while titles descending give cherry, banana, Apple.
  for (const char* title : {"banana", "Apple", "cherry"}) api.create_session(account, title);
  using Titles = std::vector<std::string>;
  // Without `orderBy` and `order` the list is sorted by creation, newest first.
  EXPECT_EQ(titles(list(account, "perPage=20&currentPage=1")), (Titles{"cherry", "Apple", "banana"}));
  EXPECT_EQ(titles(list(account, "perPage=20&currentPage=1&orderBy=createdAt&order=asc")),
            (Titles{"banana", "Apple", "cherry"}));
  EXPECT_EQ(titles(list(account, "perPage=20&currentPage=1&orderBy=title&order=asc")),
            (Titles{"Apple", "banana", "cherry"}));
  EXPECT_EQ(titles(list(account, "perPage=20&currentPage=1&orderBy=title&order=desc")),
            (Titles{"cherry", "banana", "Apple"}));
}

TEST_F(SessionsTest, InclusionFilters) {
  const auto account = api.sign_up("ann@example.com");
  api.create_session(account, "plain");
  const auto archived = api.create_session(account, "archived");
  const auto filed = api.create_session(account, "filed");
  const auto folder = api.create_folder(account, "Biology");
  // After these two writes each session is in a different state, one plain, one archived and one
  // in a folder, so the titles in an answer tell which states a filter let through.
  ASSERT_EQ(api.put("/self/sessions/" + archived + "/archive", nlohmann::json::object(), account.access_token).status,
            200);
  ASSERT_EQ(api.put("/self/sessions/" + filed, {{"folderId", folder}}, account.access_token).status, 200);

  using Titles = std::vector<std::string>;
  // Expected titles are newest first. The empty filter shows that archived and filed sessions are
  // listed by default, and the combined one that exclusions add up. Nothing is deleted here, so
  // asking for deleted sessions only gives an empty list, not an error.
  const std::pair<const char*, Titles> cases[] = {
      {"", Titles{"filed", "archived", "plain"}},
      {"&includeArchived=only", Titles{"archived"}},
      {"&includeArchived=exclude", Titles{"filed", "plain"}},
      {"&includeSessionsInFolders=exclude", Titles{"archived", "plain"}},
      {"&includeSessionsInFolders=only", Titles{"filed"}},
      {"&includeArchived=exclude&includeDeleted=exclude&includeSessionsInFolders=exclude", Titles{"plain"}},
      {"&includeDeleted=only", Titles{}},
  };
  for (const auto& [query, expected] : cases) {
    SCOPED_TRACE(query);
    EXPECT_EQ(titles(list(account, std::string("perPage=20&currentPage=1") + query)), expected);
  }
}

TEST_F(SessionsTest, BadListQueriesAre400) {
  const auto account = api.sign_up("ann@example.com");
  // Covers values just outside the range, words that are not numbers, and names outside the known
  // sets. The last query decodes to "5 OR 1=1": a number followed by other text must be refused as
  // a whole and not read as 5.
  const char* queries[] = {"perPage=0",      "perPage=abc",         "perPage=1001",
                           "currentPage=0",  "currentPage=-1",      "orderBy=id;DROP",
                           "order=sideways", "includeArchived=all", "perPage=5%20OR%201=1"};
  for (const char* query : queries) {
    SCOPED_TRACE(query);
    EXPECT_EQ(api.get(std::string("/self/sessions/list?") + query, account.access_token).status, 400);
  }
  // The largest page size accepted. Together with the refused 1001 above it pins the limit to
  // exactly 1000.
  EXPECT_EQ(api.get("/self/sessions/list?perPage=1000&currentPage=1", account.access_token).status, 200);
}

TEST_F(SessionsTest, LocalSessionIdBecomesTheId) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const std::string local = "6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e";

  const auto first = api.post("/self/sessions", {{"title", "Live"}, {"localSessionId", local}}, ann.access_token);
  ASSERT_EQ(first.status, 201) << first.body;
  EXPECT_EQ(first.json()["data"]["id"], local);

  // The same user again gets the same session.
  const auto again = api.post("/self/sessions", {{"title", "Retry"}, {"localSessionId", local}}, ann.access_token);
  // The status tells the client which case it met: 201 when the session was made, 200 when it was
  // there already. The title of the second request is dropped, so "Live" stays.
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.json()["data"]["id"], local);
  EXPECT_EQ(again.json()["data"]["title"], "Live");
  // A second row would make this 2, even if both answers carried the same id.
  EXPECT_EQ(list(ann, "perPage=20&currentPage=1")["meta"]["pagination"]["total"], 1);

  // Another user's id is taken.
  const auto taken = api.post("/self/sessions", {{"title", "Mine"}, {"localSessionId", local}}, bob.access_token);
  // Ids are unique across users and not for each user apart. Bob gets a conflict and not Ann's
  // session, unlike Ann's own retry above.
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(taken.json()["status"], "error");

  // Booking ids are not UUIDs.
  const auto booking = api.post("/self/sessions", {{"title", "Booking"}, {"localSessionId", "1234"}}, ann.access_token);
  EXPECT_EQ(booking.json()["data"]["id"], "1234");
  EXPECT_EQ(api.get("/self/sessions/1234", ann.access_token).status, 200);

  // The id becomes one segment of a path, so a slash, a space or dots that climb directories are
  // refused. An empty string is refused too and does not count as leaving the id out.
  for (const char* bad : {"a/b", "", "has space", "../../etc"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(api.post("/self/sessions", {{"title", "x"}, {"localSessionId", bad}}, ann.access_token).status, 400);
  }
}

TEST_F(SessionsTest, PathIdsAreDecodedExactlyOnce) {
  const auto account = api.sign_up("ann@example.com");
  // The id is a single digit so that it can also be written percent-encoded in the requests below.
  api.post("/self/sessions", {{"title", "One"}, {"localSessionId", "1"}}, account.access_token);
  EXPECT_EQ(api.get("/self/sessions/1", account.access_token).status, 200);
  // "%31" is the encoded form of "1", so it names the same session.
  EXPECT_EQ(api.get("/self/sessions/%31", account.access_token).status, 200);
  // One decoding turns "%2531" into "%31", which is no session's id. A second decoding would turn
  // it into "1" and wrongly find the session.
  EXPECT_EQ(api.get("/self/sessions/%2531", account.access_token).status, 404);
}

TEST_F(SessionsTest, AnotherUsersSessionIsNotFound) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto id = api.create_session(ann, "Private");
  // One call for each way of reaching a session by its id: reading, changing, archiving and
  // unarchiving. A new route of this kind belongs in this list.
  const std::pair<const char*, std::string> calls[] = {
      {"GET", "/self/sessions/" + id},
      {"PUT", "/self/sessions/" + id},
      {"PUT", "/self/sessions/" + id + "/archive"},
      {"PUT", "/self/sessions/" + id + "/unarchive"},
  };
  for (const auto& [method, path] : calls) {
    SCOPED_TRACE(std::string(method) + " " + path);
    // PUT calls carry a new title, so that a write which got through would be visible afterwards.
    // GET has no body. The optional is spelled out to give both branches of the conditional a
    // common type.
    const auto result =
        api.call(method, path,
                 std::string(method) == "PUT" ? std::optional<nlohmann::json>(nlohmann::json{{"title", "Stolen"}})
                                              : std::nullopt,
                 bob.access_token);
    // It is 404 and not 403, so Bob cannot learn from the answer that the id exists.
    EXPECT_EQ(result.status, 404);
  }
  // The status alone does not prove that nothing was written. Ann's title must still be the old
  // one, and Bob must not have gained a session.
  EXPECT_EQ(api.get("/self/sessions/" + id, ann.access_token).json()["data"]["title"], "Private");
  EXPECT_EQ(api.get("/self/sessions", bob.access_token).json()["data"].size(), 0u);
}

TEST_F(SessionsTest, DetailCarriesEveryRequiredField) {
  const auto account = api.sign_up("ann@example.com");
  const auto id = api.create_session(account, "Lecture");
  const auto result = api.get("/self/sessions/" + id, account.access_token);
  ASSERT_EQ(result.status, 200);
  const auto body = result.json();
  EXPECT_EQ(body["status"], "success");
  const auto detail = body["data"];
  // Compared with the id from sign-up, as the loop below checks only that it is some string.
  EXPECT_EQ(detail["userId"], account.id);
  for (const char* key : {"id", "userId", "title", "createdAt", "updatedAt", "originalCreatedAt"})
    EXPECT_TRUE(detail[key].is_string()) << key;
  EXPECT_TRUE(detail["uploads"].is_array());
  // A session without orders or uploads still has both lists, so a client can loop over them
  // without testing for null.
  EXPECT_TRUE(detail["orders"].is_array());
  EXPECT_TRUE(detail["isShared"].is_boolean());
}

TEST_F(SessionsTest, RenameMoveAndArchive) {
  const auto account = api.sign_up("ann@example.com");
  const auto id = api.create_session(account, "Old");
  const auto folder = api.create_folder(account, "Chemistry");

  // The body also names another owner. The request succeeds, but `userId` in the answer is still
  // the caller's: the field is ignored, not refused.
  auto renamed = api.put("/self/sessions/" + id, {{"title", "New"}, {"userId", "someone-else"}}, account.access_token);
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  EXPECT_EQ(renamed.json()["data"]["title"], "New");
  EXPECT_EQ(renamed.json()["data"]["userId"], account.id);
  EXPECT_TRUE(renamed.json()["data"]["folderId"].is_null());

  // A PUT changes just the fields it carries. The rename above left the folder null, and this move
  // leaves the title "New".
  auto moved = api.put("/self/sessions/" + id, {{"folderId", folder}}, account.access_token);
  EXPECT_EQ(moved.json()["data"]["folderId"], folder);
  EXPECT_EQ(moved.json()["data"]["title"], "New");
  // An explicit null takes the session out of its folder, whereas a body without `folderId` leaves
  // the folder as it is.
  auto out = api.put("/self/sessions/" + id, {{"folderId", nullptr}}, account.access_token);
  EXPECT_TRUE(out.json()["data"]["folderId"].is_null());

  // Neither an empty title nor one that is not a string is accepted.
  EXPECT_EQ(api.put("/self/sessions/" + id, {{"title", ""}}, account.access_token).status, 400);
  EXPECT_EQ(api.put("/self/sessions/" + id, {{"title", 5}}, account.access_token).status, 400);
  // The id has the form of a UUID but belongs to no folder, so the answer is 404 for a missing
  // target and not 400 for a malformed value.
  EXPECT_EQ(
      api.put("/self/sessions/" + id, {{"folderId", "00000000-0000-4000-8000-000000000000"}}, account.access_token)
          .status,
      404);

  // Archiving shows as a timestamp in `archivedAt`, and unarchiving sets the field back to null
  // instead of recording a second time.
  ASSERT_EQ(api.put("/self/sessions/" + id + "/archive", nlohmann::json::object(), account.access_token).status, 200);
  EXPECT_TRUE(api.get("/self/sessions/" + id, account.access_token).json()["data"]["archivedAt"].is_string());
  ASSERT_EQ(api.put("/self/sessions/" + id + "/unarchive", nlohmann::json::object(), account.access_token).status, 200);
  EXPECT_TRUE(api.get("/self/sessions/" + id, account.access_token).json()["data"]["archivedAt"].is_null());
}

TEST_F(SessionsTest, NothingMovesIntoAnArchivedFolder) {
  const auto account = api.sign_up("ann@example.com");
  const auto id = api.create_session(account, "Lecture");
  const auto folder = api.create_folder(account, "Old term");
  ASSERT_EQ(api.put("/self/folders/" + folder + "/archive", nlohmann::json::object(), account.access_token).status,
            200);
  const auto moved = api.put("/self/sessions/" + id, {{"folderId", folder}}, account.access_token);
  // The folder exists and belongs to the caller, so this is neither 404 nor 400. The `code` lets a
  // client recognise the case without reading the message.
  EXPECT_EQ(moved.status, 422);
  EXPECT_EQ(moved.json()["code"], "folder-archived");
  // Reads the session again to show that the refused move left it outside any folder.
  EXPECT_TRUE(api.get("/self/sessions/" + id, account.access_token).json()["data"]["folderId"].is_null());
}

// An id that is also a fixed word of a path would name that route, never the session.
TEST_F(SessionsTest, IdsThatAreWordsOfThePathsAreRefused) {
  const auto account = api.sign_up("ann@example.com");
  for (const char* word : {"list", "archive", "unarchive", "sessions", "self"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(api.post("/self/sessions", {{"title", "x"}, {"localSessionId", word}}, account.access_token).status, 400);
  }
  // Reserved words are compared with their case. "List" differs from the route word "list", so it
  // is a valid id, and the GET below reaches the session and not the list route.
  const auto listed = api.post("/self/sessions", {{"title", "x"}, {"localSessionId", "List"}}, account.access_token);
  ASSERT_EQ(listed.status, 201);
  EXPECT_EQ(api.get("/self/sessions/List", account.access_token).status, 200);
}

TEST_F(SessionsTest, TitlesAreTrimmedAsFolderNamesAre) {
  const auto account = api.sign_up("ann@example.com");
  const auto created = api.post("/self/sessions", {{"title", "  Lecture 1 \t"}}, account.access_token);
  ASSERT_EQ(created.status, 201);
  // Blanks and tabs go from both ends, while the space inside the title stays.
  EXPECT_EQ(created.json()["data"]["title"], "Lecture 1");
  // Nothing is left of this title after trimming, so it is refused just as an empty one is.
  EXPECT_EQ(api.post("/self/sessions", {{"title", " \n "}}, account.access_token).status, 400);
  EXPECT_EQ(api.post("/self/sessions", {{"title", std::string(256, 'x')}}, account.access_token).status, 400);
  // The limit of 255 applies after trimming: 257 characters are sent, 255 remain and the title is
  // accepted, while 256 without blanks are refused above.
  EXPECT_EQ(api.post("/self/sessions", {{"title", " " + std::string(255, 'x') + " "}}, account.access_token).status,
            201);
}

TEST_F(SessionsTest, CannotMoveIntoAnotherUsersFolder) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto id = api.create_session(ann, "Mine");
  const auto bobs_folder = api.create_folder(bob, "Bob's");
  // Answers as for a folder that does not exist, so the caller does not learn that the id is in
  // use by someone else.
  EXPECT_EQ(api.put("/self/sessions/" + id, {{"folderId", bobs_folder}}, ann.access_token).status, 404);
  EXPECT_TRUE(api.get("/self/sessions/" + id, ann.access_token).json()["data"]["folderId"].is_null());
}

TEST_F(SessionsTest, SqlLookingInputIsStoredVerbatim) {
  const auto account = api.sign_up("ann@example.com");
  // Quotes, comment marks, wildcard characters, a backslash and text beyond ASCII. Each title must
  // be treated as plain data and come back unchanged.
  const std::string titles[] = {"Robert'); DROP TABLE sessions;--", "\" OR 1=1 --", "100% _done_ \\ ; /*x*/",
                                "日本語のタイトル 🎓"};
  for (const auto& title : titles) {
    SCOPED_TRACE(title);
    const auto id = api.create_session(account, title);
    EXPECT_EQ(api.get("/self/sessions/" + id, account.access_token).json()["data"]["title"], title);
  }
  // Four titles make exactly four rows, so none of them removed, doubled or altered what was
  // stored before it.
  EXPECT_EQ(list(account, "perPage=20&currentPage=1")["meta"]["pagination"]["total"], 4);
}

TEST_F(SessionsTest, AllSessionsIncludeArchivedAndFiledOnes) {
  const auto account = api.sign_up("ann@example.com");
  const auto a = api.create_session(account, "a");
  api.create_session(account, "b");
  api.put("/self/sessions/" + a + "/archive", nlohmann::json::object(), account.access_token);
  // This path takes no filters and returns both sessions, the archived one included.
  EXPECT_EQ(api.get("/self/sessions", account.access_token).json()["data"].size(), 2u);
}

TEST_F(SessionsTest, UploadUrlOfAMissingUploadIsNotFound) {
  const auto account = api.sign_up("ann@example.com");
  // The id is a well-formed UUID that no upload has, so the answer is about the missing upload and
  // not about the form of the id.
  EXPECT_EQ(
      api.get("/self/uploads/6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e/get-presigned-url", account.access_token).status,
      404);
}

}  // namespace

// Lists are answered from what was made for the same question until a write
// could change them: each of these writes shows in the very next answer, the
// list having just been asked for (twice, so that it is kept) before it. The
// last is another user's write: the owner of a folder sharing it.
TEST_F(SessionsTest, EveryWriteThatShowsInTheListChangesItsNextAnswer) {
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto cy = api.sign_up("cy@example.com");
  // Folders are shared within an organisation; authors are its instructors.
  api.seed_organisation(
      {{"ann@example.com", "instructor"}, {"bob@example.com", "instructor"}, {"cy@example.com", "student"}});
  // The loop below uses this one session throughout, and each case changes it further.
  const auto session = api.create_session(ann, "Old");
  const auto folder = api.create_folder(ann, "Chemistry");
  const auto bobs_folder = api.create_folder(bob, "Shared notes");
  // Ann needs a role in Bob's folder before the later case can move her session into it.
  const auto granted = api.post("/self/folders/" + bobs_folder + "/access",
                                {{"grants", {{{"userId", ann.id}}}}, {"role", "author"}}, bob.access_token);
  // Each grant has its own result in the answer, so the entry for Ann is checked and not just the
  // status of the request.
  ASSERT_EQ(granted.json()["data"]["results"][0]["result"], "granted") << granted.body;
  Uploader uploader(api, ann);
  // Filled by the case "upload added" and read by "upload deleted". The lambdas capture it by
  // reference, so the later one sees the value set by the earlier one.
  std::string upload;

  const std::string page = "/self/sessions/list?perPage=20&currentPage=1";
  // Integer division accepts any status from 200 to 299, since these writes need not share one
  // success code.
  auto ok = [](const HttpResult& result) { EXPECT_EQ(result.status / 100, 2) << result.body; };
  // Finds the test's session by id, because the "create" case puts a second one in the list. If it
  // is missing, a failure is recorded and an empty object returned. Fields looked up in that are
  // null, so the caller's comparison fails without ending the test.
  auto ours = [&](const nlohmann::json& sessions) {
    for (const auto& listed : sessions)
      if (listed["id"] == session) return listed;
    ADD_FAILURE() << "the session is not listed: " << sessions.dump();
    return nlohmann::json::object();
  };
  // `shows` is asked twice, before and after `act`. It must be false the first time and true the
  // second, so it has to describe the effect of its own write and nothing that already held.
  struct Case {
    const char* write;
    std::function<void()> act;
    std::function<bool(const nlohmann::json& sessions)> shows;
  };
  // The order matters, since each case starts from the state the last one left. An upload has to
  // be added before it can be deleted, and the session has to lie in Bob's folder before sharing
  // that folder can change it.
  const Case cases[] = {
      {"create", [&] { api.create_session(ann, "New"); }, [](const auto& sessions) { return sessions.size() == 2; }},
      {"rename",
       [&] {
         ok(api.put("/self/sessions/" + session, {{"title", "Renamed"}}, ann.access_token));
       },
       [&](const auto& sessions) { return ours(sessions)["title"] == "Renamed"; }},
      {"archive",
       [&] { ok(api.put("/self/sessions/" + session + "/archive", nlohmann::json::object(), ann.access_token)); },
       [&](const auto& sessions) { return ours(sessions)["archivedAt"].is_string(); }},
      {"upload added", [&] { upload = uploader.create(session); },
       [&](const auto& sessions) { return ours(sessions)["uploads"].size() == 1; }},
      {"upload deleted", [&] { ok(api.del("/self/uploads/" + upload, ann.access_token)); },
       [&](const auto& sessions) { return ours(sessions)["uploads"][0]["deletedAt"].is_string(); }},
      {"folder move",
       [&] {
         ok(api.put("/self/sessions/" + session, {{"folderId", folder}}, ann.access_token));
       },
       [&](const auto& sessions) { return ours(sessions)["folderId"] == folder; }},
      {"moved into another's folder",
       [&] {
         ok(api.put("/self/sessions/" + session, {{"folderId", bobs_folder}}, ann.access_token));
       },
       [&](const auto& sessions) {
         // The session counts as not shared at this point, although Ann herself has been granted
         // access to the folder. That leaves `isShared` free to change in the next case, when Cy
         // is added.
         return ours(sessions)["folderId"] == bobs_folder && ours(sessions)["isShared"] == false;
       }},
      {"that folder shared by its owner",
       [&] {
         // Sent with Bob's token and naming neither Ann nor her session, yet it changes what her
         // list shows. Dropping only the lists of the user who writes would leave hers outdated.
         ok(api.post("/self/folders/" + bobs_folder + "/access",
                     {{"grants", {{{"userId", cy.id}}}}, {"role", "viewer"}}, bob.access_token));
       },
       [&](const auto& sessions) { return ours(sessions)["isShared"] == true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write);
    for (const auto& path : {page, std::string("/self/sessions")}) {
      SCOPED_TRACE(path);
      const auto first = api.get(path, ann.access_token);
      ASSERT_EQ(first.status, 200) << first.body;
      EXPECT_EQ(api.get(path, ann.access_token).body, first.body);
      // Without this check, a predicate that was already true would pass below even if the old
      // answer were served again.
      EXPECT_FALSE(c.shows(first.json()["data"])) << "shown before the write: " << first.body;
    }
    // Runs once, after both paths have been asked, so an answer to each can be held when the write
    // happens. Calling it inside either loop would leave one path untested or repeat the write.
    c.act();
    for (const auto& path : {page, std::string("/self/sessions")}) {
      SCOPED_TRACE(path);
      const auto after = api.get(path, ann.access_token);
      ASSERT_EQ(after.status, 200) << after.body;
      EXPECT_TRUE(c.shows(after.json()["data"])) << after.body;
    }
  }
}

// The same question from two users, asked in turn: each gets their own list.
TEST_F(SessionsTest, OneUsersListNeverAnswersAnother) {
  // The three users have one, two and no sessions, so an answer given to the wrong user differs in
  // length as well as in titles.
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto cy = api.sign_up("cy@example.com");
  api.create_session(ann, "Ann's lecture");
  api.create_session(bob, "Bob's seminar");
  api.create_session(bob, "Bob's tutorial");
  for (const std::string path : {"/self/sessions/list?perPage=20&currentPage=1", "/self/sessions"}) {
    SCOPED_TRACE(path);
    // In the second round each question has been asked before by all three users, so a kept answer
    // that was filed by path alone would come back to the wrong one. Cy must get an empty list
    // each time.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(titles(api.get(path, ann.access_token).json()), (std::vector<std::string>{"Ann's lecture"}));
      EXPECT_EQ(titles(api.get(path, bob.access_token).json()),
                (std::vector<std::string>{"Bob's tutorial", "Bob's seminar"}));
      EXPECT_EQ(titles(api.get(path, cy.access_token).json()), std::vector<std::string>{});
    }
  }
}
