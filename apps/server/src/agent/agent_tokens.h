#pragma once
#include <optional>
#include <string>

#include "db/database.h"

namespace talvane::agent {

// A conversation token lasts this long and opens one conversation.
inline constexpr int64_t kAgentTokenSeconds = 60;

struct TokenHolder {
  std::string user_id;
  std::string session_id;
};

std::string create_agent_token(db::Database& db, const std::string& user_id, const std::string& session_id);

// Whom the token was given to, for which session, when it is live and
// unused; the token is spent either way.
std::optional<TokenHolder> consume_agent_token(db::Database& db, const std::string& token);

}  // namespace talvane::agent
