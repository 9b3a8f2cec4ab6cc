#pragma once
#include <string>

namespace talvane::podiums {

// Writes the frames and sound of a WebM file that was cut off (the server
// stopped while recording) into a new, properly closed WebM at `to`: with
// its duration and cues, so players can seek in it. Nothing is decoded.
// False, with `error` filled, when no readable stream was found.
bool rewrite_webm(const std::string& from, const std::string& to, std::string& error);

}  // namespace talvane::podiums
