/*
 * Wires uploads, voices and live captions together over one shared decoder pool.
 */
#include "speech/speech_services.h"

#include "speech/live_tokens.h"
#include "transcription/waveform_routes.h"
#include "voices/voice_routes.h"

namespace talvane::speech {

namespace {
// Zero or a negative setting selects the default count.
size_t threads_of(const Options& options) {
  return options.transcription_threads > 0 ? static_cast<size_t>(options.transcription_threads)
                                           : transcription::default_recognition_threads();
}
}  // namespace

// The pool keeps one idle decoder per possible user: 2 threads and 3 streams make 5. It is
// declared before both services, so it outlives them.
SpeechServices::SpeechServices(AppContext& ctx)
    : ctx_(ctx),
      recognisers_(threads_of(ctx.options) + static_cast<size_t>(ctx.options.live_caption_streams)),
      transcription_(ctx.db, ctx.upload_events, recognisers_, threads_of(ctx.options)),
      realtime_(ctx, recognisers_) {}

void SpeechServices::add_routes(http::Router& router) {
  add_live_token_routes(router, ctx_);
  voices::add_voice_routes(router, ctx_);
  transcription::add_waveform_routes(router, ctx_, transcription_);
}

}  // namespace talvane::speech
