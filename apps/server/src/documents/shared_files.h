#pragma once
#include <string>
#include <vector>

namespace talvane::documents {

inline constexpr const char* kAllowedOriginsFile = "collab-allowed-origins";

// Puts `text` in place of the file's content in one step (mode 0600): a
// reader sees the old content or the new, never a part. Throws on failure.
void replace_file(const std::string& path, const std::string& text);

// The origins whose pages may talk to us, one a line, for the collaboration
// server beside us on the data folder: it admits sockets from these alone.
void share_allowed_origins(const std::string& data_dir, const std::vector<std::string>& origins);

}  // namespace talvane::documents
