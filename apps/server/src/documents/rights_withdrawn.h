#pragma once
#include <cstdint>
#include <string>

namespace talvane::documents {

inline constexpr const char* kRightsWithdrawnFile = "collab-rights-withdrawn";
// The file is read as it grows, within moments of each line: past this size
// it starts again empty, so it never holds more than a short history.
inline constexpr std::uintmax_t kRightsWithdrawnMaxBytes = 64 * 1024;

// Tells the collaboration server, beside us on the data folder, that rights on
// documents may have been lost: it closes the matching open connections,
// which reconnect with fresh tokens, issued only for what still holds. One
// line "{epoch ms} {target}" appended to the file; failures are logged, since
// token expiry ends the connection anyway.

// Every connection of the user.
void announce_rights_withdrawn(const std::string& data_dir, const std::string& user_id);
// Every connection to the session's notes ("notes:{sessionId}" and its
// professional, AI and personal notes), whoever holds it.
void announce_session_rights_withdrawn(const std::string& data_dir, const std::string& session_id);
// The guests' connections to a booking's caption room and their chats.
void announce_guests_withdrawn(const std::string& data_dir, const std::string& booking_id);

}  // namespace talvane::documents
