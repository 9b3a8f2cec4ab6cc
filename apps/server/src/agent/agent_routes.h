#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::agent {

// The id the token answer names the agent by; nothing reads it back.
inline constexpr const char* kAgentId = "talvane-study-agent";
// The voice a conversation speaks with when it asks for none it may have.
inline constexpr const char* kDefaultAgentVoiceId = "flite-slt";

// GET /self/agents/voices/{language} and GET /self/agents/{sessionId}.
void add_agent_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::agent
