#include "auth/outbox.h"

#include <iostream>

#include "util/clock.h"

namespace talvane::auth {

std::string sign_in_link(const std::string& key) { return "talvane://auth/magic?token=" + key; }

std::string redact_link(const std::string& link) {
  const size_t at = link.find("token=");
  if (at == std::string::npos) return link;
  size_t end = link.find('&', at);
  if (end == std::string::npos) end = link.size();
  return link.substr(0, at + 6) + "[redacted]" + link.substr(end);
}

void queue_email(db::Database& db, bool keep_secrets, const Email& email) {
  const std::string link = keep_secrets ? email.link : redact_link(email.link);
  const std::string body = email.text_before_link + "\n\n" + link + "\n";
  db.prepare("INSERT INTO outbox (recipient, kind, subject, body, link, created_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind_all(email.recipient, email.kind, email.subject, body, link, now_iso())
      .run();
  std::cerr << "outbox: " << email.kind << " e-mail to " << email.recipient << ": " << redact_link(email.link)
            << std::endl;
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

}  // namespace talvane::auth
