#pragma once
#include <memory>

#include "app_context.h"
#include "http/router.h"
#include "speech/realtime_server.h"
#include "speech/recogniser.h"
#include "transcription/transcription_service.h"

typedef struct _SoupServer SoupServer;

namespace talvane::speech {

// Everything the server does with speech: transcription of uploads, their
// voices, and live captions, over one set of decoders.
class SpeechServices {
 public:
  explicit SpeechServices(AppContext& ctx);
  void add_routes(http::Router& router);
  // Takes up the transcriptions left waiting; call once the schema is current.
  void start() { transcription_.start(); }
  // The live-captioning WebSocket, on the server that answers requests.
  void attach(SoupServer* server) { realtime_.attach(server); }
  // The decoders, shared with whatever else listens (the study agent).
  RecogniserPool& recognisers() { return recognisers_; }

 private:
  AppContext& ctx_;
  RecogniserPool recognisers_;
  transcription::TranscriptionService transcription_;
  RealtimeServer realtime_;
};

}  // namespace talvane::speech
