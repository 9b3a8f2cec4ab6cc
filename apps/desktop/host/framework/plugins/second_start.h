#pragma once
// What a later start of the program tells the running one: its arguments and working folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvane::framework {

struct SecondStart {
  std::vector<std::string> args;  // the program path first
  std::string cwd;
};

std::string encode_second_start(const SecondStart& start);

// Nothing unless the text is an object with a list `args`; arguments that are not texts
// are left out, and a `cwd` that is not a text reads as empty.
std::optional<SecondStart> parse_second_start(std::string_view text);

}  // namespace talvane::framework
