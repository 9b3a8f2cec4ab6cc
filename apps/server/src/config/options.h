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
  // Argon2id's cost for password hashes, by default OWASP's recommendation
  // (19 MiB, two passes); hashes made at another cost are verified and made
  // again at the next sign-in. --fast-hashing (tests) uses the least there is.
  int64_t argon2_memory_kib = 19456;
  int64_t argon2_iterations = 2;
  bool fast_hashing = false;
  // The memory password hashing may use at once: it runs as many hashes side
  // by side as this holds (at most one per core).
  int64_t hashing_memory_mib = 256;
  int64_t access_token_ttl_seconds = 15 * 60;
  int64_t refresh_token_ttl_seconds = 30 * 24 * 60 * 60;
  int64_t sign_in_link_ttl_seconds = 15 * 60;
  // A sign-in ends this long after it began, however often it is refreshed.
  int64_t sign_in_max_age_seconds = 90 * 24 * 60 * 60;
  // A refresh token sent again this soon after its swap gets the same new pair.
  int64_t refresh_grace_seconds = 30;
  // Failed sign-ins (and password checks) within the window, per account and
  // per client address, after which attempts are refused (429) for a while.
  int64_t sign_in_failure_limit = 5;
  int64_t sign_in_client_failure_limit = 20;
  int64_t sign_in_failure_window_seconds = 15 * 60;
  // A connection with no request under way is closed after this long.
  int64_t idle_timeout_seconds = 60;
  // Each e-mail is also written, with its working link, into the mail folder.
  bool write_mail = false;
  std::string seed_file;  // a seed document applied at start; empty for none
  // Stored files: the largest upload, and how long a signed storage link lives.
  int64_t max_upload_bytes = int64_t{4} << 30;
  int64_t signed_url_ttl_seconds = 60 * 60;
  // Slide conversion: the LibreOffice program and its time limit per file.
  std::string soffice = "soffice";
  int64_t conversion_timeout_seconds = 120;
  int64_t document_token_ttl_seconds = 2 * 60;  // collaboration documents: only to connect
  int64_t transcription_threads = 0;            // 0: one per core
  int64_t live_caption_streams = 4;
  int64_t live_caption_time_limit_seconds = 3 * 60 * 60;
  // Podiums: a recording ends by itself after this much recorded time; a podium
  // taken over stays busy this long; a preview's viewer token lives this long.
  int64_t podium_time_limit_seconds = 3 * 60 * 60;
  int64_t podium_release_seconds = 3;
  int64_t preview_token_ttl_seconds = 2 * 60;
  // Study agent conversations: at most so many at once, each ending after its
  // time limit or after so long without a question.
  int64_t agent_conversations = 4;
  int64_t agent_time_limit_seconds = 30 * 60;
  int64_t agent_idle_timeout_seconds = 5 * 60;
};

std::vector<std::string> default_allowed_origins();

// Throws std::invalid_argument with a message naming the bad flag.
Options parse_options(int argc, char** argv);

std::string usage_text();

// "<data dir>/mail": where messages are written with --write-mail.
std::string mail_folder(const Options& options);

}  // namespace talvane
