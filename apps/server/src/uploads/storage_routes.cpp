/*
 * Takes upload parts in and gives stored files out over signed links. Both routes are public, so
 * check_link is what admits a caller. A PUT runs in two stages: open_part judges the request's
 * head and opens a sink, then put_part checks again once the bytes are in, finishes the sink and
 * records the part. The functions that make links and the handlers that check them share the same
 * subject strings.
 */
#include "uploads/storage_routes.h"

#include <algorithm>

#include "http/file_response.h"
#include "uploads/upload_store.h"
#include "util/clock.h"
#include "util/text.h"

namespace talvane::uploads {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

// The subject is what gets signed. Its prefix keeps a link to a part from opening a file, and
// changing its format invalidates links already handed out.
std::string part_subject(const std::string& upload_id, int part_number) {
  return "part:" + upload_id + ":" + std::to_string(part_number);
}

std::string file_subject(const std::string& upload_id) { return "file:" + upload_id; }

// "http://127.0.0.1:8787": the links go back to where the caller found the API.
std::string origin_of(const Request& request) {
  const auto host = request.header("host");
  // Host is copied into the link, so only characters of names, ports and bracketed IPv6 addresses
  // pass. A slash, "?" or "@" could change where the link leads.
  bool usable = host && !host->empty() && host->size() <= 255;
  if (usable) {
    for (const char c : *host) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == ':' || c == '[' || c == ']';
      if (!allowed) usable = false;
    }
  }
  if (!usable) http::fail_bad_request("The request needs a plain Host header to make a storage link.");
  return "http://" + *host;
}

// Ids in storage paths are checked before any lookup; a malformed one is simply unknown.
std::string upload_id_of(const Request& request) {
  const std::string& id = request.param("uploadId");
  if (!is_uuid(id)) http::fail_not_found("Upload not found.");
  // Lower case gives one spelling for the signed subject, the database lookup and the file name.
  return ascii_lower(id);
}

int part_number_of(const Request& request) {
  const auto number = parse_whole_number(request.param("partNumber"));
  // The range is checked before the cast, so the narrowing to int cannot lose anything.
  if (!number || *number < 1 || *number > kMaxPartNumber) http::fail_not_found("No such part.");
  return static_cast<int>(*number);
}

struct PartTarget {
  std::string upload_id;
  int part_number = 0;
};

// The most a part may hold: the part size, and what is left of the upload's total.
int64_t room_for_part(AppContext& ctx, const Storage& storage, const PartTarget& target) {
  // With a 12 MiB total and 10 MiB in other parts, 2 MiB remain, which is below the part size and
  // so becomes the limit. The result can be zero or less once the total is used up.
  return std::min(kMaxPartBytes,
                  storage.max_upload_bytes - bytes_of_other_parts(ctx.db, target.upload_id, target.part_number));
}

// Runs on the declared length and again on the bytes received. The part's own limit comes first,
// so an oversized part is reported as such even when the total would be exceeded too.
void check_part_size(AppContext& ctx, const Storage& storage, const PartTarget& target, int64_t size) {
  if (size > kMaxPartBytes)
    throw HttpError(413, "A part can be at most " + std::to_string(kMaxPartBytes) + " bytes.", "part-too-large");
  // An empty file still needs one part, so part 1 may have no bytes.
  if (size == 0 && target.part_number > 1)
    http::fail_bad_request("Only the single part of an empty file can be empty.");
  if (size > room_for_part(ctx, storage, target))
    throw HttpError(
        413,
        "The upload would be larger than the " + std::to_string(storage.max_upload_bytes) + " bytes the server takes.",
        "upload-too-large");
}

// Both values are checked here, so later steps can build paths and subjects from the target.
PartTarget target_of(const Request& request) { return {upload_id_of(request), part_number_of(request)}; }

void require_taking_parts(AppContext& ctx, const PartTarget& target) {
  const auto upload = find_upload(ctx.db, target.upload_id);
  if (!upload) http::fail_not_found("Upload not found.");
  // Parts are taken in the "pending" state alone, which keeps a late one from changing a finished
  // upload.
  if (upload->storage_state != "pending")
    throw HttpError(409, "This upload is complete and takes no more parts.", "upload-complete");
}

// Everything that can be decided from the request's head, before its first
// byte is read; the bytes then go straight to a file.
std::unique_ptr<http::BodySink> open_part(AppContext& ctx, const Storage& storage, const Request& head) {
  const PartTarget target = target_of(head);
  // The link is checked before the upload is looked up, so a caller without a valid one does not
  // learn whether the id exists.
  check_link(storage, head, part_subject(target.upload_id, target.part_number));
  require_taking_parts(ctx, target);
  const auto declared = head.header("content-length");
  // A chunked body has no declared length: its size is checked as it arrives.
  if (!declared && !head.header("transfer-encoding"))
    throw HttpError(411, "The part has no body: send its bytes with a Content-Length header.", "part-without-body");
  if (declared) {
    const auto length = parse_whole_number(*declared);
    if (!length || *length < 0) http::fail_bad_request("The Content-Length header is not a number of bytes.");
    check_part_size(ctx, storage, target, *length);
  }
  // The sink gets the remaining room as its limit, so a chunked body is cut off as soon as it
  // passes it.
  return storage.files.open_part(target.upload_id, target.part_number, room_for_part(ctx, storage, target));
}

Response put_part(AppContext& ctx, const Storage& storage, Request& request) {
  // The link was checked when the part began; the upload may have been
  // completed while the part came in.
  const PartTarget target = target_of(request);
  require_taking_parts(ctx, target);
  auto& sink = request.sink<PartSink>();
  // Other parts may have been saved while this one streamed in, so the total is checked again with
  // the real size.
  check_part_size(ctx, storage, target, sink.written());
  // The file is put in place before its row is saved, so a new row never describes a part that is
  // not on disk. If saving fails, sending the part again replaces the file.
  const StoredPart part = sink.finish();
  save_part(ctx.db, target.upload_id, target.part_number, part);
  Response response = http::ok({{"partNumber", target.part_number}, {"eTag", part.md5}, {"size", part.size}});
  // HTTP wants an ETag in quotes; the JSON field carries the bare digest.
  response.headers["ETag"] = "\"" + part.md5 + "\"";
  return response;
}

Response get_file(AppContext& ctx, const Storage& storage, Request& request) {
  const std::string id = upload_id_of(request);
  check_link(storage, request, file_subject(id));
  const auto upload = find_upload(ctx.db, id);
  // An unknown upload and one that is not yet stored get the same answer.
  if (!upload || upload->storage_state != "stored") http::fail_not_found("This upload has no stored file.");
  Response response = http::file_response(request, storage.files.file_path(id), upload->mime_type);
  // The type is the uploader's word: never let a browser run the file as a page.
  response.headers["X-Content-Type-Options"] = "nosniff";
  response.headers["Content-Security-Policy"] = "sandbox";
  return response;
}

}  // namespace

// Only the subject and the expiry are signed, not the path, so callers must pass a path and
// subject that name the same thing.
std::string signed_link(const Storage& storage, const Request& request, const std::string& path,
                        const std::string& subject) {
  // The expiry is in whole seconds: at 1,000,500 ms with a lifetime of 60, it is 1060.
  const int64_t expires = now_ms() / 1000 + storage.link_ttl_seconds;
  return origin_of(request) + path + "?expires=" + std::to_string(expires) +
         "&signature=" + storage.signer.sign(subject, expires);
}

// Returns only if the link is neither forged nor expired, so callers need no result. A missing
// query value is checked as an empty string.
void check_link(const Storage& storage, const Request& request, const std::string& subject) {
  const auto result = storage.signer.check(subject, request.query_value("expires").value_or(""),
                                           request.query_value("signature").value_or(""), now_ms() / 1000);
  if (result == UrlSigner::Check::Forged) throw HttpError(403, "This storage link is not valid.", "link-invalid");
  // Expiry has its own code, so a client can tell when a fresh link will help.
  if (result == UrlSigner::Check::Expired)
    throw HttpError(403, "This storage link has expired: ask for a new one.", "link-expired");
}

std::string part_link(const Storage& storage, const Request& request, const std::string& upload_id, int part_number) {
  return signed_link(storage, request, "/storage/parts/" + upload_id + "/" + std::to_string(part_number),
                     part_subject(upload_id, part_number));
}

std::string file_link(const Storage& storage, const Request& request, const std::string& upload_id) {
  return signed_link(storage, request, "/storage/files/" + upload_id, file_subject(upload_id));
}

void add_storage_routes(http::Router& router, AppContext& ctx, std::shared_ptr<Storage> storage) {
  // The head callback returns the sink that put_part later fetches from the request. Each lambda
  // shares ownership of the storage but holds ctx by reference, so ctx must outlive the router.
  router.add(
      "PUT", "/storage/parts/:uploadId/:partNumber", Access::Public,
      [&ctx, storage](Request& request) { return put_part(ctx, *storage, request); },
      http::RouteBody::streamed(kMaxPartBytes,
                                [&ctx, storage](const Request& head) { return open_part(ctx, *storage, head); }));
  router.add("GET", "/storage/files/:uploadId", Access::Public,
             [&ctx, storage](Request& request) { return get_file(ctx, *storage, request); });
}

}  // namespace talvane::uploads
