#include "transcription/waveform_routes.h"

#include "transcription/transcription_store.h"
#include "transcription/waveform_store.h"
#include "uploads/upload_access.h"

namespace talvane::transcription {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

// The peaks once the recording has been decoded; `data: null` while it waits
// for its transcription, or (a recording transcribed before waveforms were
// kept) while its waveform is read in a decode of its own.
Response get_waveform(AppContext& ctx, TranscriptionService& service, Request& request) {
  const auto upload = uploads::upload_for_caller(ctx, request, request.param("uploadId"), sessions::SessionNeed::Read);
  if (const auto waveform = find_waveform(ctx.db, upload.id)) {
    if (waveform->error) throw HttpError(422, "This recording has no waveform: " + *waveform->error, "waveform-failed");
    return http::ok_text(waveform_json(*waveform));
  }
  const auto transcription = find_transcription(ctx.db, upload.id);
  if (!transcription) http::fail_not_found("This upload is not a recording: it has no waveform.");
  if (transcription->status == "failed")
    throw HttpError(422, "This recording has no waveform: " + transcription->error.value_or("it could not be read."),
                    "waveform-failed");
  if (transcription->status == "complete") service.read_waveform(upload.id, transcription->media_path);
  return http::ok(nullptr);
}

}  // namespace

void add_waveform_routes(http::Router& router, AppContext& ctx, TranscriptionService& service) {
  router.add("GET", "/self/uploads/:uploadId/waveform", Access::SignedIn,
             [&ctx, &service](Request& request) { return get_waveform(ctx, service, request); });
}

}  // namespace talvane::transcription
