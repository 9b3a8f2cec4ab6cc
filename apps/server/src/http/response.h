#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvane::http {

struct Deferred;

// A stretch of an open file sent as an answer's body, read from disk as it is
// written out, never whole (see file_response.h). Closes the file when done.
struct FileBody {
  int fd = -1;
  int64_t offset = 0;
  int64_t length = 0;

  FileBody(int fd, int64_t offset, int64_t length) : fd(fd), offset(offset), length(length) {}
  FileBody(const FileBody&) = delete;
  FileBody& operator=(const FileBody&) = delete;
  ~FileBody();
};

// A body sent in pieces with chunked encoding, one piece every `interval`,
// the way a service that writes as it thinks answers: the client sees text
// grow. Pieces are cut anywhere, inside a character too. When the client
// goes away, the rest is dropped.
struct StreamedBody {
  std::vector<std::string> pieces;
  std::chrono::milliseconds interval{0};
};

struct Response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::map<std::string, std::string> headers;
  // Set when the body is a stretch of a file; `body` is then unused.
  std::shared_ptr<FileBody> file;
  // Set when the body goes out in timed pieces; `body` is then unused.
  std::shared_ptr<StreamedBody> streamed;
  // Set when the answer comes later; the fields above are then unused.
  std::shared_ptr<Deferred> deferred;
};

// Which threads slow work runs on. Each kind has threads and a queue of its
// own, so a long conversion never holds up a sign-in, nor a sign-in a voice.
enum class SlowLane {
  General,          // slide conversion and the like
  PasswordHashing,  // Argon2id: as many threads as its memory budget allows
  Speech,           // speech synthesis
};

// An answer that needs slow work which must not hold up the other requests:
// `work` runs on one of the threads of its lane and may touch nothing shared
// (no database); `finish` then makes the answer on a request worker. When the
// lane's queue is full already, the request is answered 429 with
// `Retry-After` instead and neither runs.
struct Deferred {
  SlowLane lane = SlowLane::General;
  std::function<void()> work;
  std::function<Response()> finish;
};

inline Response defer(SlowLane lane, std::function<void()> work, std::function<Response()> finish) {
  Response response;
  response.deferred = std::make_shared<Deferred>(Deferred{lane, std::move(work), std::move(finish)});
  return response;
}

inline Response defer(std::function<void()> work, std::function<Response()> finish) {
  return defer(SlowLane::General, std::move(work), std::move(finish));
}

// {"status": "success", "data": data}
Response ok(nlohmann::json data, int status = 200);
// The envelope with "meta": {"pagination": pagination}.
Response ok_paged(nlohmann::json data, nlohmann::json pagination);
// The same envelopes around data already written as JSON text.
Response ok_text(std::string data_json, int status = 200);
Response ok_paged_text(std::string data_json, const nlohmann::json& pagination);
// A bare JSON body, for the one answer that is not in the envelope.
Response bare_json(nlohmann::json body);
Response no_content();
// {"status": "error", "message": ..., "code": ...}; code left out when empty.
Response error_response(int status, const std::string& message, const std::string& code = {});

// Thrown by handlers to answer with an error body.
struct HttpError : std::runtime_error {
  HttpError(int status, const std::string& message, std::string code = {})
      : std::runtime_error(message), status(status), code(std::move(code)) {}
  int status;
  std::string code;
};

[[noreturn]] inline void fail_bad_request(const std::string& message) { throw HttpError(400, message, "bad-request"); }
[[noreturn]] inline void fail_not_found(const std::string& message) { throw HttpError(404, message, "not-found"); }
[[noreturn]] inline void fail_forbidden(const std::string& message) { throw HttpError(403, message, "forbidden"); }

}  // namespace talvane::http
