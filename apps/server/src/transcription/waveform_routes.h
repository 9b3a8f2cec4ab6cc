#pragma once
#include "app_context.h"
#include "http/router.h"
#include "transcription/transcription_service.h"

namespace talvane::transcription {

// GET /self/uploads/:uploadId/waveform: the recording's peaks, for whoever
// may read its session.
void add_waveform_routes(http::Router& router, AppContext& ctx, TranscriptionService& service);

}  // namespace talvane::transcription
