#include "voices/voice_routes.h"

#include "http/json_text.h"
#include "sessions/session_routes.h"
#include "util/text.h"
#include "voices/voice_store.h"

namespace talvane::voices {

using http::Access;
using http::Request;
using http::Response;

namespace {

// The upload named by the path, once the caller may read its session.
std::string readable_upload(AppContext& ctx, const Request& request) {
  const std::string id = ascii_lower(request.param("uploadId"));
  if (!is_uuid(id)) http::fail_not_found("Upload not found.");
  std::string session_id;
  {
    auto query = ctx.db.prepare("SELECT session_id FROM uploads WHERE id = ? AND deleted_at IS NULL");
    query.bind_all(id);
    if (!query.step()) http::fail_not_found("Upload not found.");
    session_id = query.text(0);
  }
  sessions::session_for_caller(ctx, request, session_id, sessions::SessionNeed::Read);
  return id;
}

Response list_voices(AppContext& ctx, Request& request) {
  const std::string upload_id = readable_upload(ctx, request);
  nlohmann::json voices = nlohmann::json::array();
  for (const auto& voice : voices_of(ctx.db, upload_id)) voices.push_back(voice_json(voice));
  return http::ok({{"voices", std::move(voices)}});
}

// A `VoiceAlignment`, or null while the voice is not ready.
Response get_voice(AppContext& ctx, Request& request) {
  const std::string upload_id = readable_upload(ctx, request);
  const std::string& voice_id = request.param("voiceId");
  const auto voice = find_voice(ctx.db, upload_id, voice_id);
  if (!voice) {
    // Reading voices are not made by this server, so nothing will come of waiting.
    if (voice_id != kDefaultVoiceId) http::fail_not_found("This upload has no such voice.");
    return http::ok(nullptr);
  }
  if (voice->status != "ready") return http::ok(nullptr);
  // The words were stored as JSON written by the server itself: they go out as they are.
  std::string data = "{\"alignmentJson\":";
  data += voice->alignment_json;
  data += ",\"id\":";
  http::append_json_string(data, voice->id);
  data += '}';
  return http::ok_text(std::move(data));
}

}  // namespace

void add_voice_routes(http::Router& router, AppContext& ctx) {
  router.add("GET", "/self/uploads/:uploadId/voices/list", Access::SignedIn, with_context(ctx, list_voices));
  router.add("GET", "/self/uploads/:uploadId/voices/:voiceId", Access::SignedIn, with_context(ctx, get_voice));
}

}  // namespace talvane::voices
