#pragma once
#include <functional>
#include <optional>
#include <string>

namespace talvane::documents {

// What a collaboration document holds, read from its name.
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

using SessionExists = std::function<bool(const std::string& session_id)>;

// Reads a document name. Nullopt for a name of another kind, or one that
// names no session and is not a recording's fresh id.
std::optional<NotesDocument> parse_notes_document(const std::string& name, const SessionExists& session_exists);

}  // namespace talvane::documents
