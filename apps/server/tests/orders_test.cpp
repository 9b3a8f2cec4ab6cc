// Professional-notes orders: quotes that create nothing, orders made on
// confirmation, prices in hundredths of every currency, and who may do what.
#include "support/api.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

class OrdersTest : public ServerTest {
 protected:
  OrdersTest() : owner(api.sign_up("ann@example.com")), session(api.create_session(owner, "Lecture")) {}

  // A stored recording whose length the client gave.
  std::string recording(const Account& account, const std::string& session_id, int64_t duration_ms) {
    // The bytes are a 2048-byte pattern and not audio, so a price can come from nothing but the
    // "duration" field, in milliseconds. That lets a test order notes for a 90-minute recording
    // without having one.
    Uploader up(api, account);
    return up.upload(session_id, pattern_bytes(2048),
                     {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"duration", duration_ms}});
  }
  // The "quote" key is added for a quote and left out otherwise, so a call with false sends a real
  // order.
  HttpResult order(const Account& account, const std::string& upload_id, const std::string& turnaround, bool quote) {
    nlohmann::json body = {{"orderType", "pro-notes"}, {"uploadId", upload_id}, {"turnaroundTime", turnaround}};
    if (quote) body["quote"] = true;
    return api.post("/self/orders", body, account.access_token);
  }
  nlohmann::json orders_of(const Account& account) {
    const auto result = api.get("/self/orders", account.access_token);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return the list.
    EXPECT_EQ(result.status, 200) << result.body;
    return result.json()["data"];
  }

  // Keep owner above session: members are initialised in the order they are declared, and the
  // session is created with the owner's account.
  Account owner;
  std::string session;
};

TEST_F(OrdersTest, AQuoteCreatesNothing) {
  const std::string upload = recording(owner, session, 90 * 60 * 1000);
  // Ninety minutes are 1.5 hours, so the totals are 2400 * 1.5 = 3600 and 3600 * 1.5 = 5400. The
  // turnaround goes in as text and comes back as a number of hours.
  struct Case {
    const char* turnaround;
    int64_t unit, total;
    int hours;
  };
  // An account in GB pays in pounds: 24.00 an hour within 48 hours, 36.00 within 24.
  for (const Case& c : {Case{"48hours", 2400, 3600, 48}, Case{"24hours", 3600, 5400, 24}}) {
    SCOPED_TRACE(c.turnaround);
    const auto quote = order(owner, upload, c.turnaround, true);
    ASSERT_EQ(quote.status, 200) << quote.body;
    const auto data = quote.json()["data"];
    EXPECT_EQ(data["unitAmount"], c.unit);
    EXPECT_EQ(data["totalAmount"], c.total);
    EXPECT_EQ(data["currency"], "gbp");
    EXPECT_EQ(data["orderOptions"]["turnaroundTime"], c.hours);
    // A quote has no identity, as nothing was stored; the key is there with a null value.
    EXPECT_EQ(data["id"], nullptr);
  }
  // Looks in both places an order would show up: the account's list and the session's summary.
  EXPECT_TRUE(orders_of(owner).empty());
  EXPECT_TRUE(api.get("/self/sessions/" + session, owner.access_token).json()["data"]["orders"].empty());
}

TEST_F(OrdersTest, ConfirmingCreatesTheOrderOnce) {
  // Exactly one hour, so the total equals the hourly price of 3600 for 24 hours.
  const std::string upload = recording(owner, session, 60 * 60 * 1000);
  const auto created = order(owner, upload, "24hours", false);
  ASSERT_EQ(created.status, 201) << created.body;
  const auto made = created.json()["data"];
  EXPECT_EQ(made["orderType"], "pro-notes");
  EXPECT_EQ(made["orderStatus"], "pending-task-creation");
  EXPECT_EQ(made["orderOptions"]["turnaroundTime"], 24);
  EXPECT_EQ(made["totalAmount"], 3600);
  EXPECT_EQ(made["sessionId"], session);
  EXPECT_EQ(made["uploadId"], upload);
  EXPECT_EQ(made["userId"], owner.id);
  // The server makes these values up, so just their type can be checked.
  for (const char* key : {"id", "createdAt", "updatedAt"}) EXPECT_TRUE(made[key].is_string()) << key;

  const auto listed = orders_of(owner);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["id"], made["id"]);
  const auto summary = api.get("/self/sessions/" + session, owner.access_token).json()["data"]["orders"];
  ASSERT_EQ(summary.size(), 1u);
  // Compares the whole object, so the session's summary holds these four keys and nothing else; a
  // price added there would fail the test.
  EXPECT_EQ(summary[0], (nlohmann::json{{"id", made["id"]},
                                        {"orderType", "pro-notes"},
                                        {"orderStatus", "pending-task-creation"},
                                        {"createdAt", made["createdAt"]}}));

  // Asks for another turnaround on purpose: the conflict depends on the recording and not on the
  // options chosen.
  const auto again = order(owner, upload, "48hours", false);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.json()["message"], "Professional notes are already ordered for this recording.");
  EXPECT_EQ(order(owner, upload, "48hours", true).status, 200);  // a quote is still fine
  EXPECT_EQ(orders_of(owner).size(), 1u);
}

TEST_F(OrdersTest, PricesFollowTheAccountsCountryAndTheMinimum) {
  struct Case {
    const char* location;
    int64_t duration_ms;
    const char* currency;
    int64_t unit, total;
  };
  // Total is the unit price times the seconds over 3600, with fractions rounded up. Two hours at
  // 3000 give 6000 and half an hour at 4000 gives 2000. For GB, 3601 * 2400 / 3600 is 2400.67,
  // which becomes 2401. All four are quoted for 48 hours.
  const Case cases[] = {
      {"US", 2 * 3600 * 1000, "usd", 3000, 6000},
      {"CA", 30 * 60 * 1000, "cad", 4000, 2000},
      {"OTHER", 1000, "usd", 3000, 50},        // 0.84 of a cent, raised to the minimum order
      {"GB", 3601 * 1000, "gbp", 2400, 2401},  // a started penny counts
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    // The cases share one server, so each account needs an address of its own. The sign-up is
    // posted by hand because it has to carry the location that sets the currency.
    const std::string email = "user" + std::to_string(++n) + "@example.com";
    const auto signed_up = api.post("/users", {{"firstName", "A"},
                                               {"lastName", "B"},
                                               {"name", "A B"},
                                               {"email", email},
                                               {"password", kGoodPassword},
                                               {"location", c.location}});
    ASSERT_EQ(signed_up.status, 201) << signed_up.body;
    const auto data = signed_up.json()["data"];
    // Filled by position: id, address, password, access token, refresh token. The strings would
    // swap silently if the order changed.
    const Account account{data["id"], email, kGoodPassword, data["auth"]["accessToken"], data["auth"]["refreshToken"]};
    const std::string upload = recording(account, api.create_session(account, "Talk"), c.duration_ms);
    const auto quote = order(account, upload, "48hours", true).json()["data"];
    EXPECT_EQ(quote["currency"], c.currency);
    EXPECT_EQ(quote["unitAmount"], c.unit);
    EXPECT_EQ(quote["totalAmount"], c.total);
  }
}

TEST_F(OrdersTest, WhatCannotBeOrdered) {
  Uploader up(api, owner);
  const std::string document =
      up.upload(session, "%PDF-1.4", {{"type", "qv-document"}, {"mimeType", "application/pdf"}});
  // Created without sending any bytes, so the upload stays unfinished although its type and
  // duration would suit an order.
  const std::string unfinished =
      up.create(session, {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}, {"duration", 5000}});
  // Finished and of the right type, but sent without a duration, so there is nothing to multiply
  // the price by.
  const std::string unknown_length =
      up.upload(session, pattern_bytes(100), {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}});
  const std::string recorded = recording(owner, session, 5000);
  // Each body breaks one condition. A wrong field value gives 400, an upload that does not exist
  // 404, and an upload that exists but cannot be ordered for 422. Several bodies leave
  // "turnaroundTime" out and still get the answer about the upload, so its absence is not what
  // refuses them.
  const std::tuple<nlohmann::json, long, std::string> cases[] = {
      {{{"orderType", "pro-notes"}, {"uploadId", document}},
       422,
       "Professional notes can only be ordered for a finished recording."},
      {{{"orderType", "pro-notes"}, {"uploadId", unfinished}},
       422,
       "Professional notes can only be ordered for a finished recording."},
      {{{"orderType", "pro-notes"}, {"uploadId", unknown_length}},
       422,
       "The recording's length is not known, so it cannot be priced."},
      {{{"orderType", "transcript"}, {"uploadId", recorded}}, 400, "\"orderType\" must be \"pro-notes\"."},
      {{{"orderType", "pro-notes"}, {"uploadId", recorded}, {"turnaroundTime", "12hours"}},
       400,
       "\"turnaroundTime\" must be \"24hours\" or \"48hours\"."},
      {{{"orderType", "pro-notes"}, {"uploadId", "not-an-upload"}}, 404, "Upload not found."},
  };
  for (const auto& [body, status, message] : cases) {
    SCOPED_TRACE(body.dump());
    const auto result = api.post("/self/orders", body, owner.access_token);
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.json()["message"], message);
  }
  const auto bob = api.sign_up("bob@example.com");
  // Someone else's recording is answered like one that does not exist, for a quote and an order
  // alike.
  EXPECT_EQ(order(bob, recorded, "48hours", true).status, 404);
  EXPECT_EQ(order(bob, recorded, "48hours", false).status, 404);
  // None of the refused requests may leave an order behind.
  EXPECT_TRUE(orders_of(owner).empty());
  EXPECT_TRUE(orders_of(bob).empty());
}

TEST_F(OrdersTest, OnlyTheAssignedNoteTakerHandsAnOrderIn) {
  const std::string upload = recording(owner, session, 60000);
  const std::string id = order(owner, upload, "48hours", false).json()["data"]["id"];
  const auto nina = api.sign_up("nina@example.com");
  const auto omar = api.sign_up("omar@example.com");
  // Omar gets an assignment in this second session, so his refusal below shows that being a
  // note-taker somewhere is not enough; it has to be for this order.
  const std::string elsewhere = api.create_session(owner, "Another lecture");
  const auto seeded = api.post(
      "/__test/seed", {{"assignments",
                        {{{"orderId", id}, {"session", session}, {"noteTaker", nina.email}},
                         {{"orderId", "order-elsewhere"}, {"session", elsewhere}, {"noteTaker", omar.email}}}}});
  ASSERT_EQ(seeded.status, 200) << seeded.body;
  // The request has no body: the path names the order and the access token says who hands it in.
  const auto in_review = [&](const Account& account, const std::string& order_id) {
    return api.call("PATCH", "/self/orders/" + order_id + "/in-review", std::nullopt, account.access_token);
  };

  // Whoever ordered it waits for the note-taker; a note-taker of another session, or anyone else, never sees it.
  const auto by_owner = in_review(owner, id);
  // The owner can list the order, so the answer is 403 with a reason, while people who may not
  // know of it get 404.
  EXPECT_EQ(by_owner.status, 403);
  EXPECT_EQ(by_owner.json()["message"], "Only the note-taker assigned to this order can hand it in for review.");
  EXPECT_EQ(in_review(omar, id).status, 404);
  EXPECT_EQ(in_review(api.sign_up("bob@example.com"), id).status, 404);
  // A well-formed id that belongs to no order; being a note-taker does not change the answer.
  EXPECT_EQ(in_review(nina, "6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e").status, 404);
  // The refused calls must not have moved the status.
  EXPECT_EQ(orders_of(owner)[0]["orderStatus"], "pending-task-creation");

  // The assigned note-taker reads the recording it works from, and hands the order in.
  EXPECT_EQ(api.get("/self/uploads/" + upload + "/get-presigned-url", nina.access_token).status, 200);
  const auto handed_in = in_review(nina, id);
  ASSERT_EQ(handed_in.status, 200) << handed_in.body;
  // The new status is read in four places, namely the reply, the owner's list, the session's
  // summary and the note-taker's job list, so that none of them keeps showing the old one.
  EXPECT_EQ(handed_in.json()["data"]["orderStatus"], "in-review");
  EXPECT_EQ(orders_of(owner)[0]["orderStatus"], "in-review");
  EXPECT_EQ(api.get("/self/sessions/" + session, owner.access_token).json()["data"]["orders"][0]["orderStatus"],
            "in-review");
  const auto jobs = api.get("/self/sessions/list/notetaker", nina.access_token).json()["data"];
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0]["orderStatus"], "in-review");
}

}  // namespace
