#include "documents/rights_withdrawn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "documents/document_names.h"
#include "documents/shared_files.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/text.h"
#include "util/unique_fd.h"

namespace talvane::documents {

namespace {

constexpr const char* kEveryToken = "*";

struct Record {
  std::mutex mutex;
  std::string data_dir;  // the folder `newest` was read from
  int64_t newest = 0;    // the newest withdrawal's stamp
  int64_t clock = 0;     // the latest reading of the clock, so that stamps never go back
};

Record& record() {
  static Record shared;
  return shared;
}

std::string record_path(const std::string& data_dir) {
  return (std::filesystem::path(data_dir) / kRightsWithdrawnFile).string();
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole lines of a text; a last one without its newline is being written.
std::vector<std::string_view> whole_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
    if (end > start) lines.push_back(text.substr(start, end - start));
  return lines;
}

std::optional<int64_t> stamp_of(std::string_view line) { return parse_whole_number(line.substr(0, line.find(' '))); }

// Called with the record's lock held.
void load(Record& shared, const std::string& data_dir) {
  if (shared.data_dir == data_dir) return;
  shared.data_dir = data_dir;
  shared.newest = 0;
  const std::string text = read_text(record_path(data_dir));
  for (const auto line : whole_lines(text)) shared.newest = std::max(shared.newest, stamp_of(line).value_or(0));
}

int64_t next_stamp(Record& shared) {
  shared.clock = std::max(shared.clock, now_ms());
  return std::max(shared.clock, shared.newest + 1);
}

// The oldest lines folded into one "{stamp} *" until the rest fills at most
// half the bound; the newest line is always kept whole.
std::string folded(std::string_view text) {
  const auto lines = whole_lines(text);
  size_t kept_bytes = 0;
  for (const auto line : lines) kept_bytes += line.size() + 1;
  int64_t floor = 0;
  size_t first_kept = 0;
  while (first_kept + 1 < lines.size() && kept_bytes > kRightsWithdrawnMaxBytes / 2) {
    floor = std::max(floor, stamp_of(lines[first_kept]).value_or(0));
    kept_bytes -= lines[first_kept].size() + 1;
    ++first_kept;
  }
  std::string out = std::to_string(floor) + " " + kEveryToken + "\n";
  for (size_t i = first_kept; i < lines.size(); ++i) out.append(lines[i]).append("\n");
  return out;
}

void announce(const std::string& data_dir, const std::string& target) {
  const std::string path = record_path(data_dir);
  auto& shared = record();
  const std::lock_guard lock(shared.mutex);
  load(shared, data_dir);
  const int64_t stamp = next_stamp(shared);
  shared.newest = stamp;
  const std::string line = std::to_string(stamp) + " " + target + "\n";
  try {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0) throw std::runtime_error(std::strerror(errno));
    if (static_cast<std::uintmax_t>(status.st_size) + line.size() > kRightsWithdrawnMaxBytes) {
      fd.reset();
      replace_file(path, folded(read_text(path) + line));
      return;
    }
    // One short write to a file opened for appending lands whole, after every other.
    if (::write(fd.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      throw std::runtime_error(std::strerror(errno));
  } catch (const std::exception& error) {
    log_line("cannot append to " + path + ": " + error.what());
  }
}

}  // namespace

int64_t document_issue_stamp(const std::string& data_dir) {
  auto& shared = record();
  const std::lock_guard lock(shared.mutex);
  load(shared, data_dir);
  return next_stamp(shared);
}

void announce_rights_withdrawn(const std::string& data_dir, const std::string& user_id) { announce(data_dir, user_id); }

void announce_session_rights_withdrawn(const std::string& data_dir, const std::string& session_id) {
  announce(data_dir, kNotesPrefix + session_id);
}

void announce_guests_withdrawn(const std::string& data_dir, const std::string& booking_id) {
  announce(data_dir, kCaptionPrefix + booking_id);
}

}  // namespace talvane::documents
