// People search and student invitations within an organisation.
#include <algorithm>

#include "support/api.h"

using namespace talvane::test;

namespace {

class PeopleTest : public ServerTest {
 protected:
  // Four accounts, of which three join the organisation. The outsider has an account but no
  // membership, which lets the tests tell "not in the organisation" from "no such user". The seed
  // names its members by the addresses signed up just before.
  void SetUp() override {
    instructor = api.sign_up("teacher@example.com");
    colleague = api.sign_up("colleague@example.com");
    student = api.sign_up("student@example.com");
    outsider = api.sign_up("outsider@example.com");
    api.seed_organisation({{"teacher@example.com", "instructor"},
                           {"colleague@example.com", "instructor"},
                           {"student@example.com", "student"}});
  }
  // Takes any JSON value and not a list of people, so that a test can also send something
  // malformed.
  HttpResult invite(const nlohmann::json& students, const Account& as) {
    return api.post("/self/students/invite", {{"students", students}}, as.access_token);
  }
  std::vector<std::string> emails(const HttpResult& result) {
    std::vector<std::string> out;
    // Kept in a variable so that the document outlives the loop walking through it. Collaborators
    // come back under "students" as well, so this helper reads both replies.
    const auto body = result.json();
    for (const auto& person : body["data"]["students"]) out.push_back(person["email"]);
    return out;
  }
  Account instructor, colleague, student, outsider;
};

TEST_F(PeopleTest, OnlyInstructorsSearchAndInvite) {
  // The student belongs to the organisation and the outsider does not; both are refused, so
  // membership alone gives no access.
  for (const auto* account : {&student, &outsider}) {
    EXPECT_EQ(api.get("/self/students", account->access_token).status, 403);
    EXPECT_EQ(api.get("/self/collaborators", account->access_token).status, 403);
    EXPECT_EQ(invite({{{"email", "x@example.com"}, {"firstName", "X"}, {"lastName", "Y"}}}, *account).status, 403);
  }
}

TEST_F(PeopleTest, StudentsAndCollaboratorsAreSeparatePopulations) {
  const auto students = api.get("/self/students", instructor.access_token);
  ASSERT_EQ(students.status, 200) << students.body;
  EXPECT_EQ(emails(students), std::vector<std::string>{"student@example.com"});
  EXPECT_TRUE(students.json()["data"]["nextCursor"].is_null());
  const auto person = students.json()["data"]["students"][0];
  EXPECT_EQ(person["userId"], student.id);
  EXPECT_EQ(person["firstName"], "student");
  EXPECT_EQ(person["lastName"], "Tester");
  // The instructor who asks is not listed among their own collaborators.
  EXPECT_EQ(emails(api.get("/self/collaborators", instructor.access_token)),
            std::vector<std::string>{"colleague@example.com"});
}

TEST_F(PeopleTest, SearchMatchesNamesAndAddressesAsText) {
  const auto invited = invite({{{"email", "obrien@example.com"}, {"firstName", "Siobhan"}, {"lastName", "O'Brien"}},
                               {{"email", "pct@example.com"}, {"firstName", "Per"}, {"lastName", "Cent"}}},
                              instructor);
  ASSERT_EQ(invited.status, 200) << invited.body;
  using Emails = std::vector<std::string>;
  // The queries go into the URL as they stand and so are percent-encoded: %27 is an apostrophe,
  // %25 a percent sign, and the fifth reads "' OR 1=1 --". In an SQL LIKE pattern "%" and "_"
  // would match everybody. The first case can match by last name alone, since the address has no
  // apostrophe, and the second shows that case is ignored.
  const std::pair<const char*, Emails> cases[] = {
      {"o%27brien", Emails{"obrien@example.com"}},
      {"SIOBHAN", Emails{"obrien@example.com"}},
      {"%25", Emails{}},  // "%" is text, not a wildcard
      {"_", Emails{}},
      {"%27%20OR%201%3D1%20--", Emails{}},
      {"example.com", Emails{"pct@example.com", "obrien@example.com", "student@example.com"}},
  };
  for (const auto& [query, expected] : cases) {
    SCOPED_TRACE(query);
    auto result = api.get(std::string("/self/students?q=") + query, instructor.access_token);
    ASSERT_EQ(result.status, 200);
    auto got = emails(result);
    auto want = expected;
    // Both sides are sorted because this test is about who is found and not in which order.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
}

TEST_F(PeopleTest, PagesByCursorAndIncludesAskedForIds) {
  // Sent as two requests of 12 because a request for 16 is refused. The number batch * 12 + i runs
  // from 0 to 23, so no address repeats.
  for (int batch = 0; batch < 2; ++batch) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) {
      const std::string n = std::to_string(batch * 12 + i);
      list.push_back({{"email", "s" + n + "@example.com"}, {"firstName", "S" + n}, {"lastName", "Student"}});
    }
    ASSERT_EQ(invite(list, instructor).status, 200);
  }
  // 24 invited plus the seeded student.
  const auto first = api.get("/self/students", instructor.access_token).json()["data"];
  // A page holds 20 people, so 25 make one page of 20 with a cursor and a last page of 5 whose
  // cursor is null.
  EXPECT_EQ(first["students"].size(), 20u);
  ASSERT_TRUE(first["nextCursor"].is_string());
  const auto second =
      api.get("/self/students?cursor=" + first["nextCursor"].get<std::string>(), instructor.access_token)
          .json()["data"];
  EXPECT_EQ(second["students"].size(), 5u);
  EXPECT_TRUE(second["nextCursor"].is_null());
  EXPECT_EQ(api.get("/self/students?cursor=abc", instructor.access_token).status, 400);

  // No name or address matches "zzz", so whoever comes back was added through userIds. An id that
  // is not a UUID is passed over and does not fail the request.
  const auto with_ids =
      api.get("/self/students?q=zzz&userIds=" + student.id + ",not-a-uuid," + outsider.id, instructor.access_token)
          .json()["data"]["students"];
  ASSERT_EQ(with_ids.size(), 1u);  // the outsider is not in the organisation
  EXPECT_EQ(with_ids[0]["userId"], student.id);
}

TEST_F(PeopleTest, InvitationResults) {
  // One request with four different outcomes: a new address, a member, an account outside the
  // organisation and a malformed address. The request as a whole still succeeds, and each entry
  // has its own result in the order sent.
  const auto result = invite({{{"email", "New.Student@Example.com"}, {"firstName", "New"}, {"lastName", "Student"}},
                              {{"email", "student@example.com"}, {"firstName", "Old"}, {"lastName", "Student"}},
                              {{"email", "outsider@example.com"}, {"firstName", "Out"}, {"lastName", "Sider"}},
                              {{"email", "not an address"}, {"firstName", "No"}, {"lastName", "Address"}}},
                             instructor);
  ASSERT_EQ(result.status, 200) << result.body;
  const auto results = result.json()["data"]["results"];
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0]["status"], "invited");
  // The result repeats the address as it was typed, so the caller can match it to the entry, while
  // the account gets it in lower case.
  EXPECT_EQ(results[0]["email"], "New.Student@Example.com");
  EXPECT_EQ(results[0]["student"]["email"], "new.student@example.com");
  EXPECT_EQ(results[0]["student"]["userId"].get<std::string>().size(), 36u);
  EXPECT_EQ(results[1]["status"], "already_in_org");
  EXPECT_EQ(results[2]["status"], "error");
  EXPECT_TRUE(results[2]["message"].is_string());
  EXPECT_EQ(results[3]["status"], "error");

  // The invitee can be granted at once and signs in from the mail.
  const auto folder = api.create_folder(instructor, "Class");
  // The account exists from the invitation on, so it can be given access before its first sign-in.
  const std::string new_id = results[0]["student"]["userId"];
  const auto granted =
      api.post("/self/folders/" + folder + "/access", {{"grants", {{{"userId", new_id}}}}}, instructor.access_token);
  EXPECT_EQ(granted.json()["data"]["results"][0]["result"], "granted");
  const auto outbox = api.outbox();
  // Of the four entries just the invited one gets a message.
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["kind"], "invitation");
  const std::string link = outbox[0]["link"];
  // The 6 skips the length of "token=". Everything after it is taken as the key, so the key has to
  // end the link.
  const auto signed_in =
      api.post("/auth/login-with-magic-link", {{"magic_link_key", link.substr(link.find("token=") + 6)}});
  ASSERT_EQ(signed_in.status, 200);
  EXPECT_EQ(signed_in.json()["data"]["self"]["meta"]["orrisfieldAdmin"]["user_type"], "student");
}

TEST_F(PeopleTest, InvitationRequestsAreChecked) {
  nlohmann::json sixteen = nlohmann::json::array();
  for (int i = 0; i < 16; ++i)
    sixteen.push_back({{"email", "p" + std::to_string(i) + "@example.com"}, {"firstName", "P"}, {"lastName", "Q"}});
  // Too few, too many, an empty first name, a missing one, and no list at all. These refuse the
  // whole request, unlike a malformed address, which fails its own entry and lets the others
  // through.
  const nlohmann::json bad[] = {
      nlohmann::json::array(),
      sixteen,
      {{{"email", "a@example.com"}, {"firstName", ""}, {"lastName", "Q"}}},
      {{{"email", "a@example.com"}, {"lastName", "Q"}}},
      "not a list",
  };
  for (const auto& students : bad) {
    // Cut to 80 characters, as the list of sixteen would flood the output.
    SCOPED_TRACE(students.dump().substr(0, 80));
    EXPECT_EQ(invite(students, instructor).status, 400);
  }
  // A refused request must not have sent mail for the entries that were in order.
  EXPECT_TRUE(api.outbox().empty());
}

}  // namespace
