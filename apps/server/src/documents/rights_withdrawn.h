#pragma once
#include <cstdint>
#include <string>

namespace talvane::documents {

// The record of rights withdrawn, shared with the collaboration server beside
// us on the data folder. Each line is "{stamp} {target}": every token stamped
// at or before `stamp` (see document_issue_stamp) is refused for what the
// target names, and the collaboration server closes the matching open
// connections, which reconnect with fresh tokens, issued only for what still
// holds. A line "{stamp} *" names every token: once the file would pass
// kRightsWithdrawnMaxBytes its oldest half is folded into one such line, so
// the record stays short without ever admitting again what it refused.
inline constexpr const char* kRightsWithdrawnFile = "collab-rights-withdrawn";
inline constexpr std::uintmax_t kRightsWithdrawnMaxBytes = 64 * 1024;

// The stamp a document token carries, taken before the caller's rights are
// read: later than every withdrawal announced so far and never earlier than
// the clock, in epoch ms. A withdrawal announced after the rights were read
// gets a stamp no earlier than this one, so the token falls under it.
int64_t document_issue_stamp(const std::string& data_dir);

// Announced once the change is committed; failures are logged, since the
// token's expiry ends the connection anyway.

// Every connection of the user.
void announce_rights_withdrawn(const std::string& data_dir, const std::string& user_id);
// Every connection to the session's notes ("notes:{sessionId}" and its
// professional, AI and personal notes), whoever holds it.
void announce_session_rights_withdrawn(const std::string& data_dir, const std::string& session_id);
// The guests' connections to a booking's caption room and their chats.
void announce_guests_withdrawn(const std::string& data_dir, const std::string& booking_id);

}  // namespace talvane::documents
