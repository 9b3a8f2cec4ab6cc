#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvane {

struct Options {
  int port = 8787;
  std::string data_dir = ".";
  std::vector<std::string> allowed_origins;  // the defaults when none is given
  bool test_controls = false;
  bool fast_hashing = false;
  int64_t access_token_ttl_seconds = 15 * 60;
  int64_t refresh_token_ttl_seconds = 30 * 24 * 60 * 60;
  int64_t sign_in_link_ttl_seconds = 15 * 60;
};

std::vector<std::string> default_allowed_origins();

// Throws std::invalid_argument with a message naming the bad flag.
Options parse_options(int argc, char** argv);

std::string usage_text();

}  // namespace talvane
