/*
 * Answers a request with a file on disk, whole or as one byte range. The file is opened first, its
 * size is read from that descriptor, and the range is worked out against that size. The response
 * then carries the descriptor with an offset and length, not the bytes.
 */
#include "http/file_response.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "http/byte_range.h"

namespace talvane::http {

Response file_response(const Request& request, const std::string& path, const std::string& content_type) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) fail_not_found("The file is not there.");
    throw std::runtime_error("cannot open a stored file: " + std::string(std::strerror(errno)));
  }
  auto file = std::make_shared<FileBody>(fd, 0, 0);
  struct stat facts {};
  // A directory can be opened read-only too, so the type check is what turns it into a 404.
  if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) fail_not_found("The file is not there.");
  const int64_t size = facts.st_size;
  const auto range = parse_byte_range(request.header("range"), size);

  if (range.kind == ByteRange::Kind::Unsatisfiable) {
    Response refused = error_response(416, "The asked range lies beyond the end of the file.", "range-not-satisfiable");
    refused.headers["Content-Range"] = "bytes */" + std::to_string(size);
    return refused;
  }
  Response response;
  response.content_type = content_type;
  response.headers["Accept-Ranges"] = "bytes";
  file->offset = range.first;
  file->length = range.length;
  if (range.kind == ByteRange::Kind::Part) {
    response.status = 206;
    // The end position is inclusive: offset 0 and length 500 of 1000 give "bytes 0-499/1000".
    response.headers["Content-Range"] = "bytes " + std::to_string(range.first) + "-" +
                                        std::to_string(range.first + range.length - 1) + "/" + std::to_string(size);
  }
  response.file = std::move(file);
  return response;
}

}  // namespace talvane::http
