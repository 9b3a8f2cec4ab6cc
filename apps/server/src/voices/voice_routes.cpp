/*
 * Serves the routes that list an upload's voices, start or fetch one, link to its audio, play
 * sample clips and read a short text aloud. Routes about an upload first check that the caller may
 * read its session. Audio is fetched in two steps: a signed-in route hands out a signed link, and
 * a public storage route checks that link before it sends the file. Making a whole voice is queued
 * on the shared VoiceService, while sample links and short texts are deferred to the speech lane.
 */
#include "voices/voice_routes.h"

#include <glib.h>

#include <memory>

#include "http/file_response.h"
#include "http/json_fields.h"
#include "http/json_text.h"
#include "sessions/session_routes.h"
#include "uploads/storage_routes.h"
#include "util/text.h"
#include "voices/voice_catalog.h"
#include "voices/voice_generator.h"
#include "voices/voice_service.h"
#include "voices/voice_store.h"

namespace talvane::voices {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

// The longest text read aloud at once, in characters, after trimming.
constexpr size_t kMaxReadAloudChars = 5000;

// The upload, once the caller may read its session (404 otherwise).
void require_readable(AppContext& ctx, const Request& request, const std::string& upload_id) {
  // Declared outside the block so that it outlives the query, which is gone before the session
  // check starts.
  std::string session_id;
  {
    // A deleted upload keeps its row but gets the same answer as an id that was never there.
    auto query = ctx.db.prepare("SELECT session_id FROM uploads WHERE id = ? AND deleted_at IS NULL");
    query.bind_all(upload_id);
    if (!query.step()) http::fail_not_found("Upload not found.");
    session_id = query.text(0);
  }
  sessions::session_for_caller(ctx, request, session_id, sessions::SessionNeed::Read);
}

// Accepts the id in either case. A malformed id gets the same 404 as an unknown one, before the
// database is asked.
std::string readable_upload(AppContext& ctx, const Request& request) {
  const std::string id = ascii_lower(request.param("uploadId"));
  if (!is_uuid(id)) http::fail_not_found("Upload not found.");
  require_readable(ctx, request, id);
  return id;
}

// The text form kept in the row's accents_json, which voice_json parses back into a list.
std::string accents_json(const ReadingVoice& voice) { return nlohmann::json(voice.accents).dump(); }

// The recording's own voice first, then every reading voice, with its state for this upload.
Response list_voices(AppContext& ctx, Request& request) {
  const std::string upload_id = readable_upload(ctx, request);
  const auto rows = voices_of(ctx.db, upload_id);
  nlohmann::json voices = nlohmann::json::array();
  for (const auto& row : rows)
    if (row.voice_id == kDefaultVoiceId) voices.push_back(voice_json(row));
  // Goes by the catalogue, not the rows: a voice the upload never had is still listed, as
  // not-generated, and a row whose voice has left the catalogue is not. At most one row can match,
  // since an upload has one row per voice id.
  for (const auto& voice : reading_voices()) {
    std::string status = "not-generated";
    for (const auto& row : rows)
      if (row.voice_id == voice.id) status = row.status;
    voices.push_back({{"voiceId", voice.id},
                      {"status", status},
                      {"name", voice.name},
                      {"description", voice.description},
                      {"accents", voice.accents}});
  }
  return http::ok({{"voices", std::move(voices)}});
}

// Builds the body as text, so a long word list is not parsed and dumped again. The stored text
// must be valid JSON, or the whole body is broken. Stored words of [] and an id of abc give
// {"alignmentJson":[],"id":"abc"}.
Response alignment_of(const VoiceRow& voice) {
  // The words were stored as JSON written by the server itself: they go out as they are.
  std::string data = "{\"alignmentJson\":";
  data += voice.alignment_json;
  data += ",\"id\":";
  http::append_json_string(data, voice.id);
  data += '}';
  return http::ok_text(std::move(data));
}

// A `VoiceAlignment`, or null while the voice is not ready. Asking for a
// reading voice the upload does not have yet starts it being made.
Response get_voice(AppContext& ctx, VoiceService& service, Request& request) {
  const std::string upload_id = readable_upload(ctx, request);
  const std::string& voice_id = request.param("voiceId");
  const ReadingVoice* reading = find_reading_voice(voice_id);
  // The default voice is let through by its id, whether or not the catalogue lookup finds it.
  if (voice_id != kDefaultVoiceId && reading == nullptr) http::fail_not_found("This upload has no such voice.");
  auto voice = find_voice(ctx.db, upload_id, voice_id);
  if (!voice && reading != nullptr) {
    // Checked before the row is added: without a ready transcript the job would fail and leave a
    // failed row behind.
    const auto transcript = find_voice(ctx.db, upload_id, kDefaultVoiceId);
    if (!transcript || transcript->status != "ready")
      throw HttpError(409, "This upload has no transcript yet: a reading voice reads the transcript aloud.",
                      "transcript-not-ready");
    // Two requests may both find no row and get here. The insert succeeds for one of them only, so
    // the voice is queued once, and both are answered with null.
    if (start_reading_voice(ctx.db, upload_id, reading->id, reading->name, reading->description,
                            accents_json(*reading))) {
      // Read back because the record's id is made inside start_reading_voice, and the job needs it
      // to name the file and update the row.
      if (const auto started = find_voice(ctx.db, upload_id, voice_id)) service.generate(*started);
    }
    return http::ok(nullptr);
  }
  // Only the default voice can still be missing here, as a missing reading voice was dealt with
  // above.
  if (!voice) return http::ok(nullptr);
  // A failed voice says so, so that the client stops waiting for it.
  if (voice->status == "failed")
    throw HttpError(422, "This reading voice could not be made: " + voice->error, "voice-failed");
  // What remains is a voice still processing: null tells the client to ask again.
  if (voice->status != "ready") return http::ok(nullptr);
  return alignment_of(*voice);
}

// The subject ties a signed link to one record or one sample. Signing and checking must build the
// same string, so both come through these two functions; sample 3 of voice abc gives
// "voice-sample:abc:3".
std::string voice_subject(const std::string& record_id) { return "voice:" + record_id; }
std::string sample_subject(const std::string& voice_id, int n) {
  return "voice-sample:" + voice_id + ":" + std::to_string(n);
}

// The address names only the voice record, so the record is looked up first and access is then
// checked through its upload. The status is tested after that, so a caller without access learns
// nothing about it.
Response voice_audio_url(AppContext& ctx, VoiceService& service, Request& request) {
  const std::string id = ascii_lower(request.param("voiceRecordId"));
  if (!is_uuid(id)) http::fail_not_found("Voice not found.");
  const auto voice = find_voice_record(ctx.db, id);
  if (!voice) http::fail_not_found("Voice not found.");
  require_readable(ctx, request, voice->upload_id);
  if (voice->voice_id == kDefaultVoiceId || voice->status != "ready")
    http::fail_not_found("This voice has no audio of its own.");
  return http::ok(uploads::signed_link(service.storage(), request, "/storage/voices/" + id, voice_subject(id)));
}

Response mp3_file(const Request& request, const std::string& path) {
  Response response = http::file_response(request, path, "audio/mpeg");
  // Tells browsers to keep to the declared audio type instead of guessing one from the bytes.
  response.headers["X-Content-Type-Options"] = "nosniff";
  return response;
}

// No session is checked here: the signed link is what admits the caller, and it is tested before
// the database is asked.
Response voice_audio(AppContext& ctx, VoiceService& service, Request& request) {
  const std::string id = ascii_lower(request.param("voiceRecordId"));
  if (!is_uuid(id)) http::fail_not_found("Voice not found.");
  uploads::check_link(service.storage(), request, voice_subject(id));
  const auto voice = find_voice_record(ctx.db, id);
  if (!voice || voice->status != "ready") http::fail_not_found("Voice not found.");
  return mp3_file(request, service.audio_path(id));
}

// Returns a reference, not a copy. sample_url keeps it in a deferred job that may run after the
// handler has returned, so the catalogue's entries must stay where they are.
const ReadingVoice& reading_voice_of(const Request& request) {
  const ReadingVoice* voice = find_reading_voice(request.param("voiceId"));
  if (voice == nullptr) http::fail_not_found("There is no such reading voice.");
  return *voice;
}

// The number later indexes the sample texts without another check, so the range matters: 0 and 17
// pass, while -1, 18 and text that is no number give 400.
int sample_number_of(const Request& request) {
  const auto n = parse_whole_number(request.param("n"));
  if (!n || *n < 0 || *n >= kSampleCount)
    throw HttpError(400, "The sample number must be a whole number from 0 to " + std::to_string(kSampleCount - 1) + ".",
                    "bad-request");
  return static_cast<int>(*n);
}

// The clip is made first, off the request threads, so the link works at once.
Response sample_url(VoiceService& service, Request& request) {
  const ReadingVoice& voice = reading_voice_of(request);
  const int n = sample_number_of(request);
  const std::string link =
      uploads::signed_link(service.storage(), request, "/storage/voice-samples/" + voice.id + "/" + std::to_string(n),
                           sample_subject(voice.id, n));
  // The first function is called only for its effect, making the file if it is not there; the path
  // it returns is dropped. The second then answers with the link signed above.
  return http::defer(
      http::SlowLane::Speech, [&service, &voice, n] { service.sample_path(voice, n); },
      [link] { return http::ok(link); });
}

// Usually finds the clip that sample_url made. If the file is gone, sample_path makes it again
// during this request.
Response sample_audio(VoiceService& service, Request& request) {
  const ReadingVoice& voice = reading_voice_of(request);
  const int n = sample_number_of(request);
  uploads::check_link(service.storage(), request, sample_subject(voice.id, n));
  return mp3_file(request, service.sample_path(voice, n));
}

Response read_aloud(Request& request) {
  const auto body = request.json_object();
  // Trimmed before both tests below, so text of blanks alone counts as empty and outer blanks do
  // not use up the limit.
  const std::string text = trim(http::required_text(body, "text"));
  const std::string voice_id = http::required_text(body, "voiceId");
  if (text.empty()) http::fail_bad_request("There is no text to read aloud.");
  // Counts characters, not bytes: 5000 letters é take 10000 bytes and still pass.
  if (utf8_length(text) > kMaxReadAloudChars)
    throw HttpError(413, "The text to read aloud can be at most 5,000 characters.", "text-too-long");
  const ReadingVoice* voice = find_reading_voice(voice_id);
  if (voice == nullptr) http::fail_bad_request("\"" + voice_id.substr(0, 100) + "\" is not a reading voice.");
  // Speaking takes seconds: it runs on the speech threads, never on a request worker.
  auto base64 = std::make_shared<std::string>();
  // The two functions share one buffer: the first fills it on a speech thread, and the second
  // moves it into the answer. Each holds a shared pointer, so it lives until both are done.
  return http::defer(
      http::SlowLane::Speech,
      [voice, text, base64] {
        const std::string clip = read_aloud_clip(*voice, text);
        // GLib allocates this text, so it is copied into the shared string and then released with
        // g_free.
        gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(clip.data()), clip.size());
        *base64 = encoded;
        g_free(encoded);
      },
      [base64] {
        return http::ok({{"audioBase64", std::move(*base64)}});
      });
}

}  // namespace

// The handlers keep a reference to ctx, so it must outlive the router. The service is owned
// jointly by the handlers that use it and lives as long as they do.
void add_voice_routes(http::Router& router, AppContext& ctx) {
  auto service = std::make_shared<VoiceService>(ctx);
  // Runs before any route is added, so voices left from the last run are queued ahead of new ones.
  service->resume();
  using ServiceHandler = Response (*)(AppContext&, VoiceService&, Request&);
  // Fits a handler that needs the context and the service to the single argument the router
  // passes.
  auto with_service = [&ctx, service](ServiceHandler handler) {
    return [&ctx, service, handler](Request& request) { return handler(ctx, *service, request); };
  };
  // This path also fits the pattern of the next route, with "list" as the voice id, so keep it
  // ahead of that one.
  router.add("GET", "/self/uploads/:uploadId/voices/list", Access::SignedIn, with_context(ctx, list_voices));
  router.add("GET", "/self/uploads/:uploadId/voices/:voiceId", Access::SignedIn, with_service(get_voice));
  router.add("GET", "/self/voices/:voiceRecordId/get-presigned-url", Access::SignedIn, with_service(voice_audio_url));
  router.add("GET", "/self/voices/:voiceId/sample/:n", Access::SignedIn,
             [service](Request& request) { return sample_url(*service, request); });
  router.add("POST", "/self/voices/tts", Access::SignedIn, read_aloud);
  router.add("GET", "/storage/voices/:voiceRecordId", Access::Public, with_service(voice_audio));
  router.add("GET", "/storage/voice-samples/:voiceId/:n", Access::Public,
             [service](Request& request) { return sample_audio(*service, request); });
}

}  // namespace talvane::voices
