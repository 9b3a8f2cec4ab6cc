// Captioner bookings, note-taker jobs and the note-taker information lookups.
#include "db/database.h"
#include "support/api.h"

using namespace talvane::test;

namespace {

// Checks over HTTP who may see captioner bookings and note-taker jobs, and which fields each
// reader gets. Each test signs up its accounts first, because bookings and assignments point to
// people by email. It then loads records through the seed route and reads them back with different
// access tokens. Ids tie the data together: a session made under a booking's id is linked to that
// booking, and an assignment gives its note-taker access to the session it names.
class BookingsTest : public ServerTest {
 protected:
  // A failed ASSERT returns from this helper only, so the calling test carries on; the response
  // body in the message shows why the seed was refused.
  void seed(const nlohmann::json& document) {
    const auto result = api.post("/__test/seed", document);
    ASSERT_EQ(result.status, 200) << result.body;
  }
  // Sets nothing beyond the id and the captioner's email, so a test can use the bare result to see
  // how unset fields are reported.
  nlohmann::json booking(const std::string& id, const std::string& captioner) {
    return {{"id", id}, {"captioner", captioner}};
  }
  // Uploads come from the storage routes; here they are written straight into the database.
  void add_upload(const std::string& session_id, const std::string& id, const char* mime,
                  std::optional<int64_t> duration_ms, bool deleted = false) {
    // The path lies in the server's own data directory, so the row lands in the database that the
    // running server reads.
    talvane::db::Database db(server.data_dir() + "/talvane.sqlite3");
    // The seven placeholders are bound by position below; type, file name, size and status are the
    // same for every row.
    auto insert = db.prepare(
        "INSERT INTO uploads (id, session_id, type, filename, mime_type, size_bytes, duration_ms, status, created_at, "
        "updated_at, deleted_at) VALUES (?, ?, 'qv-desktop-recording', 'a.webm', ?, 10, ?, 'completed', ?, ?, ?)");
    insert.bind(1, id).bind(2, session_id).bind(3, mime);
    // A missing duration is stored as SQL NULL, not 0, so the job list can be checked for
    // reporting it as null.
    if (duration_ms)
      insert.bind(4, *duration_ms);
    else
      insert.bind(4, std::nullopt);
    insert.bind(5, "2025-01-01T00:00:00.000Z").bind(6, "2025-01-01T00:00:00.000Z");
    // A deleted upload keeps its row and only gains a deletion time, one day after its creation.
    if (deleted)
      insert.bind(7, "2025-01-02T00:00:00.000Z");
    else
      insert.bind(7, std::nullopt);
    insert.run();
  }
};

TEST_F(BookingsTest, CaptionerSeesOwnBookingsAsCalendarTasks) {
  const auto nina = api.sign_up("nina@example.com");
  const auto omar = api.sign_up("omar@example.com");
  auto early = booking("1234", nina.email);
  early.update({{"name", "Chemistry"},
                {"status", "confirmed"},
                {"serviceType", "captioning"},
                {"startTime", "2030-01-01T09:00:00Z"},
                {"endTime", "2030-01-01T10:00:00Z"},
                {"tz", "Europe/London"}});
  auto late = booking("live-late", nina.email);
  late["startTime"] = "2030-02-01T09:00:00Z";
  // The earlier booking is seeded before the later one, so the expected order cannot come from
  // insertion order. Omar's booking must be filtered out, which leaves three of the four.
  seed({{"bookings", {early, late, booking("undated", nina.email), booking("omars", omar.email)}}});

  const auto result = api.get("/self/sessions/assigned-sessions?isCaptioner=true&isNotetaker=false", nina.access_token);
  ASSERT_EQ(result.status, 200) << result.body;
  const auto tasks = result.json()["data"]["calendar_tasks"];
  // The size is asserted before any indexing, because reading past the end of a const JSON array
  // is undefined behaviour.
  ASSERT_EQ(tasks.size(), 3u);
  // Latest start first; bookings without a start last.
  EXPECT_EQ(tasks[0]["id"], "live-late");
  // An id made only of digits must stay a string: the JSON number 1234 would not equal "1234".
  EXPECT_EQ(tasks[1]["id"], "1234");
  EXPECT_EQ(tasks[2]["id"], "undated");
  EXPECT_EQ(tasks[1]["name"], "Chemistry");
  EXPECT_EQ(tasks[1]["service_type"], "captioning");
  EXPECT_EQ(tasks[1]["end_time"], "2030-01-01T10:00:00Z");
  // The zone the booking's times are shown in, as on its captioner and guest pages.
  EXPECT_EQ(tasks[1]["tz"], "Europe/London");
  // Keys the client requires are there even without a value.
  for (const char* key : {"name", "status", "service_type", "start_time", "end_time", "tz"})
    EXPECT_TRUE(tasks[2].contains(key) && tasks[2][key].is_null()) << key;
  EXPECT_TRUE(tasks[2]["updated_at"].is_string());

  // With the two flags swapped the same account gets an empty list, so holding bookings as a
  // captioner does not make her a note-taker.
  EXPECT_EQ(api.get("/self/sessions/assigned-sessions?isCaptioner=false&isNotetaker=true", nina.access_token)
                .json()["data"]["calendar_tasks"]
                .size(),
            0u);
  // The flag takes no loose spellings such as "yes": that is a bad request, while a missing token
  // is an authentication failure.
  EXPECT_EQ(api.get("/self/sessions/assigned-sessions?isCaptioner=yes", nina.access_token).status, 400);
  EXPECT_EQ(api.get("/self/sessions/assigned-sessions?isCaptioner=true", "").status, 401);
}

TEST_F(BookingsTest, NoteTakerInfoIsForTheCaptionerAndReadersOfItsSession) {
  const auto nina = api.sign_up("nina@example.com");
  const auto ann = api.sign_up("ann@example.com");
  const auto bob = api.sign_up("bob@example.com");
  // Ann made a session under an id before a booking took it: it shows her nothing.
  ASSERT_EQ(api.post("/self/sessions", {{"title", "Squat"}, {"localSessionId", "squat-1"}}, ann.access_token).status,
            201);
  auto full = booking("live-1", nina.email);
  full.update({{"name", "Seminar"},
               {"tz", "Europe/London"},
               {"startTime", "2030-01-01T09:00:00Z"},
               {"labels", {{"Course Code", "BIO101"}, {"College", "North"}}},
               {"courseName", "Biology"}});
  // The booking "squat-1" names Nina as captioner but shares its id with the session Ann already
  // owns, which sets up the conflict checked at the end.
  seed({{"bookings", {full, booking("bare", nina.email), booking("squat-1", nina.email)}}});
  // Nina's submitted recording of the live session carries the booking's id; Bob takes notes on it.
  ASSERT_EQ(api.post("/self/sessions", {{"title", "Seminar"}, {"localSessionId", "live-1"}}, nina.access_token).status,
            201);
  // Bob's access rests on this assignment alone, as the booking itself names only Nina.
  seed({{"assignments", {{{"orderId", "order-1"}, {"session", "live-1"}, {"noteTaker", bob.email}}}}});

  for (const auto* who : {&nina, &bob}) {
    SCOPED_TRACE(who->email);
    const auto result = api.get("/self/sessions/live-1/notetaker-info", who->access_token);
    ASSERT_EQ(result.status, 200) << result.body;
    const auto body = result.json();
    EXPECT_FALSE(body.contains("status"));  // no envelope
    EXPECT_EQ(body["calendar_tasks_by_pk"]["name"], "Seminar");
    EXPECT_EQ(body["calendar_tasks_by_pk"]["tz"], "Europe/London");
    EXPECT_EQ(body["calendar_tasks_by_pk"]["labels"]["Course Code"], "BIO101");
    // The course name is seeded on the booking but comes back in the separate booking_labels list,
    // not among the task's labels.
    EXPECT_EQ(body["booking_labels"][0]["course_name"], "Biology");
  }
  const auto bare = api.get("/self/sessions/bare/notetaker-info", nina.access_token).json();
  EXPECT_TRUE(bare["calendar_tasks_by_pk"]["name"].is_null());
  // Unset labels give an empty object and an unset course name an empty list, while an unset name
  // is null.
  EXPECT_EQ(bare["calendar_tasks_by_pk"]["labels"], nlohmann::json::object());
  EXPECT_EQ(bare["booking_labels"], nlohmann::json::array());

  // Owning a session with the booking's id is not enough for Ann, and Nina needs no session of her
  // own to read her booking.
  EXPECT_EQ(api.get("/self/sessions/squat-1/notetaker-info", ann.access_token).status, 404);
  EXPECT_EQ(api.get("/self/sessions/squat-1/notetaker-info", nina.access_token).status, 200);
  // An account without access gets the same status as for an unknown id, so the status does not
  // reveal that the booking exists.
  EXPECT_EQ(api.get("/self/sessions/live-1/notetaker-info", ann.access_token).status, 404);
  EXPECT_EQ(api.get("/self/sessions/nothing/notetaker-info", nina.access_token).status, 404);
  EXPECT_EQ(api.get("/self/sessions/a.b/notetaker-info", nina.access_token).status, 404);
}

TEST_F(BookingsTest, PublicLookupShowsGuestsOnlyWhatTheirPageNeeds) {
  const auto nina = api.sign_up("nina@example.com");
  auto open = booking("open-1", nina.email);
  // The service type and the "Student" label are filled in so that the checks below can prove they
  // are held back from guests.
  open.update({{"name", "Open lecture"},
               {"status", "confirmed"},
               {"serviceType", "captioning"},
               {"startTime", "2030-01-01T09:00:00Z"},
               {"endTime", "2030-01-01T10:00:00Z"},
               {"tz", "Europe/London"},
               {"labels", {{"Course Code", "BIO101"}, {"College", "North"}, {"Student", "Private Person"}}},
               {"courseName", "Biology"},
               {"openToGuests", true}});
  // openToGuests is left out here, and a booking without it must count as closed.
  auto closed = booking("closed-1", nina.email);
  closed["name"] = "Closed tutorial";
  seed({{"bookings", {open, closed}}});

  const auto result = api.get("/sessions/open-1/notetaker-info", "");
  ASSERT_EQ(result.status, 200) << result.body;
  const auto body = result.json();
  const auto task = body["calendar_tasks_by_pk"];
  EXPECT_EQ(task["name"], "Open lecture");
  EXPECT_EQ(task["start_time"], "2030-01-01T09:00:00Z");
  EXPECT_EQ(task["end_time"], "2030-01-01T10:00:00Z");
  EXPECT_EQ(task["tz"], "Europe/London");
  // The booking was seeded with "captioning", yet the guest sees null in its place.
  EXPECT_TRUE(task["service_type"].is_null());
  // The whole object is compared, so any extra label would fail. The outer parentheses keep the
  // macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(task["labels"], (nlohmann::json{{"Course Code", "BIO101"}, {"College", "North"}}));
  EXPECT_EQ(body["booking_labels"][0]["course_name"], "Biology");
  for (const char* hidden : {"id", "status", "captioner_id", "captioner"})
    EXPECT_FALSE(task.contains(hidden)) << hidden;
  // Searching the raw body catches a leak anywhere in the response, not just under the keys
  // checked above.
  EXPECT_EQ(result.body.find(nina.id), std::string::npos);
  EXPECT_EQ(result.body.find("Private Person"), std::string::npos);

  EXPECT_EQ(api.get("/sessions/closed-1/notetaker-info", "").status, 404);
  // Even the booking's own captioner gets 404 here: this route goes by whether the booking is
  // open, not by who asks.
  EXPECT_EQ(api.get("/sessions/closed-1/notetaker-info", nina.access_token).status, 404);
  EXPECT_EQ(api.get("/sessions/missing/notetaker-info", "").status, 404);
}

TEST_F(BookingsTest, AssignedNoteTakerListsItsJobsAndReadsTheSession) {
  const auto ann = api.sign_up("ann@example.com");
  const auto nina = api.sign_up("nina@example.com");
  const auto bob = api.sign_up("bob@example.com");
  const auto session = api.create_session(ann, "Lecture 3");
  const auto other = api.create_session(ann, "Not assigned");
  add_upload(session, "0e9e4a52-0000-4000-8000-000000000001", "audio/webm", 90500);
  add_upload(session, "0e9e4a52-0000-4000-8000-000000000002", "application/pdf", std::nullopt, true);
  // Each order leaves out what the other sets, so both defaults show: order-1 has no status and
  // becomes "assigned", order-2 has no turnaround and gets 48 hours.
  seed({{"assignments",
         {{{"orderId", "order-1"}, {"session", session}, {"noteTaker", nina.email}, {"turnaroundHours", 24}},
          {{"orderId", "order-2"}, {"session", session}, {"noteTaker", nina.email}, {"orderStatus", "in-review"}}}}});

  const auto jobs = api.get("/self/sessions/list/notetaker", nina.access_token);
  ASSERT_EQ(jobs.status, 200) << jobs.body;
  const auto rows = jobs.json()["data"];
  ASSERT_EQ(rows.size(), 2u);  // one row per order, newest first
  EXPECT_EQ(rows[0]["orderId"], "order-2");
  EXPECT_EQ(rows[0]["orderStatus"], "in-review");
  EXPECT_EQ(rows[0]["orderOptions"]["turnaroundTime"], 48);
  EXPECT_EQ(rows[1]["orderId"], "order-1");
  EXPECT_EQ(rows[1]["orderStatus"], "assigned");
  EXPECT_EQ(rows[1]["orderOptions"]["turnaroundTime"], 24);
  EXPECT_EQ(rows[1]["id"], session);
  EXPECT_EQ(rows[1]["title"], "Lecture 3");
  const auto uploads = rows[1]["uploads"];
  // The deleted upload is still listed, told apart by its deletedAt.
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0]["mimeType"], "audio/webm");
  EXPECT_DOUBLE_EQ(uploads[0]["duration"].get<double>(), 90.5);  // seconds here, milliseconds elsewhere
  EXPECT_TRUE(uploads[0]["deletedAt"].is_null());
  EXPECT_TRUE(uploads[1]["duration"].is_null());
  EXPECT_TRUE(uploads[1]["deletedAt"].is_string());
  // Ann owns the session but takes no notes on it, so her job list is empty.
  EXPECT_EQ(api.get("/self/sessions/list/notetaker", ann.access_token).json()["data"].size(), 0u);

  // The note-taker reads the session and its detail names them; changing it is the owner's.
  const auto detail = api.get("/self/sessions/" + session, nina.access_token);
  ASSERT_EQ(detail.status, 200) << detail.body;
  EXPECT_EQ(detail.json()["data"]["noteTakerId"], nina.id);
  EXPECT_EQ(api.get("/self/sessions/" + session, ann.access_token).json()["data"]["noteTakerId"], nina.id);
  EXPECT_TRUE(api.get("/self/sessions/" + other, ann.access_token).json()["data"]["noteTakerId"].is_null());
  // Nina can already read this session, so a refused change answers 403; a session she cannot read
  // answers 404, as below.
  EXPECT_EQ(api.put("/self/sessions/" + session, {{"title", "Mine now"}}, nina.access_token).status, 403);
  EXPECT_EQ(api.put("/self/sessions/" + session + "/archive", nlohmann::json::object(), nina.access_token).status, 403);
  EXPECT_EQ(api.get("/self/sessions/" + other, nina.access_token).status, 404);
  EXPECT_EQ(api.get("/self/sessions/" + session, bob.access_token).status, 404);
  // The unchanged title shows that the refused update wrote nothing.
  EXPECT_EQ(api.get("/self/sessions/" + session, ann.access_token).json()["data"]["title"], "Lecture 3");
}

}  // namespace
