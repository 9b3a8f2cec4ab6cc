/*
 * Serves the upload endpoints and takes an upload from creation to one stored file. Creating
 * inserts a pending row, a part link lets the client send one part to the storage routes, and
 * completing checks the listed parts, claims the row as joining and turns the parts into the file.
 * The row's storage state is what the handlers share: it decides which calls are accepted, and it
 * lets the clean-up at start pick up what a stop cut off. Completion and that clean-up go through
 * the same finishing step, which also notifies the subscribers.
 */
#include "uploads/upload_routes.h"

#include <cmath>
#include <memory>
#include <numeric>

#include "http/json_fields.h"
#include "transcription/transcription_store.h"
#include "uploads/media_facts.h"
#include "uploads/storage_routes.h"
#include "uploads/upload_access.h"
#include "uploads/upload_store.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/text.h"

namespace talvane::uploads {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;
using sessions::SessionNeed;

namespace {

// Bounds the media type as well as the title and the extension.
constexpr size_t kMaxFileNameLength = 255;
constexpr int64_t kDayMs = 24 * 60 * 60 * 1000;

bool is_upload_type(const std::string& type) {
  for (const char* known : {"qv-desktop-recording", "qv-video", "qv-document", "qv-supplementary", "qv-instant-session",
                            "qv-mobile-recording"})
    if (type == known) return true;
  return false;
}

// "audio/webm;codecs=opus": a type, a subtype, and parameters of plain text.
bool is_media_type(const std::string& text) {
  const auto slash = text.find('/');
  // The type and subtype end at the first semicolon, or at the end of the text when there is none.
  // In "audio/webm;codecs=opus" the slash is at 5 and the end at 10.
  const auto end = std::min(text.find(';'), text.size());
  // The third test refuses an empty subtype: for "audio/" the slash is at 5 and the end at 6. It
  // also refuses a slash that first appears among the parameters.
  if (slash == std::string::npos || slash == 0 || slash + 1 >= end || text.size() > kMaxFileNameLength) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // std::isalnum is undefined for negative values, which a plain char can hold for bytes above
    // 0x7f.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c > 0x7e) return false;
    // Before the end, a second slash is refused too, as it is not in the list of allowed marks.
    // Parameters need only be printable ASCII.
    if (i < end && i != slash && !(std::isalnum(c) || std::string_view("!#$&^_.+-").find(c) != std::string::npos))
      return false;
  }
  return true;
}

// Counts stored files alone, so uploads still taking parts don't fill a session. That is why the
// limit is tested at creation and again when the upload is finished.
bool session_is_full(db::Database& db, const std::string& session_id) {
  return supplementary_files_of(db, session_id) >= kMaxSupplementaryFiles;
}

[[noreturn]] void fail_supplementary_limit() {
  throw HttpError(422, "Maximum of 5 supplementary files reached", "supplementary-limit");
}

// Gives the client a clear answer early. It reads a row fetched before, so it can't settle a race
// between two completions: begin_join does that.
void require_pending(const UploadRow& upload) {
  if (upload.storage_state == "stored") throw HttpError(409, "This upload is complete already.", "upload-complete");
  if (upload.storage_state == "joining")
    throw HttpError(409, "This upload is being completed now.", "upload-completing");
}

Response create_upload(AppContext& ctx, const Storage& storage, Request& request) {
  const auto body = request.json_object();
  const auto session =
      sessions::session_for_caller(ctx, request, http::required_text(body, "sessionId"), SessionNeed::Add);
  const std::string type = http::required_text(body, "type");
  if (!is_upload_type(type))
    http::fail_bad_request(
        "\"type\" must be one of qv-desktop-recording, qv-video, qv-document, qv-supplementary, "
        "qv-instant-session or qv-mobile-recording.");
  // A missing flag is accepted: an empty optional does not equal false, so the refusal needs an
  // explicit false.
  if (http::optional_flag(body, "multipart") == false)
    http::fail_bad_request("Only multipart uploads are taken: send \"multipart\": true.");

  NewUpload upload;
  upload.session_id = session.id;
  upload.user_id = request.who().user_id;
  upload.type = type;
  upload.mime_type = http::optional_text(body, "mimeType").value_or("");
  if (upload.mime_type.empty()) upload.mime_type = "application/octet-stream";
  if (!is_media_type(upload.mime_type)) http::fail_bad_request("\"mimeType\" must be a media type such as audio/webm.");
  if (const auto duration = http::optional_number(body, "duration")) {
    // The upper bound also keeps the value well inside what llround can return.
    if (!std::isfinite(*duration) || *duration < 0 || *duration > 1e12)
      http::fail_bad_request("\"duration\" must be a number of milliseconds, or null.");
    upload.duration_ms = std::llround(*duration);
  }
  // Spares the client from sending a file that would be refused at the end. Uploads begun side by
  // side can all pass here, so finish_completion tests again.
  if (is_supplementary(upload.mime_type) && session_is_full(ctx.db, session.id)) fail_supplementary_limit();
  // The size is optional and only what the client claims; mark_stored replaces it with the size of
  // the joined file.
  upload.size_bytes = http::optional_whole_number(body, "fileSize", 0, INT64_MAX);
  if (upload.size_bytes && *upload.size_bytes > storage.max_upload_bytes)
    throw HttpError(
        413, "The file is larger than the " + std::to_string(storage.max_upload_bytes) + " bytes the server takes.",
        "upload-too-large");
  upload.title = http::optional_text(body, "title", kMaxFileNameLength);
  upload.file_extension = http::optional_text(body, "fileExtension", kMaxFileNameLength);
  // The name shown for the file: its title, or a plain name with its extension.
  upload.filename =
      upload.title && !trim(*upload.title).empty()
          ? *upload.title
          : "recording" + (upload.file_extension && !upload.file_extension->empty() ? "." + *upload.file_extension
                                                                                    : std::string());

  const std::string id = insert_upload(ctx.db, upload);
  // Read back from the database, so the answer carries the id, status and times the insert set.
  return http::ok(upload_json(*find_upload(ctx.db, id)), 201);
}

Response part_url(AppContext& ctx, const Storage& storage, Request& request) {
  const auto upload = upload_to_change(ctx, request, request.param("uploadId"));
  require_pending(upload);
  const auto body = request.json_object();
  const auto number = http::optional_whole_number(body, "partNumber", 1, kMaxPartNumber);
  if (!number) http::fail_bad_request("The field \"partNumber\" is required.");
  return http::ok(part_link(storage, request, upload.id, static_cast<int>(*number)));
}

// The part numbers to join, once the list names every stored part from 1
// on, in order, each with the ETag its upload answered.
std::vector<int> checked_parts(const nlohmann::json& body, const std::map<int, StoredPart>& stored) {
  const auto listed = body.find("parts");
  if (listed == body.end() || !listed->is_array() || listed->empty())
    http::fail_bad_request("\"parts\" must list the uploaded parts, each with its partNumber and eTag.");
  std::vector<int> numbers;
  for (const auto& entry : *listed) {
    if (!entry.is_object()) http::fail_bad_request("Each part needs a partNumber and an eTag.");
    // The number this entry must have, from the entries accepted so far. With the list 1, 3 the
    // second entry should be 2, so part 2 is reported missing; with 1, 1 the second is too low and
    // is refused as a repeat.
    const int expected = static_cast<int>(numbers.size()) + 1;
    const auto number = http::optional_whole_number(entry, "partNumber", 1, kMaxPartNumber);
    if (!number) http::fail_bad_request("Each part needs a partNumber and an eTag.");
    if (*number > expected) http::fail_bad_request("Part " + std::to_string(expected) + " is missing from the list.");
    if (*number < expected) http::fail_bad_request("The parts must be listed once each, in order from 1.");
    const auto found = stored.find(expected);
    if (found == stored.end()) http::fail_bad_request("Part " + std::to_string(expected) + " was never uploaded.");
    std::string etag = http::optional_text(entry, "eTag").value_or("");
    // An ETag header carries its value in quotes, and clients may send it back with or without
    // them.
    etag.erase(std::remove(etag.begin(), etag.end(), '"'), etag.end());
    if (etag.empty())
      http::fail_bad_request("Part " + std::to_string(expected) +
                             " has no ETag: send the ETag that its upload answered.");
    // The stored MD5 is compared as it stands, so only the client's side is lowered. A mismatch
    // means that the client lists other bytes than those last saved under this number.
    if (ascii_lower(etag) != found->second.md5)
      http::fail_bad_request("The ETag of part " + std::to_string(expected) + " does not match the uploaded part.");
    numbers.push_back(expected);
  }
  // Checked once the whole list is known: a single part of zero bytes is how an empty file
  // arrives, but beside other parts it is refused.
  if (numbers.size() > 1)
    for (const int number : numbers)
      if (stored.at(number).size == 0) http::fail_bad_request("Only an empty file can have an empty part.");
  return numbers;
}

// Joins parts 1 to `parts` of a joining upload into its stored file and
// reads the file's facts; then, in one transaction, marks it stored and lets
// the listeners queue their work (transcription); the parts go last. A stop
// anywhere in between leaves the upload joining, and the next start comes
// back here; a stop after the commit leaves only parts, which the next start
// removes. On failure the upload takes parts again, or, when it would be a
// supplementary file too many, is dropped.
void finish_completion(AppContext& ctx, const Storage& storage, const UploadRow& upload, int parts) {
  // Parts run from 1 without gaps, so a count is enough to rebuild the list: 3 gives 1, 2, 3. This
  // is what lets a restart resume from the count kept in the row.
  std::vector<int> numbers(static_cast<size_t>(parts));
  std::iota(numbers.begin(), numbers.end(), 1);
  const std::string path = storage.files.file_path(upload.id);
  // Declared outside the try so that the handler below can tell this refusal, which drops the
  // upload, from failures after which the client may try again.
  bool one_too_many = false;
  try {
    StoredFacts facts;
    facts.size_bytes = storage.files.join(upload.id, numbers);
    if (is_media_upload(upload.type, upload.mime_type)) {
      // A media file whose facts can't be read is still stored, just without them.
      if (const auto media = read_media_facts(path)) {
        facts.duration_ms = media->duration_ms;
        facts.media_type = media->container;
      }
    }
    // Opened after the join and the probing, so the slow work on files doesn't hold it. It ends
    // when the try block is left, before the handler below writes to the same database.
    db::Transaction transaction(ctx.db);
    // Two supplementary files may have been taking their parts side by side.
    one_too_many = is_supplementary(upload.mime_type) && session_is_full(ctx.db, upload.session_id);
    if (one_too_many) fail_supplementary_limit();
    mark_stored(ctx.db, upload.id, facts);
    // Must come before the commit, since a listener that throws has to undo mark_stored as well.
    ctx.upload_events.publish(CompletedUpload{upload.id, upload.session_id, upload.user_id.value_or(""), upload.type,
                                              upload.mime_type, path});
    transaction.commit();
  } catch (...) {
    if (one_too_many) {
      mark_deleted(ctx.db, upload.id);
      storage.files.remove_all(upload.id);
    } else {
      // The parts are still there: the client may complete again.
      storage.files.remove_file(upload.id);
      reopen_join(ctx.db, upload.id);
    }
    throw;
  }
  // Woken only now, because before the commit a worker on another connection would not see the
  // work queued for it.
  ctx.upload_events.committed();
  storage.files.remove_parts(upload.id);
}

// Joining runs in the kernel and probing reads little of the file: both are
// done on the request's worker. The upload takes no parts meanwhile.
Response complete_upload(AppContext& ctx, const Storage& storage, Request& request) {
  const auto upload = upload_to_change(ctx, request, request.param("uploadId"));
  require_pending(upload);
  const auto body = request.json_object();
  if (http::optional_flag(body, "compressed").value_or(false))
    http::fail_bad_request("Compressed uploads are not taken: send \"compressed\": false.");
  const auto numbers = checked_parts(body, stored_parts(ctx.db, upload.id));
  // This decides between completions running at once: the update matches a pending row, so one
  // request gets true and the other gets the 409. From here on the row says joining, and
  // finish_completion must either store the upload or put it back.
  if (!begin_join(ctx.db, upload.id, static_cast<int>(numbers.size())))
    throw HttpError(409, "This upload is being completed now.", "upload-completing");
  finish_completion(ctx, storage, upload, static_cast<int>(numbers.size()));
  // Read again because the row fetched above still shows the state, size and duration from before
  // the join.
  const auto stored = find_upload(ctx.db, upload.id);
  if (!stored) http::fail_not_found("Upload not found.");
  return http::ok(upload_json(*stored));
}

Response upload_status(AppContext& ctx, Request& request) {
  const auto upload = upload_for_caller(ctx, request, request.param("uploadId"), SessionNeed::Read);
  auto answer = upload_json(upload);
  answer["abstract"] = nullptr;
  answer["sollwickProjectStatus"] = nullptr;
  transcription::add_transcript_fields(ctx.db, upload.id, answer);
  return http::ok(std::move(answer));
}

Response download_url(AppContext& ctx, const Storage& storage, Request& request) {
  const auto upload = upload_for_caller(ctx, request, request.param("uploadId"), SessionNeed::Read);
  if (upload.storage_state != "stored") http::fail_not_found("This upload has no stored file yet.");
  return http::ok(file_link(storage, request, upload.id));
}

Response delete_upload(AppContext& ctx, const Storage& storage, Request& request) {
  const auto upload = upload_to_change(ctx, request, request.param("uploadId"));
  // Deleting now would take the parts away from under a running join.
  if (upload.storage_state == "joining")
    throw HttpError(409, "This upload is being completed now: delete it once that is done.", "upload-completing");
  // The row goes first. If a stop comes before the files are removed, the next start finds files
  // without a live upload and removes them; the other order could leave a live upload without its
  // file.
  mark_deleted(ctx.db, upload.id);
  storage.files.remove_all(upload.id);
  return http::ok(nullptr);
}

// What a stop left half done: completions cut off are finished, parts and
// files no upload needs any more are removed, and an upload left incomplete
// for a day is given up.
void clean_up_at_start(AppContext& ctx, const Storage& storage) {
  // Must run before abandoned uploads are collected, since a joining row older than a day would
  // count as abandoned although its parts are complete.
  for (const auto& join : interrupted_joins(ctx.db)) {
    const auto upload = find_upload(ctx.db, join.upload_id);
    try {
      if (!upload || !join.parts || *join.parts < 1) throw std::runtime_error("its parts are not known");
      finish_completion(ctx, storage, *upload, static_cast<int>(*join.parts));
      log_line("storage: finished an upload completion cut off by a stop");
    } catch (const std::exception& error) {
      // Needed when the count was missing, as finish_completion was not reached then. After a
      // failure inside it the row has been reopened or deleted already, and this changes nothing
      // of note. One failure doesn't stop the rest of the clean-up.
      reopen_join(ctx.db, join.upload_id);
      log_line(std::string("storage: an upload completion cut off by a stop was not finished: ") + error.what());
    }
  }
  for (const auto& id : storage.files.uploads_with_parts()) {
    const auto upload = find_upload(ctx.db, id);
    // A pending upload keeps its parts, so the client can go on after a restart.
    if (!upload || upload->storage_state == "stored") storage.files.remove_parts(id);
  }
  // A whole file of an upload not yet marked stored is kept: a podium's
  // recording is moved in before its upload says so.
  for (const auto& id : storage.files.uploads_with_files()) {
    const auto upload = find_upload(ctx.db, id);
    if (!upload)
      storage.files.remove_file(id);
    else if (upload->storage_state != "stored")
      storage.files.remove_half_joined(id);
  }
  // The cutoff is written in the same ISO form as created_at, as the query compares the two as
  // text.
  const auto abandoned = abandoned_uploads(ctx.db, iso_from_ms(now_ms() - kDayMs));
  for (const auto& id : abandoned) {
    mark_deleted(ctx.db, id);
    storage.files.remove_all(id);
  }
  if (!abandoned.empty()) log_line("storage: removed " + std::to_string(abandoned.size()) + " abandoned upload(s)");
}

}  // namespace

void add_upload_routes(http::Router& router, AppContext& ctx) {
  auto storage = std::make_shared<Storage>(ctx.options);
  // Runs before the routes are added, so no request through them can be joining an upload that
  // this takes for interrupted.
  clean_up_at_start(ctx, *storage);
  add_storage_routes(router, ctx, storage);

  // Turns a handler into the one-argument form the router calls. Each returned function holds a
  // share of the storage, which keeps it alive as long as the routes, while the context is held by
  // reference and must outlive them.
  auto with_storage = [&ctx, storage](Response (*handler)(AppContext&, const Storage&, Request&)) {
    return [&ctx, storage, handler](Request& request) { return handler(ctx, *storage, request); };
  };
  router.add("POST", "/self/uploads", Access::SignedIn, with_storage(create_upload));
  router.add("POST", "/self/uploads/:uploadId/create-multipart-upload-url", Access::SignedIn, with_storage(part_url));
  router.add("POST", "/self/uploads/:uploadId/complete-multipart-upload", Access::SignedIn,
             with_storage(complete_upload));
  router.add("GET", "/self/uploads/:uploadId/get-presigned-url", Access::SignedIn, with_storage(download_url));
  router.add("GET", "/self/uploads/:uploadId", Access::SignedIn, with_context(ctx, upload_status));
  router.add("DELETE", "/self/uploads/:uploadId", Access::SignedIn, with_storage(delete_upload));
}

}  // namespace talvane::uploads
