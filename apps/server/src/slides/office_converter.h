#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/unique_fd.h"

namespace talvane::slides {

struct ConversionError : std::runtime_error {
  enum class Kind {
    Unavailable,  // LibreOffice could not be started
    Unreadable,   // it ran, and could not read the document
    Failed,       // it stopped with an error
    TimedOut,     // it ran past the time limit and was stopped
  };
  ConversionError(Kind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
  Kind kind;
};

// The private folder of one conversion: the document, LibreOffice's profile
// and the PDF. Removed, with all in it, when this goes.
class ConversionFolder {
 public:
  ConversionFolder(const std::string& root, const std::string& extension);
  ConversionFolder(const ConversionFolder&) = delete;
  ConversionFolder& operator=(const ConversionFolder&) = delete;
  ~ConversionFolder();

  // Appends to the document.
  void write(std::string_view bytes);
  int64_t size() const { return size_; }
  // The document's first bytes, which tell its kind.
  const std::string& head() const { return head_; }
  const std::string& path() const { return path_; }
  // The document's file name is ours: the client's name reaches neither the
  // file system nor the command line.
  std::string document() const { return path_ + "/input" + extension_; }

 private:
  std::string path_;
  std::string extension_;
  int fd_ = -1;
  int64_t size_ = 0;
  std::string head_;
};

// A converted PDF, open for reading: it stays readable after its folder is
// removed, so it can be sent from disk.
struct PdfFile {
  UniqueFd fd;
  int64_t size = 0;
};

// LibreOffice headless, run as a program of its own (never through a shell)
// with a profile of its own in the conversion's folder, so conversions share
// nothing and leave nothing behind. It runs without a network, and follows
// no link of a document to an image or file elsewhere.
class OfficeConverter {
 public:
  // `soffice` is the program (found on PATH when it has no slash);
  // `work_root` holds one folder per conversion.
  OfficeConverter(std::string soffice, std::string work_root, int64_t timeout_seconds);

  std::unique_ptr<ConversionFolder> new_folder(const std::string& extension) const;
  // The PDF of the folder's document. Blocks until LibreOffice ends: call it
  // off the main loop. Throws ConversionError.
  PdfFile to_pdf(const ConversionFolder& folder) const;

  int64_t timeout_seconds() const { return timeout_seconds_; }

 private:
  std::string soffice_;
  std::string work_root_;
  int64_t timeout_seconds_;
};

}  // namespace talvane::slides
