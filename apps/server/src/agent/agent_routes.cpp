#include "agent/agent_routes.h"

#include "agent/agent_tokens.h"
#include "sessions/session_routes.h"
#include "voices/voice_catalog.h"

namespace talvane::agent {

using http::Access;
using http::Request;
using http::Response;

namespace {

// The reading voices: the agent speaks with the same synthesisers, and the
// voices' samples are the reading voices' own.
Response voices(AppContext&, Request& request) {
  if (request.param("language") != "eng")
    http::fail_not_found("The study agent speaks English only: ask for the voices of \"eng\".");
  nlohmann::json list = nlohmann::json::array();
  for (const auto& voice : voices::reading_voices())
    list.push_back(
        {{"voiceId", voice.id}, {"name", voice.name}, {"description", voice.description}, {"accents", voice.accents}});
  return http::ok({{"voices", std::move(list)}, {"defaultVoiceId", kDefaultAgentVoiceId}});
}

// A token for one conversation about a session the caller may read; anyone
// else learns nothing of the session (404).
Response session_agent(AppContext& ctx, Request& request) {
  const auto session =
      sessions::session_for_caller(ctx, request, request.param("sessionId"), sessions::SessionNeed::Read);
  return http::ok({{"token", create_agent_token(ctx.db, request.who().user_id, session.id)},
                   {"agent", {{"elevenLabsAgentId", kAgentId}}}});
}

}  // namespace

void add_agent_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/agents/voices/:language", Access::SignedIn, with_context(ctx, voices));
  router.add("GET", "/self/agents/:sessionId", Access::SignedIn, with_context(ctx, session_agent));
}

}  // namespace talvane::agent
