/*
 * Reads captioner bookings and note-taker assignments and shapes them as the JSON the routes
 * return. Bookings pass through one column list and one row reader into a BookingRow, from which
 * separate functions build the signed-in and the public view. Assignments are read straight from
 * their table and joined with sessions and uploads. Nothing here writes, and apart from filtering
 * by the id passed in, access is left to the caller.
 */
#include "bookings/booking_store.h"

#include <unordered_map>

#include "http/json_fields.h"

namespace talvane::bookings {

namespace {

// read_booking depends on this column order, from id at 0 to updated_at at 11.
const char* kBookingColumns =
    "SELECT id, captioner_id, name, status, service_type, start_time, end_time, tz, labels, course_name, "
    "open_to_guests, updated_at FROM captioner_bookings ";

// Ensures that labels are an object, so that later code can look keys up without checking.
// Malformed text, or valid JSON of another kind such as [1], becomes {}.
nlohmann::json parse_labels(const std::string& text) {
  auto labels = nlohmann::json::parse(text, nullptr, false);
  return labels.is_object() ? labels : nlohmann::json::object();
}

BookingRow read_booking(const db::Statement& row) {
  return BookingRow{row.text(0),          row.text(1),          row.optional_text(2),
                    row.optional_text(3), row.optional_text(4), row.optional_text(5),
                    row.optional_text(6), row.optional_text(7), parse_labels(row.text(8)),
                    row.optional_text(9), row.integer(10) != 0, row.text(11)};
}

// Gives a list of at most one entry: a course name "Biology" becomes [{"course_name": "Biology"}],
// and no course name gives []. This is separate from the booking's own labels object.
nlohmann::json booking_labels(const BookingRow& booking) {
  nlohmann::json labels = nlohmann::json::array();
  if (booking.course_name) labels.push_back({{"course_name", *booking.course_name}});
  return labels;
}

// Divides as a double so that fractions survive: 1500 ms becomes 1.5. An unknown duration stays
// null and is not shown as 0.
nlohmann::json seconds_or_null(const std::optional<int64_t>& ms) {
  return ms ? nlohmann::json(static_cast<double>(*ms) / 1000.0) : nlohmann::json(nullptr);
}

}  // namespace

std::optional<BookingRow> find_booking(db::Database& db, const std::string& id) {
  auto query = db.prepare(std::string(kBookingColumns) + "WHERE id = ?");
  query.bind_all(id);
  if (!query.step()) return std::nullopt;
  return read_booking(query);
}

// `start_time IS NULL` is 0 for bookings with a start and 1 for those without, so the latter come
// last. Within the first group the latest start leads, and equal starts are ordered by the latest
// update.
nlohmann::json calendar_tasks_of(db::Database& db, const std::string& captioner_id) {
  nlohmann::json tasks = nlohmann::json::array();
  auto query = db.prepare(std::string(kBookingColumns) +
                          "WHERE captioner_id = ? ORDER BY start_time IS NULL, start_time DESC, updated_at DESC");
  query.bind_all(captioner_id);
  while (query.step()) {
    const auto booking = read_booking(query);
    // Every key is present, null where the booking has no value.
    tasks.push_back({{"id", booking.id},
                     {"name", http::text_or_null(booking.name)},
                     {"status", http::text_or_null(booking.status)},
                     {"service_type", http::text_or_null(booking.service_type)},
                     {"start_time", http::text_or_null(booking.start_time)},
                     {"end_time", http::text_or_null(booking.end_time)},
                     {"tz", http::text_or_null(booking.tz)},
                     {"updated_at", booking.updated_at}});
  }
  return tasks;
}

// The full view, with id, status, service type and all labels. The public view below is built
// separately, so a field added here does not appear there by itself.
nlohmann::json note_taker_info_json(const BookingRow& booking) {
  return {{"calendar_tasks_by_pk",
           {{"id", booking.id},
            {"name", http::text_or_null(booking.name)},
            {"status", http::text_or_null(booking.status)},
            {"service_type", http::text_or_null(booking.service_type)},
            {"start_time", http::text_or_null(booking.start_time)},
            {"end_time", http::text_or_null(booking.end_time)},
            {"tz", http::text_or_null(booking.tz)},
            {"labels", booking.labels}}},
          {"booking_labels", booking_labels(booking)}};
}

// The guest view leaves out the id and status and sends the service type as null, keeping its key.
// The course name still goes out through booking_labels.
nlohmann::json public_note_taker_info_json(const BookingRow& booking) {
  nlohmann::json labels = nlohmann::json::object();
  // Labels are copied by an allow list, so a new label on a booking stays hidden from guests until
  // it is named here. A listed label that is absent or not a string is left out.
  for (const char* shown : {"Course Code", "College"}) {
    const auto found = booking.labels.find(shown);
    if (found != booking.labels.end() && found->is_string()) labels[shown] = *found;
  }
  return {{"calendar_tasks_by_pk",
           {{"name", http::text_or_null(booking.name)},
            {"service_type", nullptr},
            {"start_time", http::text_or_null(booking.start_time)},
            {"end_time", http::text_or_null(booking.end_time)},
            {"tz", http::text_or_null(booking.tz)},
            {"labels", labels}}},
          {"booking_labels", booking_labels(booking)}};
}

// Loads the uploads of all the note-taker's sessions first, grouped by session id, then walks the
// assignments and attaches each group. This takes two queries in total, however many assignments
// there are.
nlohmann::json assignments_of(db::Database& db, const std::string& note_taker_id) {
  nlohmann::json rows = nlohmann::json::array();
  std::unordered_map<std::string, nlohmann::json> uploads;
  {
    // The IN subquery lists an upload once even if its session has several assignment rows for
    // this note-taker; a join would repeat it. Deleted uploads are included and carry their
    // deletedAt.
    auto query = db.prepare(
        "SELECT u.session_id, u.id, u.filename, u.mime_type, u.duration_ms, u.status, u.created_at, u.deleted_at "
        "FROM uploads u WHERE u.session_id IN (SELECT session_id FROM note_taker_assignments WHERE note_taker_id = ?) "
        "ORDER BY u.created_at, u.rowid");
    query.bind_all(note_taker_id);
    while (query.step()) {
      // The first upload of a session creates a null entry in the map, which is turned into an
      // array before anything is appended.
      auto& list = uploads[query.text(0)];
      if (list.is_null()) list = nlohmann::json::array();
      list.push_back({{"id", query.text(1)},
                      {"filename", query.text(2)},
                      {"mimeType", query.text(3)},
                      {"duration", seconds_or_null(query.optional_integer(4))},
                      {"status", query.text(5)},
                      {"createdAt", query.text(6)},
                      {"deletedAt", http::text_or_null(query.optional_text(7))}});
    }
  }
  // Assignments of deleted sessions are dropped here; uploads already loaded for them are simply
  // not used. The newest assignment comes first, with rowid settling equal times.
  auto query = db.prepare(
      "SELECT a.session_id, s.title, a.order_id, a.order_status, a.turnaround_hours FROM note_taker_assignments a "
      "JOIN sessions s ON s.id = a.session_id WHERE a.note_taker_id = ? AND s.deleted_at IS NULL "
      "ORDER BY a.created_at DESC, a.rowid DESC");
  query.bind_all(note_taker_id);
  while (query.step()) {
    const auto found = uploads.find(query.text(0));
    // The upload list is copied, not moved, so a session that turns up in a second row still has
    // its uploads. A session without uploads gets [].
    rows.push_back({{"id", query.text(0)},
                    {"title", query.text(1)},
                    {"orderId", query.text(2)},
                    {"orderStatus", query.text(3)},
                    {"orderOptions", {{"turnaroundTime", query.integer(4)}}},
                    {"uploads", found == uploads.end() ? nlohmann::json::array() : found->second}});
  }
  return rows;
}

// The latest assignment wins, with rowid deciding between equal times. nullopt means the session
// has no assignment.
std::optional<std::string> note_taker_of(db::Database& db, const std::string& session_id) {
  auto query = db.prepare(
      "SELECT note_taker_id FROM note_taker_assignments WHERE session_id = ? ORDER BY created_at DESC, rowid DESC "
      "LIMIT 1");
  query.bind_all(session_id);
  if (!query.step()) return std::nullopt;
  return query.text(0);
}

// Any assignment counts, not just the latest. If a session went to A and later to B, this is true
// for both, while note_taker_of returns B.
bool is_assigned_note_taker(db::Database& db, const std::string& session_id, const std::string& user_id) {
  auto query = db.prepare("SELECT 1 FROM note_taker_assignments WHERE session_id = ? AND note_taker_id = ?");
  query.bind_all(session_id, user_id);
  return query.step();
}

}  // namespace talvane::bookings
