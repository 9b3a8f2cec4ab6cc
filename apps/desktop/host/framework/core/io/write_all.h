#pragma once
#include <string_view>

#include "framework/core/result.h"

namespace talvane::framework {

// Writes every byte to the descriptor (a file or a socket), carrying on after short writes
// and signals.
// The error text is the system's reason.
Status write_all(int fd, std::string_view bytes);

}  // namespace talvane::framework
