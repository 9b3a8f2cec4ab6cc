#pragma once
#include <functional>
#include <optional>
#include <string>

namespace talvane::documents {

// What a notes document holds, read from its name.
enum class NotesKind {
  Personal,        // "notes:{sessionId}": the session owner's personal notes
  PersonalOfUser,  // "notes:{sessionId}-{userId}": another user's personal notes on the session
  Professional,    // "notes:{sessionId}-ProNotes"
  Ai,              // "notes:{sessionId}.aiNotes"
  Recording,       // "notes:{id}": notes of a recording whose session does not exist yet
};

struct NotesDocument {
  NotesKind kind;
  std::string session_id;  // the recording's id for Recording
  std::string user_id;     // PersonalOfUser only
};

inline constexpr const char* kNotesPrefix = "notes:";
inline constexpr const char* kProNotesSuffix = "-ProNotes";
inline constexpr const char* kAiNotesSuffix = ".aiNotes";

using SessionExists = std::function<bool(const std::string& session_id)>;

// Reads a notes document's name. The endings are read first, each by its
// fixed form, and the session is then looked up by its own id; nullopt for a
// name of another kind, or one that names no session and is not a
// recording's fresh id.
std::optional<NotesDocument> parse_notes_document(const std::string& name, const SessionExists& session_exists);

// The caption room of a live session and one guest's chat with its captioner.
enum class RoomKind {
  Caption,  // "caption:{sessionId}"
  Chat,     // "chat:{sessionId}:{guestId}"
};

struct RoomDocument {
  RoomKind kind;
  std::string session_id;  // the booking's id
  std::string guest_id;    // Chat only
};

inline constexpr const char* kCaptionPrefix = "caption:";
inline constexpr const char* kChatPrefix = "chat:";

// Reads a caption room's or chat's name: the session a client id, the guest a
// UUID in lower case. Nullopt for any other name.
std::optional<RoomDocument> parse_room_document(const std::string& name);

// A session id that some notes document name would read as another
// session's: one ending in "-" and a user id, or in "-ProNotes".
bool session_id_could_collide(const std::string& session_id);

}  // namespace talvane::documents
