#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace talvane::http {

struct Request;

// Where a streamed request body goes as it arrives, so it is never held whole
// in memory. write() runs on the main loop for every piece and must be quick
// (a write to a file); it throws HttpError to refuse the request there and
// then. A sink dropped before its route's handler ran was cut short: its
// destructor throws away what it wrote.
class BodySink {
 public:
  virtual ~BodySink() = default;
  virtual void write(std::string_view chunk) = 0;
};

// Makes the sink of one request from its head (method, path, params, query,
// headers and, on signed-in routes, the caller), before any byte of the body
// is read. May throw HttpError to refuse the request.
using SinkFactory = std::function<std::unique_ptr<BodySink>(const Request& head)>;

}  // namespace talvane::http
