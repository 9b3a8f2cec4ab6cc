#include "documents/document_names.h"

#include "util/text.h"

namespace talvane::documents {

namespace {

constexpr size_t kUuidLength = 36;

bool has_suffix(const std::string& text, const std::string& suffix) {
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<NotesDocument> parse_notes_document(const std::string& name, const SessionExists& session_exists) {
  const std::string prefix = kNotesPrefix;
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string room = name.substr(prefix.size());

  for (const auto& [suffix, kind] : {std::pair{std::string("-ProNotes"), NotesKind::Professional},
                                     std::pair{std::string(".aiNotes"), NotesKind::Ai}}) {
    if (!has_suffix(room, suffix)) continue;
    const auto session = room.substr(0, room.size() - suffix.size());
    if (!session_exists(session)) return std::nullopt;
    return NotesDocument{kind, session, {}};
  }
  if (session_exists(room)) return NotesDocument{NotesKind::Personal, room, {}};
  // "{sessionId}-{userId}": user ids are UUIDs, so the split is fixed from the end.
  if (room.size() > kUuidLength + 1 && room[room.size() - kUuidLength - 1] == '-') {
    const auto session = room.substr(0, room.size() - kUuidLength - 1);
    const auto user = room.substr(room.size() - kUuidLength);
    if (is_uuid(user) && session_exists(session)) return NotesDocument{NotesKind::PersonalOfUser, session, user};
  }
  // A recording's id is a fresh UUID; nothing else may be claimed.
  if (is_uuid(room)) return NotesDocument{NotesKind::Recording, room, {}};
  return std::nullopt;
}

}  // namespace talvane::documents
