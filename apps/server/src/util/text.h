#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvane {

// 8-4-4-4-12 hexadecimal digits, either case.
bool is_uuid(std::string_view text);

// Ids the client may choose (session ids from localSessionId): letters,
// digits, "-" and "_", 1 to 128 characters, so they sit safely in paths.
bool is_client_id(std::string_view text);

std::string trim(std::string_view text);
std::string ascii_lower(std::string_view text);

// Number of code points of valid UTF-8 text.
size_t utf8_length(std::string_view text);

// A plain check that an address has one "@" with text on both sides and no blanks.
bool looks_like_email(std::string_view text);

// "a***@example.com": enough for a log line to tell messages apart, no more.
std::string mask_email(std::string_view email);

// Decimal digits, with a "-" in front at most; nothing else, no blanks.
// nullopt when the text is not such a number or does not fit.
std::optional<int64_t> parse_whole_number(std::string_view text);

}  // namespace talvane
