#pragma once
#include <optional>
#include <string>

#include "app_context.h"
#include "db/database.h"
#include "http/router.h"

namespace talvane::speech {

// A live-captioning token lasts this long and opens one connection.
inline constexpr int64_t kLiveTokenSeconds = 60;

std::string create_live_token(db::Database& db, const std::string& user_id);

// The token's user when it is live and unused; the token is spent either way.
std::optional<std::string> consume_live_token(db::Database& db, const std::string& token);

// GET /self/tokens/live-captioning
void add_live_token_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::speech
