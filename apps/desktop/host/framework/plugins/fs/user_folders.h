#pragma once
#include <optional>
#include <string>

namespace talvane::framework {

// The real location of a folder a scope names ("$DOWNLOAD", "$DOCUMENT", "$DESKTOP"),
// from the user's XDG folders. Nothing when the name is unknown, when XDG does not set
// the folder, when it is the home folder or a folder above it ("/" too), or when it does not exist.
std::optional<std::string> user_folder(const std::string& variable);

}  // namespace talvane::framework
