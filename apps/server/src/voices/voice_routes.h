#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::voices {

// GET /self/uploads/{uploadId}/voices/list and /self/uploads/{uploadId}/voices/{voiceId}:
// readable by whoever may read the upload's session.
void add_voice_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::voices
