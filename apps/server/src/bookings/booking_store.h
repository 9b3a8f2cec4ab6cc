#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/database.h"

namespace talvane::bookings {

struct BookingRow {
  std::string id;
  std::string captioner_id;
  db::Text name;
  db::Text status;
  db::Text service_type;
  db::Text start_time;
  db::Text end_time;
  db::Text tz;
  nlohmann::json labels;  // object: label name to text
  db::Text course_name;
  bool open_to_guests = false;
  std::string updated_at;
};

std::optional<BookingRow> find_booking(db::Database& db, const std::string& id);

// The user's captioner bookings as `CalendarTask` records, latest start first.
nlohmann::json calendar_tasks_of(db::Database& db, const std::string& captioner_id);

// The note-taker information answer (no envelope): the task with its labels
// and the booking's course name.
nlohmann::json note_taker_info_json(const BookingRow& booking);
// What a guest may see of a booking open to guests: the title, the times and
// the course, nothing of who captions it or what else the booking holds.
nlohmann::json public_note_taker_info_json(const BookingRow& booking);

// The note-taker's jobs as `NoteTakerAssignment` records, newest first;
// upload durations in seconds.
nlohmann::json assignments_of(db::Database& db, const std::string& note_taker_id);

// The note-taker of the session's latest assignment.
std::optional<std::string> note_taker_of(db::Database& db, const std::string& session_id);
bool is_assigned_note_taker(db::Database& db, const std::string& session_id, const std::string& user_id);

}  // namespace talvane::bookings
