/*
 * Stores an uploaded body under the data folder and serves it back by name. On PUT, the route's
 * factory opens a FileSink from the request head, the chunks go through write, and the handler
 * calls keep to move the finished file into place. A sink destroyed before keep succeeds removes
 * its partial file, so GET finds files only under names whose upload was completed.
 */
#include "testing/test_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "http/file_response.h"
#include "util/text.h"

namespace talvane::testing {

using http::Access;
using http::Request;
using http::Response;

namespace {

constexpr size_t kLimit = 256 * 1024 * 1024;

std::filesystem::path file_path(const Options& options, const std::string& name) {
  // The name is checked before it becomes part of a path; the line after relies on the failure
  // call not returning.
  if (!is_client_id(name)) http::fail_not_found("No such test file.");
  return std::filesystem::path(options.data_dir) / "test-files" / name;
}

// Writes what arrives to a temporary file; kept under its name only when the
// handler finishes it.
class FileSink : public http::BodySink {
 public:
  explicit FileSink(std::filesystem::path target) : target_(std::move(target)), partial_(target_.string() + ".part") {
    std::filesystem::create_directories(target_.parent_path());
    // O_TRUNC empties a partial file left by an earlier run, so old bytes cannot trail a shorter
    // upload.
    fd_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot make " + partial_.string());
  }
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) std::remove(partial_.c_str());
  }
  void write(std::string_view chunk) override {
    // One ::write may take fewer bytes than asked, so the loop goes on from where the last one
    // ended.
    for (size_t written = 0; written < chunk.size();) {
      const ssize_t n = ::write(fd_, chunk.data() + written, chunk.size() - written);
      if (n <= 0) throw std::runtime_error("cannot write " + partial_.string());
      written += static_cast<size_t>(n);
    }
    size_ += chunk.size();
  }
  size_t keep() {
    ::close(fd_);
    // Marks the descriptor as closed, so the destructor does not close that number again.
    fd_ = -1;
    std::filesystem::rename(partial_, target_);
    // Set only after the rename, which throws on failure; the destructor then still removes the
    // partial file.
    kept_ = true;
    return size_;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path partial_;
  int fd_ = -1;
  size_t size_ = 0;
  bool kept_ = false;
};

}  // namespace

void add_test_file_routes(http::Router& router, AppContext& ctx) {
  router.add(
      "PUT", "/__test/files/:name", Access::TestControl,
      [](Request& request) {
        return http::ok({{"size", request.sink<FileSink>().keep()}});
      },
      http::RouteBody::streamed(kLimit, [&ctx](const Request& head) {
        return std::make_unique<FileSink>(file_path(ctx.options, head.param("name")));
      }));
  router.add("GET", "/__test/files/:name", Access::TestControl, [&ctx](Request& request) {
    return http::file_response(request, file_path(ctx.options, request.param("name")).string(),
                               "application/octet-stream");
  });
}

}  // namespace talvane::testing
