/*
 * Builds an HTTP answer from a file on disk: it opens and measures the file, lets read_range
 * choose the bytes, and reads them into the body. The chosen bytes are held in memory at once. A
 * file that cannot be opened or read throws, while a range outside it becomes a 416 answer.
 */
#include "uploads/file_answer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "uploads/byte_range.h"
#include "util/unique_fd.h"

namespace talvane::uploads {

namespace {

// Returns exactly `length` bytes or throws. pread may give fewer than asked, hence the loop, and
// it leaves the descriptor's own position alone.
std::string read_bytes(int fd, int64_t first, int64_t length, const std::string& path) {
  std::string bytes(static_cast<size_t>(length), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(first + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before its measured size; throwing avoids a body shorter than the
    // headers announce.
    if (n <= 0) throw std::runtime_error("cannot read " + path + ": " + (n == 0 ? "file shrank" : strerror(errno)));
    done += static_cast<size_t>(n);
  }
  return bytes;
}

}  // namespace

http::Response file_answer(const std::string& path, const std::string& mime_type,
                           const std::optional<std::string>& range) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  // Measuring the open descriptor rather than the path ties the size to the very file that is read
  // below.
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0)
    throw std::runtime_error("cannot open the stored file " + path + ": " + strerror(errno));
  const int64_t size = info.st_size;

  http::Response response;
  response.content_type = mime_type;
  response.headers["Accept-Ranges"] = "bytes";
  // The type is the uploader's word: never let a browser run the file as a page.
  response.headers["X-Content-Type-Options"] = "nosniff";
  response.headers["Content-Security-Policy"] = "sandbox";

  const auto wanted = read_range(range, size);
  switch (wanted.kind) {
    case RangeRequest::Kind::Unsatisfiable:
      // This replaces the whole response, so the headers set above do not carry over.
      response = http::error_response(416, "The requested range lies outside the file.", "range-not-satisfiable");
      response.headers["Content-Range"] = "bytes */" + std::to_string(size);
      return response;
    case RangeRequest::Kind::Part:
      response.status = 206;
      // The end in Content-Range is inclusive: the first 100 of 500 bytes read "bytes 0-99/500".
      response.headers["Content-Range"] = "bytes " + std::to_string(wanted.first) + "-" +
                                          std::to_string(wanted.first + wanted.length - 1) + "/" + std::to_string(size);
      response.body = read_bytes(file.get(), wanted.first, wanted.length, path);
      return response;
    case RangeRequest::Kind::Whole:
      break;
  }
  response.body = read_bytes(file.get(), 0, size, path);
  return response;
}

}  // namespace talvane::uploads
