#include "config/options.h"

#include <stdexcept>

namespace talvane {

std::vector<std::string> default_allowed_origins() {
  return {"app://localhost", "http://localhost:5173", "http://127.0.0.1:5173"};
}

namespace {
int64_t parse_number(const std::string& flag, const std::string& text, int64_t min, int64_t max) {
  size_t used = 0;
  int64_t value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty() || value < min || value > max)
    throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not \"" + text + "\"");
  return value;
}
}  // namespace

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--port")
      options.port = static_cast<int>(parse_number(flag, value(), 0, 65535));
    else if (flag == "--data-dir")
      options.data_dir = value();
    else if (flag == "--allowed-origin")
      options.allowed_origins.push_back(value());
    else if (flag == "--test-controls")
      options.test_controls = true;
    else if (flag == "--fast-hashing")
      options.fast_hashing = true;
    else if (flag == "--access-token-ttl")
      options.access_token_ttl_seconds = parse_number(flag, value(), 1, 86400 * 365);
    else if (flag == "--refresh-token-ttl")
      options.refresh_token_ttl_seconds = parse_number(flag, value(), 1, 86400 * 3650);
    else if (flag == "--sign-in-link-ttl")
      options.sign_in_link_ttl_seconds = parse_number(flag, value(), 1, 86400 * 30);
    else
      throw std::invalid_argument("unknown option " + flag);
  }
  if (options.allowed_origins.empty()) options.allowed_origins = default_allowed_origins();
  return options;
}

std::string usage_text() {
  return "usage: talvane-server [--port N] [--data-dir PATH] [--allowed-origin ORIGIN]...\n"
         "                      [--test-controls] [--fast-hashing]\n"
         "                      [--access-token-ttl SECONDS] [--refresh-token-ttl SECONDS]\n"
         "                      [--sign-in-link-ttl SECONDS]\n"
         "  --port 0 picks a free port; the default is 8787.\n"
         "  --fast-hashing uses libsodium's interactive Argon2id limits instead of the moderate ones.\n";
}

}  // namespace talvane
