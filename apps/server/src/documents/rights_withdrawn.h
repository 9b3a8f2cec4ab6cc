#pragma once
#include <string>

namespace talvane::documents {

inline constexpr const char* kRightsWithdrawnFile = "collab-rights-withdrawn";

// Tells the collaboration server, beside us on the data folder, that a user
// may have lost rights on documents: it closes that user's open connections,
// which reconnect with fresh tokens, issued only for what the user still holds.
// One line "{epoch ms} {user id}" appended to the file; failures are logged,
// since token expiry ends the connection anyway.
void announce_rights_withdrawn(const std::string& data_dir, const std::string& user_id);

}  // namespace talvane::documents
