#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::transcription {

// POST /__test/uploads/completed {sessionId, type, mimeType, path}: records an
// upload of a file already on disk and announces it as complete, as the
// storage routes do once a file is whole. Only with --test-controls.
void add_transcription_test_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::transcription
