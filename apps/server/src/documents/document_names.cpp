/*
 * Reads document names into a kind and the ids inside them, and gives nullopt for a name that fits
 * no form. Session ids may themselves contain dashes, so a notes name can fit several forms; the
 * order of the checks decides, with the caller's lookup confirming the session. Caption and chat
 * names are judged by form alone.
 */
#include "documents/document_names.h"

#include "util/text.h"

namespace talvane::documents {

namespace {

constexpr size_t kUuidLength = 36;

// Strictly longer, so a bare suffix does not match and the id before it is never empty.
bool has_suffix(const std::string& text, const std::string& suffix) {
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "{prefix}-{uuid}": the UUID at the end, or nullopt.
std::optional<std::string> trailing_user_id(const std::string& text) {
  // At least 38 characters: one of prefix, the dash and 36 of UUID. The size test comes first
  // because the index would wrap below zero on a shorter text.
  if (text.size() <= kUuidLength + 1 || text[text.size() - kUuidLength - 1] != '-') return std::nullopt;
  auto user = text.substr(text.size() - kUuidLength);
  if (!is_uuid(user)) return std::nullopt;
  return user;
}

}  // namespace

std::optional<NotesDocument> parse_notes_document(const std::string& name, const SessionExists& session_exists) {
  const std::string prefix = kNotesPrefix;
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string room = name.substr(prefix.size());

  for (const auto& [suffix, kind] : {std::pair{std::string(kProNotesSuffix), NotesKind::Professional},
                                     std::pair{std::string(kAiNotesSuffix), NotesKind::Ai}}) {
    if (!has_suffix(room, suffix)) continue;
    const auto session = room.substr(0, room.size() - suffix.size());
    // Ends the search: a suffixed name without its session is not tried as personal notes.
    if (!session_exists(session)) return std::nullopt;
    return NotesDocument{kind, session, {}};
  }
  // "{sessionId}-{userId}" is read as such before the whole room is looked up
  // as a session, so no session id can stand in for someone's personal notes.
  if (const auto user = trailing_user_id(room)) {
    // For "s1-" and a UUID, 39 characters, this keeps the first 2, "s1".
    const auto session = room.substr(0, room.size() - kUuidLength - 1);
    if (session_exists(session)) return NotesDocument{NotesKind::PersonalOfUser, session, *user};
  }
  if (session_exists(room)) return NotesDocument{NotesKind::Personal, room, {}};
  // A recording's id is a fresh UUID; nothing else may be claimed.
  if (is_uuid(room)) return NotesDocument{NotesKind::Recording, room, {}};
  return std::nullopt;
}

std::optional<RoomDocument> parse_room_document(const std::string& name) {
  const std::string caption = kCaptionPrefix;
  const std::string chat = kChatPrefix;
  if (name.rfind(caption, 0) == 0) {
    auto session = name.substr(caption.size());
    if (!is_client_id(session)) return std::nullopt;
    return RoomDocument{RoomKind::Caption, std::move(session), {}};
  }
  if (name.rfind(chat, 0) != 0) return std::nullopt;
  const auto rest = name.substr(chat.size());
  const auto colon = rest.find(':');
  if (colon == std::string::npos) return std::nullopt;
  auto session = rest.substr(0, colon);
  auto guest = rest.substr(colon + 1);
  // A guest part with a second colon fails as a UUID. Upper case is refused so that one guest has
  // one chat name.
  if (!is_client_id(session) || !is_uuid(guest) || guest != ascii_lower(guest)) return std::nullopt;
  return RoomDocument{RoomKind::Chat, std::move(session), std::move(guest)};
}

// With a session "a-ProNotes", the name "notes:a-ProNotes" would be read as the professional notes
// of "a".
bool session_id_could_collide(const std::string& session_id) {
  return trailing_user_id(session_id).has_value() || has_suffix(session_id, kProNotesSuffix) ||
         has_suffix(session_id, kAiNotesSuffix);
}

}  // namespace talvane::documents
