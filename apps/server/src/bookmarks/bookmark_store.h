#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace talvane::bookmarks {

// A moment of a recording; the time is in milliseconds from its start.
struct BookmarkRow {
  std::string id;
  std::string upload_id;
  int64_t timestamp_ms = 0;
  std::optional<int64_t> word_index;
  std::string color;
  std::string created_at;
  std::string updated_at;
  db::Text user_id;  // who set it
};

// The server record the client maps.
nlohmann::json bookmark_json(const BookmarkRow& bookmark);

// In time order.
std::vector<BookmarkRow> list_bookmarks(db::Database& db, const std::string& upload_id);
// New bookmarks are blue, as the client shows them before the answer.
BookmarkRow insert_bookmark(db::Database& db, const std::string& upload_id, const std::string& user_id,
                            int64_t timestamp_ms, std::optional<int64_t> word_index);
// All or none.
std::vector<BookmarkRow> insert_bookmarks(db::Database& db, const std::string& upload_id, const std::string& user_id,
                                          const std::vector<int64_t>& timestamps_ms);
std::optional<BookmarkRow> find_bookmark(db::Database& db, const std::string& upload_id, const std::string& id);
void set_color(db::Database& db, const std::string& id, const std::string& color);
void delete_bookmark(db::Database& db, const std::string& id);

}  // namespace talvane::bookmarks
