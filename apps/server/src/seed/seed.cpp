/*
 * Fills the database from one JSON document, list by list, inside a single transaction, so later
 * lists can look up rows that earlier ones have just inserted. References and ids are checked
 * before the lookup for an existing record, so a wrong one fails the whole document even where
 * that record is already there. What is missing is then inserted with defaults for the optional
 * fields left out. The same entry point serves a file read from disk and a test route; they differ
 * in how a refusal reaches the caller.
 */
#include "seed/seed.h"

#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "auth/users.h"
#include "http/json_fields.h"
#include "podiums/podium_store.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/text.h"

namespace talvane::seed {

using http::Access;
using http::Request;
using http::Response;

namespace {

// Every refusal about the document's content goes through here as an HTTP bad-request error. The
// test route can let it pass as its answer, while apply_seed_file catches it and turns it into a
// plain runtime error.
[[noreturn]] void fail(const std::string& message) { http::fail_bad_request("Seed: " + message); }

// Returns a reference into `document`, so the document must outlive the result. A missing or null
// list counts as empty, which lets a seed name just the lists it needs. Since every entry is known
// to be an object here, the seeders can look up fields in it without checking again.
const nlohmann::json& list_of(const nlohmann::json& document, const char* name) {
  // Static because a reference to it is returned; a local array would be gone by the time the
  // caller iterates.
  static const nlohmann::json empty = nlohmann::json::array();
  const auto found = document.find(name);
  if (found == document.end() || found->is_null()) return empty;
  if (!found->is_array()) fail(std::string("\"") + name + "\" must be a list.");
  for (const auto& item : *found)
    if (!item.is_object()) fail(std::string("each entry of \"") + name + "\" must be an object.");
  return *found;
}

// The lists read dates as ISO-8601 date-times; a seed must not break them.
db::Text optional_time(const nlohmann::json& item, const char* name) {
  // Compiled once and shared by later calls. The whole text must match: seconds and their fraction
  // may be left out, but a date alone, or a time with neither "Z" nor an offset such as "+01:00",
  // is refused.
  static const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2}))");
  const auto text = http::optional_text(item, name);
  if (text && !std::regex_match(*text, iso))
    fail(std::string("\"") + name + "\" must be an ISO-8601 date-time, not \"" + *text + "\".");
  return text;
}

// Seeded ids follow the same rule as ids chosen by clients, so the routes that check is_client_id
// accept them too.
std::string checked_id(const nlohmann::json& item, const char* name) {
  const std::string id = http::required_text(item, name);
  if (!is_client_id(id)) fail(std::string("\"") + name + "\" must be 1 to 128 letters, digits, \"-\" or \"_\".");
  return id;
}

// Turns an e-mail address in the document into the account's id. The address is normalised the
// same way as when seed_accounts stores it, so the two spellings meet. An unknown address fails
// instead of leaving the reference empty.
std::string user_id_of(db::Database& db, const nlohmann::json& item, const char* name) {
  const std::string email = auth::normalise_email(http::required_text(item, name));
  const auto user = auth::find_user_by_email(db, email);
  if (!user) fail("no account has the address " + email + ".");
  return user->id;
}

// No "organisation" field gives null, meaning none, whereas a name that is not found is an error.
// Where several organisations share the name, the oldest is taken, with rowid settling equal
// creation times, so the same seed picks the same one each time.
db::Text organisation_of(db::Database& db, const nlohmann::json& item) {
  const auto name = http::optional_text(item, "organisation");
  if (!name) return std::nullopt;
  auto query = db.prepare("SELECT id FROM organisations WHERE name = ? ORDER BY created_at, rowid LIMIT 1");
  query.bind_all(*name);
  if (!query.step()) fail("no organisation is named " + *name + ".");
  return query.text(0);
}

// `sql` must have exactly one placeholder, which receives `key`; the answer is whether any row
// comes back.
bool exists(db::Database& db, const std::string& sql, const std::string& key) {
  auto query = db.prepare(sql);
  query.bind_all(key);
  return query.step();
}

// The name is the key here, and the id is made fresh. Rows are inserted as the loop goes, so a
// second entry with the same name finds the first and is skipped.
void seed_organisations(AppContext& ctx, const nlohmann::json& list) {
  for (const auto& item : list) {
    const std::string name = http::required_text(item, "name");
    if (exists(ctx.db, "SELECT 1 FROM organisations WHERE name = ?", name)) continue;
    ctx.db
        .prepare("INSERT INTO organisations (id, name, email, country, timezone, created_at) VALUES (?, ?, ?, ?, ?, ?)")
        .bind_all(new_uuid(), name, http::optional_text(item, "email").value_or("office@example.org"),
                  http::optional_text(item, "country").value_or("GB"),
                  http::optional_text(item, "timezone").value_or("UTC"), now_iso())
        .run();
  }
}

// An account that passed its checks and waits for its password hash. The role travels beside the
// user because it is written by a separate update after the insert.
struct NewAccount {
  auth::NewUser user;
  std::string password;
  std::string role;
};

// Works in three passes: check the entries and collect the new accounts, hash their passwords in
// parallel, then insert them in document order. Accounts that exist are dropped before hashing, so
// applying an unchanged seed again costs no hashes.
void seed_accounts(AppContext& ctx, const nlohmann::json& list) {
  std::vector<NewAccount> accounts;
  for (const auto& item : list) {
    const std::string email = auth::normalise_email(http::required_text(item, "email"));
    if (!looks_like_email(email)) fail("\"" + email + "\" is not an e-mail address.");
    const std::string password = http::required_text(item, "password");
    if (!auth::meets_password_rules(password))
      fail("the password of " + email +
           " needs 8 or more characters with an upper-case and a lower-case letter, a digit and another character.");
    const std::string location = http::optional_text(item, "location").value_or("GB");
    if (!auth::is_country_code(location)) fail("\"location\" must be CA, GB, US or OTHER.");
    const std::string role = http::optional_text(item, "role").value_or("User");
    if (trim(role).empty()) fail("\"role\" must not be empty.");
    const auto org_id = organisation_of(ctx.db, item);
    // Comes after the checks, so an entry with a bad password, location or organisation is refused
    // even when its account exists.
    if (auth::find_user_by_email(ctx.db, email)) continue;

    const auto first = http::optional_text(item, "firstName");
    const auto last = http::optional_text(item, "lastName");
    // With just one of the names given, trim removes the joining space: "Ada" and nothing gives
    // "Ada". With neither, the result is empty and the part of the address before the "@" stands
    // in.
    std::string full_name = trim(first.value_or("") + " " + last.value_or(""));
    if (full_name.empty()) full_name = email.substr(0, email.find('@'));
    accounts.push_back({auth::NewUser{email, first, last, full_name, std::nullopt, location, org_id,
                                      http::optional_text(item, "userType")},
                        password, role});
  }
  // Each hash takes a good part of a second at the moderate limits: side by side, not one by one.
  std::vector<std::future<std::string>> hashes;
  // Each task holds a reference to its element, so `accounts` must not grow or shrink until the
  // hashes are done. The hasher is called from several threads at once. If something throws below,
  // the futures, declared after `accounts`, are destroyed first and wait for their tasks, so no
  // task outlives the passwords it reads.
  for (const auto& account : accounts)
    hashes.push_back(std::async(std::launch::async, [&ctx, &account] { return ctx.passwords.hash(account.password); }));
  // The database is used on this thread alone; get() waits for the hash of the same index and
  // rethrows if hashing failed.
  for (size_t i = 0; i < accounts.size(); ++i) {
    auto user = accounts[i].user;
    user.password_hash = hashes[i].get();
    const std::string id = auth::insert_user(ctx.db, user);
    ctx.db.prepare("UPDATE users SET role = ? WHERE id = ?").bind_all(accounts[i].role, id).run();
  }
}

// The owner must have an account, either from this document or from before. One time is used for
// all three columns, so a seeded session starts out with equal creation and update times.
void seed_sessions(AppContext& ctx, const nlohmann::json& list) {
  for (const auto& item : list) {
    const std::string id = checked_id(item, "id");
    const std::string owner = user_id_of(ctx.db, item, "owner");
    const std::string title = http::required_text(item, "title");
    if (trim(title).empty()) fail("\"title\" must not be empty.");
    if (exists(ctx.db, "SELECT 1 FROM sessions WHERE id = ?", id)) continue;
    const std::string now = now_iso();
    ctx.db
        .prepare(
            "INSERT INTO sessions (id, user_id, title, created_at, updated_at, original_created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)")
        .bind_all(id, owner, title, now, now, now)
        .run();
  }
}

// Labels, times and references are checked before the lookup by id; the row is then written once
// and never updated from the seed.
void seed_bookings(AppContext& ctx, const nlohmann::json& list) {
  for (const auto& item : list) {
    const std::string id = checked_id(item, "id");
    const std::string captioner = user_id_of(ctx.db, item, "captioner");
    const auto org_id = organisation_of(ctx.db, item);
    // Stored as JSON text. Missing or null labels become "{}", so the column holds an object
    // either way.
    nlohmann::json labels = nlohmann::json::object();
    if (const auto found = item.find("labels"); found != item.end() && !found->is_null()) {
      if (!found->is_object()) fail("\"labels\" must be an object of texts.");
      for (const auto& [label, text] : found->items())
        if (!text.is_string()) fail("the label \"" + label + "\" must be text.");
      labels = *found;
    }
    const auto start = optional_time(item, "startTime");
    const auto end = optional_time(item, "endTime");
    const bool open = http::optional_flag(item, "openToGuests").value_or(false);
    if (exists(ctx.db, "SELECT 1 FROM captioner_bookings WHERE id = ?", id)) continue;
    const std::string now = now_iso();
    ctx.db
        .prepare(
            "INSERT INTO captioner_bookings (id, captioner_id, org_id, name, status, service_type, start_time, "
            "end_time, tz, labels, course_name, open_to_guests, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(id, captioner, org_id, http::optional_text(item, "name"), http::optional_text(item, "status"),
                  http::optional_text(item, "serviceType"), start, end, http::optional_text(item, "tz"), labels.dump(),
                  http::optional_text(item, "courseName"), open, now, now)
        .run();
  }
}

// Missing or null gives the fallback. Zero and negative numbers are refused, and so is 2.0,
// because JSON with a decimal point is read as a floating-point number and not as an integer.
int64_t whole_number(const nlohmann::json& item, const char* name, int64_t fallback) {
  const auto found = item.find(name);
  if (found == item.end() || found->is_null()) return fallback;
  if (!found->is_number_integer() || *found < 1) fail(std::string("\"") + name + "\" must be a positive whole number.");
  return found->get<int64_t>();
}

// An assignment is known by its order id. Its session must exist already, seeded or not, and the
// note-taker must have an account; the turnaround is 48 hours unless given.
void seed_assignments(AppContext& ctx, const nlohmann::json& list) {
  for (const auto& item : list) {
    const std::string order_id = checked_id(item, "orderId");
    const std::string session_id = checked_id(item, "session");
    if (!exists(ctx.db, "SELECT 1 FROM sessions WHERE id = ?", session_id))
      fail("no session has the id " + session_id + ".");
    const std::string note_taker = user_id_of(ctx.db, item, "noteTaker");
    const std::string status = http::optional_text(item, "orderStatus").value_or("assigned");
    const int64_t hours = whole_number(item, "turnaroundHours", 48);
    if (exists(ctx.db, "SELECT 1 FROM note_taker_assignments WHERE order_id = ?", order_id)) continue;
    const std::string now = now_iso();
    ctx.db
        .prepare(
            "INSERT INTO note_taker_assignments (order_id, session_id, note_taker_id, order_status, turnaround_hours, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind_all(order_id, session_id, note_taker, status, hours, now, now)
        .run();
  }
}

// A podium's cameras or microphones: [{"id", "name", "isActive"?}].
std::vector<podiums::DeviceRow> devices_of(const nlohmann::json& item, const char* name, podiums::DeviceKind kind) {
  // Read in full before the podium is inserted, so a faulty device is reported whether or not the
  // podium exists. A device counts as inactive unless the entry says otherwise.
  std::vector<podiums::DeviceRow> devices;
  for (const auto& entry : list_of(item, name)) {
    podiums::DeviceRow device;
    device.id = checked_id(entry, "id");
    device.kind = kind;
    device.name = http::required_text(entry, "name", http::kMaxNameLength);
    device.is_active = http::optional_flag(entry, "isActive").value_or(false);
    devices.push_back(std::move(device));
  }
  return devices;
}

// A podium that exists is skipped together with its devices, so cameras or microphones added to
// its entry later are not applied.
void seed_podiums(AppContext& ctx, const nlohmann::json& list) {
  for (const auto& item : list) {
    const std::string id = checked_id(item, "id");
    const auto cameras = devices_of(item, "cameras", podiums::DeviceKind::Camera);
    const auto microphones = devices_of(item, "microphones", podiums::DeviceKind::Microphone);
    const auto needs_rotating = http::optional_flag(item, "needsRotating");
    const auto org_id = organisation_of(ctx.db, item);
    const std::string status = http::optional_text(item, "status").value_or("standby");
    if (status != "standby" && status != "recording" && status != "paused" && status != "offline")
      fail("\"status\" must be standby, recording, paused or offline.");
    // These four stay null when there is no active session, and are written as nulls in the row.
    db::Text session_id, title, user_id, started;
    if (const auto active = item.find("activeSession"); active != item.end() && !active->is_null()) {
      if (!active->is_object()) fail("\"activeSession\" must be an object.");
      session_id = checked_id(*active, "sessionId");
      title = http::optional_text(*active, "title");
      user_id = user_id_of(ctx.db, *active, "user");
      started = optional_time(*active, "startedAt");
    }
    if (exists(ctx.db, "SELECT 1 FROM podiums WHERE id = ?", id)) continue;
    const std::string now = now_iso();
    auto insert = ctx.db.prepare(
        "INSERT INTO podiums (id, org_id, hardware_id, name, status, is_online, recording_started_at, "
        "active_session_id, active_title, active_user_id, description, local_stream_id, needs_rotating, "
        "camera_permission, microphone_permission, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Fills placeholders 1 to 12 in column order, from id to local_stream_id. The remaining five
    // are bound by number below, so adding a column before them means shifting those numbers.
    insert.bind_all(id, org_id, http::optional_text(item, "hardwareId"), http::optional_text(item, "name"), status,
                    http::optional_flag(item, "isOnline").value_or(false), started, session_id, title, user_id,
                    http::optional_text(item, "description"), http::optional_text(item, "localStreamId"));
    // Three states are kept apart here: true, false and null for not stated. Defaulting to false
    // would lose the last.
    if (needs_rotating)
      insert.bind(13, *needs_rotating);
    else
      insert.bind(13, std::nullopt);
    insert.bind(14, http::optional_text(item, "cameraPermission"))
        .bind(15, http::optional_text(item, "microphonePermission"))
        .bind(16, now)
        .bind(17, now)
        .run();
    // After the insert, since the devices are stored under the podium's id.
    podiums::put_devices(ctx.db, id, podiums::DeviceKind::Camera, cameras);
    podiums::put_devices(ctx.db, id, podiums::DeviceKind::Microphone, microphones);
  }
}

}  // namespace

// Checks the outer shape, then runs the seeders in one transaction. Any exception leaves before
// commit, which is what keeps a half-fitting document from leaving rows behind.
void apply_seed(AppContext& ctx, const nlohmann::json& document) {
  if (!document.is_object()) fail("the document must be a JSON object.");
  db::Transaction transaction(ctx.db);
  // In this order: each list names records of the lists before it.
  seed_organisations(ctx, list_of(document, "organisations"));
  seed_accounts(ctx, list_of(document, "accounts"));
  seed_sessions(ctx, list_of(document, "sessions"));
  seed_bookings(ctx, list_of(document, "bookings"));
  seed_assignments(ctx, list_of(document, "assignments"));
  seed_podiums(ctx, list_of(document, "podiums"));
  transaction.commit();
}

// Throws runtime_error for an unreadable file, for text that is not JSON and for content that does
// not fit.
void apply_seed_file(AppContext& ctx, const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read the seed file " + path);
  std::stringstream text;
  text << file.rdbuf();
  // The last argument turns parse exceptions off; bad JSON then comes back as a discarded value,
  // tested next.
  const auto document = nlohmann::json::parse(text.str(), nullptr, false);
  if (document.is_discarded()) throw std::runtime_error("the seed file " + path + " is not JSON");
  try {
    apply_seed(ctx, document);
  } catch (const http::HttpError& error) {
    // Puts the path before the message, so whoever reads it at start-up knows which file to
    // correct.
    throw std::runtime_error(path + ": " + error.what());
  }
}

// The handler keeps a reference to `ctx`, which must therefore outlive the router. A document that
// does not fit is answered as a bad request by the error apply_seed throws.
void add_seed_test_routes(http::Router& router, AppContext& ctx) {
  router.add("POST", "/__test/seed", Access::TestControl, [&ctx](Request& request) {
    apply_seed(ctx, request.json_object());
    return http::ok(nullptr);
  });
}

}  // namespace talvane::seed
