#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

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

// LibreOffice headless, run as a program of its own (never through a shell)
// in a private folder with a profile of its own, so conversions share
// nothing and leave nothing behind.
class OfficeConverter {
 public:
  // `soffice` is the program (found on PATH when it has no slash);
  // `work_root` holds one folder per conversion.
  OfficeConverter(std::string soffice, std::string work_root, int64_t timeout_seconds);

  // The PDF of a document whose kind is `extension` (".pptx", …). Blocks
  // until LibreOffice ends: call it off the main loop. Throws ConversionError.
  std::string to_pdf(const std::string& extension, const std::string& document) const;

  int64_t timeout_seconds() const { return timeout_seconds_; }

 private:
  std::string soffice_;
  std::string work_root_;
  int64_t timeout_seconds_;
};

}  // namespace talvane::slides
