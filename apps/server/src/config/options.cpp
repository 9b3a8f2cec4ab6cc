/*
 * Turns the server's command line into an Options record, starting from the defaults in the struct
 * and overwriting them flag by flag, left to right. Numbers are range-checked as they are read,
 * and the first bad argument ends parsing with an exception. A flag given twice keeps its last
 * value, except the allowed origins, which add up. The help text is written by hand, so a new flag
 * needs an entry there as well as a branch in the parser.
 */
#include "config/options.h"

#include <filesystem>
#include <stdexcept>

#include "util/text.h"

namespace talvane {

// These apply only when no origin is given on the command line; a single --allowed-origin replaces
// them all.
std::vector<std::string> default_allowed_origins() {
  return {"app://localhost", "http://localhost:5173", "http://127.0.0.1:5173"};
}

namespace {
// Both limits are inclusive and go into the message, so it cannot drift from the check: "--port
// 70000" fails with "--port needs a whole number from 0 to 65535, not "70000"".
int64_t parse_number(const std::string& flag, const std::string& text, int64_t min, int64_t max) {
  const auto value = parse_whole_number(text);
  // Text that is no whole number leaves value empty, so that is tested before the value is read.
  if (!value || *value < min || *value > max)
    throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not \"" + text + "\"");
  return *value;
}

// In seconds. Being 64-bit, it makes products such as kDay * 3650 (315360000, ten years) 64-bit
// too.
constexpr int64_t kDay = 86400;
}  // namespace

Options parse_options(int argc, char** argv) {
  Options options;
  // Argument 0 is the program's name. With no further arguments the loop is skipped and the
  // defaults stand.
  for (int i = 1; i < argc; ++i) {
    // A std::string makes the comparisons below compare text, not pointers. The whole argument
    // must match, so "--port=80" is an unknown option; the number has to be an argument of its
    // own.
    const std::string flag = argv[i];
    // Takes the argument after the flag and moves the loop's own index past it, so the value is
    // not read as a flag next. With "--port 9000 --seed a.json", i goes from 1 to 2 here and the
    // loop continues at 3. Call it once per flag that needs a value, and not at all for a switch
    // such as --test-controls, or the next flag would be swallowed. The value is not inspected:
    // "--data-dir --seed" makes "--seed" the data directory.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
      return argv[++i];
    };
    // The range check comes before the cast, so the port always fits an int. Below, a lower limit
    // of 0 is allowed just where zero is a usable setting: the port, the refresh grace and the
    // signed link lifetime. --transcription-threads starts at 1, so its default of 0, one per
    // core, is had only by leaving the flag out. The upload limit shifts an int64_t because 1 <<
    // 40 would overflow an int; it allows up to 1 TiB.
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
    else if (flag == "--argon2-memory")
      options.argon2_memory_kib = parse_number(flag, value(), 8, 4 * 1024 * 1024);
    else if (flag == "--argon2-iterations")
      options.argon2_iterations = parse_number(flag, value(), 1, 100);
    else if (flag == "--hashing-memory")
      options.hashing_memory_mib = parse_number(flag, value(), 1, 1024 * 1024);
    else if (flag == "--write-mail")
      options.write_mail = true;
    else if (flag == "--access-token-ttl")
      options.access_token_ttl_seconds = parse_number(flag, value(), 1, kDay * 365);
    else if (flag == "--refresh-token-ttl")
      options.refresh_token_ttl_seconds = parse_number(flag, value(), 1, kDay * 3650);
    else if (flag == "--sign-in-link-ttl")
      options.sign_in_link_ttl_seconds = parse_number(flag, value(), 1, kDay * 30);
    else if (flag == "--sign-in-max-age")
      options.sign_in_max_age_seconds = parse_number(flag, value(), 1, kDay * 3650);
    else if (flag == "--refresh-grace")
      options.refresh_grace_seconds = parse_number(flag, value(), 0, 3600);
    else if (flag == "--sign-in-failure-limit")
      options.sign_in_failure_limit = parse_number(flag, value(), 1, 1000000);
    else if (flag == "--sign-in-client-failure-limit")
      options.sign_in_client_failure_limit = parse_number(flag, value(), 1, 1000000);
    else if (flag == "--sign-in-failure-window")
      options.sign_in_failure_window_seconds = parse_number(flag, value(), 1, kDay);
    else if (flag == "--idle-timeout")
      options.idle_timeout_seconds = parse_number(flag, value(), 1, kDay);
    else if (flag == "--seed")
      options.seed_file = value();
    else if (flag == "--max-upload-bytes")
      options.max_upload_bytes = parse_number(flag, value(), 1, int64_t{1} << 40);
    else if (flag == "--signed-url-ttl")
      options.signed_url_ttl_seconds = parse_number(flag, value(), 0, 7 * kDay);
    else if (flag == "--soffice")
      options.soffice = value();
    else if (flag == "--conversion-timeout")
      options.conversion_timeout_seconds = parse_number(flag, value(), 1, 3600);
    else if (flag == "--document-token-ttl")
      options.document_token_ttl_seconds = parse_number(flag, value(), 1, kDay);
    else if (flag == "--transcription-threads")
      options.transcription_threads = parse_number(flag, value(), 1, 256);
    else if (flag == "--live-caption-streams")
      options.live_caption_streams = parse_number(flag, value(), 1, 256);
    else if (flag == "--live-caption-time-limit")
      options.live_caption_time_limit_seconds = parse_number(flag, value(), 1, kDay);
    else if (flag == "--podium-time-limit")
      options.podium_time_limit_seconds = parse_number(flag, value(), 1, kDay);
    else if (flag == "--podium-release-seconds")
      options.podium_release_seconds = parse_number(flag, value(), 1, 600);
    else if (flag == "--preview-token-ttl")
      options.preview_token_ttl_seconds = parse_number(flag, value(), 1, kDay);
    else if (flag == "--agent-conversations")
      options.agent_conversations = parse_number(flag, value(), 1, 64);
    else if (flag == "--agent-time-limit")
      options.agent_time_limit_seconds = parse_number(flag, value(), 1, kDay);
    else if (flag == "--agent-idle-timeout")
      options.agent_idle_timeout_seconds = parse_number(flag, value(), 1, kDay);
    else
      throw std::invalid_argument("unknown option " + flag);
  }
  // This waits until all arguments are read: origins are appended, so defaults filled in earlier
  // would stay in the list beside the given ones.
  if (options.allowed_origins.empty()) options.allowed_origins = default_allowed_origins();
  return options;
}

// The defaults quoted here (8787, 19456 KiB, 2 and 256 MiB) are plain text repeating the initial
// values in Options, so changing one there means changing it here. The adjacent literals join into
// one string, so each line carries its own line break.
std::string usage_text() {
  return "usage: talvane-server [--port N] [--data-dir PATH] [--allowed-origin ORIGIN]...\n"
         "                      [--test-controls] [--fast-hashing] [--write-mail]\n"
         "                      [--argon2-memory KIB] [--argon2-iterations N] [--hashing-memory MIB]\n"
         "                      [--access-token-ttl SECONDS] [--refresh-token-ttl SECONDS]\n"
         "                      [--sign-in-link-ttl SECONDS] [--sign-in-max-age SECONDS]\n"
         "                      [--refresh-grace SECONDS] [--idle-timeout SECONDS]\n"
         "                      [--sign-in-failure-limit N] [--sign-in-client-failure-limit N]\n"
         "                      [--sign-in-failure-window SECONDS] [--seed FILE]\n"
         "                      [--max-upload-bytes N] [--signed-url-ttl SECONDS]\n"
         "                      [--soffice PATH] [--conversion-timeout SECONDS]\n"
         "                      [--document-token-ttl SECONDS]\n"
         "                      [--transcription-threads N] [--live-caption-streams N]\n"
         "                      [--live-caption-time-limit SECONDS]\n"
         "                      [--podium-time-limit SECONDS] [--podium-release-seconds SECONDS]\n"
         "                      [--preview-token-ttl SECONDS]\n"
         "                      [--agent-conversations N] [--agent-time-limit SECONDS]\n"
         "                      [--agent-idle-timeout SECONDS]\n"
         "  --port 0 picks a free port; the default is 8787.\n"
         "  --argon2-memory and --argon2-iterations set the cost of password hashes (19456 KiB, 2);\n"
         "  --fast-hashing uses the least cost there is instead (for tests).\n"
         "  --hashing-memory is the memory all password hashes at once may use (256 MiB).\n"
         "  --write-mail writes each e-mail, with its working link, into DATA-DIR/mail.\n"
         "  --seed applies a seed document (accounts, bookings, ...) at start; existing records are kept.\n"
         "  --signed-url-ttl 0 hands out storage links that have expired already (for tests).\n";
}

// The path operator adds a separator only where one is needed: "data" and "data/" both give
// "data/mail". This only builds the name; it neither creates the folder nor looks at write_mail.
std::string mail_folder(const Options& options) { return (std::filesystem::path(options.data_dir) / "mail").string(); }

}  // namespace talvane
