#include "auth/outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "util/clock.h"
#include "util/log.h"
#include "util/text.h"

namespace talvane::auth {

std::string sign_in_link(const std::string& key) { return "talvane://auth/magic?token=" + key; }

std::string redact_link(const std::string& link) {
  const size_t at = link.find("token=");
  if (at == std::string::npos) return link;
  size_t end = link.find('&', at);
  if (end == std::string::npos) end = link.size();
  return link.substr(0, at + 6) + "[redacted]" + link.substr(end);
}

namespace {

// Names and addresses come from requests: no line break may start a header of its own.
std::string header_value(const std::string& text) {
  std::string out = text;
  std::replace_if(
      out.begin(), out.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
  return out;
}

// The time now in UTC, written by strftime's `format`.
std::string utc_now(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

// Returns the file's name within the mail folder.
std::string write_mail_file(const Options& options, int64_t id, const Email& email) {
  const std::string name = utc_now("%Y%m%dT%H%M%SZ") + "-" + std::to_string(id) + "-" + email.kind + ".eml";
  const std::string path = (std::filesystem::path(mail_folder(options)) / name).string();
  const std::string text = "From: Talvane <no-reply@talvane.invalid>\r\nTo: " + header_value(email.recipient) +
                           "\r\nSubject: " + header_value(email.subject) +
                           "\r\nDate: " + utc_now("%a, %d %b %Y %H:%M:%S +0000") +
                           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                           "Content-Transfer-Encoding: 8bit\r\n\r\n" +
                           email.text_before_link + "\r\n\r\n" + email.link + "\r\n";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write the mail file " + path);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool whole = written == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!whole) throw std::runtime_error("cannot write the mail file " + path);
  return name;
}

}  // namespace

void prepare_mail_folder(const Options& options) {
  const std::filesystem::path folder = mail_folder(options);
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

void queue_email(db::Database& db, const Options& options, const Email& email) {
  const std::string link = options.test_controls ? email.link : redact_link(email.link);
  const std::string body = email.text_before_link + "\n\n" + link + "\n";
  db.prepare("INSERT INTO outbox (recipient, kind, subject, body, link, created_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(email.recipient, email.kind, email.subject, body, link, now_iso())
      .run();
  std::string where;
  if (options.write_mail) {
    int64_t id = 0;
    {
      auto query = db.prepare("SELECT last_insert_rowid()");
      if (query.step()) id = query.integer(0);
    }
    where = " in mail/" + write_mail_file(options, id, email);
  }
  log_line("outbox: " + email.kind + " e-mail to " + mask_email(email.recipient) + where + ": " +
           redact_link(email.link));
}

nlohmann::json outbox_json(db::Database& db) {
  nlohmann::json messages = nlohmann::json::array();
  auto query = db.prepare("SELECT id, recipient, kind, subject, body, link, created_at FROM outbox ORDER BY id");
  while (query.step()) {
    messages.push_back({{"id", query.integer(0)},
                        {"to", query.text(1)},
                        {"kind", query.text(2)},
                        {"subject", query.text(3)},
                        {"body", query.text(4)},
                        {"link", query.text(5)},
                        {"createdAt", query.text(6)}});
  }
  return messages;
}

void purge_old_email(db::Database& db, const Options& options) {
  const int64_t keep_seconds = std::max(options.sign_in_link_ttl_seconds, kInvitationLinkTtlSeconds);
  db.prepare("DELETE FROM outbox WHERE created_at < ?").bind_all(iso_from_ms(now_ms() - keep_seconds * 1000)).run();
}

}  // namespace talvane::auth
