/*
 * Turns an uploaded office document into a PDF through one signed-in POST route. At the request
 * head, open_document checks the name, the load and any declared length, then returns a sink that
 * writes the body into a conversion folder. Once the body is in, convert checks the real size and
 * first bytes, claims a conversion place and defers the slow work. That work has two steps sharing
 * an Outcome: the first converts and records a failure, the second builds the response or throws
 * the matching HTTP error.
 */
#include "slides/slide_routes.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

#include "slides/office_converter.h"
#include "slides/slide_formats.h"
#include "util/log.h"
#include "util/text.h"

namespace talvane::slides {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

// The client warns above 45 MiB that files "over 50MB may be rejected".
constexpr size_t kMaxDocumentBytes = 50 * 1024 * 1024;
// Each conversion is a LibreOffice of its own, run on one of the few threads
// for slow work that password checks need too: one at a time.
constexpr int kMaxRunning = 1;

// Held by shared_ptr in the route's handlers and in the deferred steps, so the counter that Slot
// refers to lives as long as a conversion does.
struct Converter {
  explicit Converter(const Options& options)
      : office(options.soffice, (std::filesystem::path(options.data_dir) / "conversions").string(),
               options.conversion_timeout_seconds) {}
  OfficeConverter office;
  std::atomic<int> running{0};
};

// Holds one of the conversion places while it lives.
class Slot {
 public:
  // Takes over a place that is already counted: the constructor adds nothing, so the caller must
  // have raised the counter first. With copying deleted, the destructor gives the place back once.
  explicit Slot(std::atomic<int>& running) : running_(running) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  ~Slot() { running_.fetch_sub(1); }

 private:
  std::atomic<int>& running_;
};

HttpError error_for(const ConversionError& error, int64_t timeout_seconds) {
  switch (error.kind) {
    case ConversionError::Kind::Unreadable:
      return HttpError(422, "The file could not be read as a presentation or document.", "unreadable-document");
    case ConversionError::Kind::TimedOut:
      return HttpError(
          504, "The conversion ran over its " + std::to_string(timeout_seconds) + "-second limit and was stopped.",
          "conversion-timeout");
    case ConversionError::Kind::Unavailable:
      return HttpError(503, "Slide conversion is not available: LibreOffice could not be started.",
                       "converter-unavailable");
    case ConversionError::Kind::Failed:
      break;
  }
  return HttpError(500, "The converter failed on this file.", "conversion-failed");
}

// The document goes to its conversion folder as it arrives.
class DocumentSink : public http::BodySink {
 public:
  explicit DocumentSink(std::unique_ptr<ConversionFolder> folder) : folder_(std::move(folder)) {}
  void write(std::string_view chunk) override { folder_->write(chunk); }
  ConversionFolder& folder() { return *folder_; }
  // Leaves folder_ null, so write and folder must not be called afterwards; convert does its size
  // and content checks before this.
  std::unique_ptr<ConversionFolder> take() { return std::move(folder_); }

 private:
  std::unique_ptr<ConversionFolder> folder_;
};

std::string extension_of(const Request& request) {
  const auto name = request.query_value("fileName");
  if (!name || name->empty()) http::fail_bad_request("\"fileName\" is required: the name of the file to convert.");
  const auto extension = office_extension(*name);
  if (!extension)
    throw HttpError(415, "Only .pptx, .ppt, .odp, .docx, .doc and .odt files can be converted.", "unsupported-type");
  return *extension;
}

// Serves both the declared length and the bytes received. The limit itself is allowed: 52,428,800
// bytes pass, one more gives a 413.
void check_size(int64_t size) {
  if (size == 0) http::fail_bad_request("The file is empty.");
  if (size > static_cast<int64_t>(kMaxDocumentBytes))
    throw HttpError(413, "Slide files can be at most 50 MB.", "document-too-large");
}

// An early look that spares a pointless upload. It claims nothing, so two uploads can both pass
// here; the counter in convert decides between them.
void refuse_when_busy(const Converter& converter) {
  if (converter.running.load() >= kMaxRunning)
    throw HttpError(503, "The converter is busy with another file: try again in a moment.", "converter-busy");
}

std::unique_ptr<http::BodySink> open_document(const Converter& converter, const Request& head) {
  const std::string extension = extension_of(head);
  refuse_when_busy(converter);
  // A request without this header goes on, which is why convert checks the size again on what was
  // received.
  if (const auto declared = head.header("content-length")) {
    const auto length = parse_whole_number(*declared);
    if (!length || *length < 0) http::fail_bad_request("The Content-Length header is not a number of bytes.");
    check_size(*length);
  }
  return std::make_unique<DocumentSink>(converter.office.new_folder(extension));
}

Response convert(const std::shared_ptr<Converter>& converter, Request& request) {
  const std::string extension = extension_of(request);
  auto& sink = request.sink<DocumentSink>();
  check_size(sink.folder().size());
  if (!looks_like(extension, sink.folder().head()))
    throw HttpError(422, "This file is not a " + extension + " file.", "unreadable-document");
  // fetch_add returns the count from before the addition, so test and claim are one atomic step.
  // With a limit of 1, the first request reads 0 and goes on; a second reads 1 and must take its
  // addition back, or the place would stay occupied for good.
  if (converter->running.fetch_add(1) >= kMaxRunning) {
    converter->running.fetch_sub(1);
    throw HttpError(503, "The converter is busy with another file: try again in a moment.", "converter-busy");
  }
  // From here the place is returned on every way out, including an exception while the deferred
  // work is being set up.
  auto slot = std::make_shared<Slot>(converter->running);

  struct Outcome {
    PdfFile pdf;
    std::optional<ConversionError> error;
  };
  auto outcome = std::make_shared<Outcome>();
  std::shared_ptr<ConversionFolder> folder = sink.take();
  return http::defer(
      [converter, outcome, slot, folder]() mutable {
        try {
          outcome->pdf = converter->office.to_pdf(*folder);
        } catch (const ConversionError& error) {
          // Kept for the second step, which logs it and turns it into the HTTP error.
          outcome->error = error;
        }
        // The folder and the place go as soon as LibreOffice is done.
        folder.reset();
        slot.reset();
      },
      [converter, outcome]() {
        if (outcome->error) {
          log_line(std::string("slides: ") + outcome->error->what());
          throw error_for(*outcome->error, converter->office.timeout_seconds());
        }
        // Sent from disk: the folder is gone, the open file stays readable.
        Response response;
        response.content_type = "application/pdf";
        const int64_t size = outcome->pdf.size;
        // release() ends PdfFile's hold on the descriptor, so destroying the Outcome does not
        // close the file under the response.
        response.file = std::make_shared<http::FileBody>(outcome->pdf.fd.release(), 0, size);
        return response;
      });
}

}  // namespace

// Both handlers capture the same Converter, so the early busy check and the later claim look at
// one counter.
void add_slide_routes(http::Router& router, AppContext& ctx) {
  auto converter = std::make_shared<Converter>(ctx.options);
  router.add(
      "POST", "/self/slides/convert", Access::SignedIn,
      [converter](Request& request) { return convert(converter, request); },
      http::RouteBody::streamed(kMaxDocumentBytes,
                                [converter](const Request& head) { return open_document(*converter, head); }));
}

}  // namespace talvane::slides
