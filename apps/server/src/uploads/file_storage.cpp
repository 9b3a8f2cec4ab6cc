/*
 * Keeps upload bytes on disk, as numbered parts and as joined files. A part's bytes go through a
 * sink into a temporary file, which finish() flushes and renames to its number; join() copies the
 * parts into a ".joining" file and renames that in turn. Final names therefore appear only once
 * their contents are complete. Errors while writing throw, while errors in removal are only
 * logged.
 */
#include "uploads/file_storage.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "http/response.h"
#include "util/log.h"
#include "util/unique_fd.h"

namespace talvane::uploads {

namespace fs = std::filesystem;

namespace {

// Builds its message from errno, so it reports the latest failed system call.
[[noreturn]] void fail_io(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + strerror(errno));
}

// write may take fewer bytes than offered, so the loop moves on by what was taken until nothing is
// left.
void write_all(int fd, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_io("cannot write", path);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Copies all of `from` onto the end of `to` in the kernel where it can.
void append_file(int from, int to, const std::string& path) {
  // With null offsets copy_file_range advances both descriptors, so the read loop below carries on
  // exactly where the kernel copy stopped.
  bool kernel_copy = true;
  while (kernel_copy) {
    // Up to 1 GiB per call; zero means the end of `from`.
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
    if (n == 0) return;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    // These errors mean the kernel cannot copy between these two files, for instance across file
    // systems. Others, such as a full disk, would also stop a plain copy, so they are fatal.
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) fail_io("cannot join", path);
    kernel_copy = false;
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_io("cannot read", path);
    }
    write_all(to, buffer, static_cast<size_t>(n), path);
  }
}

// Written to a private temporary name and renamed at the end, so a part
// that breaks off never replaces a whole one.
class FilePartSink : public PartSink {
 public:
  FilePartSink(std::string dir, int part_number, int64_t limit)
      : limit_(limit),
        final_path_(dir + "/" + std::to_string(part_number)),
        temp_path_(dir + "/" + std::to_string(part_number) + ".XXXXXX"),
        checksum_(g_checksum_new(G_CHECKSUM_MD5)) {
    // mkostemp replaces the X's in place, so temp_path_ holds the real name from here on. Two
    // attempts at the same part get separate files, and the last to finish wins.
    fd_ = ::mkostemp(temp_path_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      // A constructor that throws never runs its destructor, so the checksum is freed by hand.
      g_checksum_free(checksum_);
      fail_io("cannot create", temp_path_);
    }
  }
  FilePartSink(const FilePartSink&) = delete;
  FilePartSink& operator=(const FilePartSink&) = delete;
  // Cleans up at whatever point the part broke off. finish() sets fd_ to -1 after closing, which
  // prevents a second close, and a failed rename still leaves finished_ false, so the temporary
  // file goes.
  ~FilePartSink() override {
    if (fd_ >= 0) ::close(fd_);
    if (!finished_) ::unlink(temp_path_.c_str());
    g_checksum_free(checksum_);
  }

  void write(std::string_view bytes) override {
    // Checked before writing, so a block that does not fit leaves no bytes behind: with a limit of
    // 100 and 90 written, 10 more pass and 11 are refused.
    if (written_ + static_cast<int64_t>(bytes.size()) > limit_)
      throw http::HttpError(413, "The part is larger than this upload can take.", "part-too-large");
    write_all(fd_, bytes.data(), bytes.size(), temp_path_);
    g_checksum_update(checksum_, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
    written_ += static_cast<int64_t>(bytes.size());
  }

  int64_t written() const override { return written_; }

  StoredPart finish() override {
    // Flushed before the rename, so the part's number never stands for data that is not yet on
    // disk.
    if (::fdatasync(fd_) != 0) fail_io("cannot flush", temp_path_);
    ::close(fd_);
    fd_ = -1;
    if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) fail_io("cannot keep", final_path_);
    finished_ = true;
    // Reading the digest closes the GChecksum, so write() must not be called after finish().
    return StoredPart{written_, g_checksum_get_string(checksum_)};
  }

 private:
  int64_t limit_;
  std::string final_path_;
  std::string temp_path_;
  GChecksum* checksum_;
  int fd_ = -1;
  int64_t written_ = 0;
  bool finished_ = false;
};

// A file left behind costs disk space, not correctness: it is logged, not fatal.
void remove_logged(const std::string& path) {
  // remove_all does not count a missing path as an error, so removing something twice stays quiet.
  std::error_code error;
  fs::remove_all(path, error);
  if (error) log_line(std::string("storage: cannot remove ") + path + ": " + error.message());
}

}  // namespace

FileStorage::FileStorage(std::string root) : root_(std::move(root)) {
  for (const char* sub : {"parts", "files"}) {
    const fs::path dir = fs::path(root_) / sub;
    fs::create_directories(dir);
    // Set on each start, also for folders that already existed: only the owner may enter.
    fs::permissions(dir, fs::perms::owner_all);
  }
  fs::permissions(root_, fs::perms::owner_all);
}

std::string FileStorage::parts_dir(const std::string& upload_id) const { return root_ + "/parts/" + upload_id; }

std::string FileStorage::file_path(const std::string& upload_id) const { return root_ + "/files/" + upload_id; }

std::unique_ptr<PartSink> FileStorage::open_part(const std::string& upload_id, int part_number, int64_t limit) const {
  const std::string dir = parts_dir(upload_id);
  fs::create_directories(dir);
  return std::make_unique<FilePartSink>(dir, part_number, limit);
}

int64_t FileStorage::join(const std::string& upload_id, const std::vector<int>& part_numbers) const {
  const std::string target = file_path(upload_id);
  // One fixed name per upload, truncated on opening, so the remains of a join cut off earlier are
  // overwritten. Joins of the same upload must not overlap, as they would share this file.
  const std::string temp = target + ".joining";
  int64_t size = 0;
  {
    UniqueFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.get() < 0) fail_io("cannot create", temp);
    for (const int number : part_numbers) {
      const std::string part = parts_dir(upload_id) + "/" + std::to_string(number);
      UniqueFd in(::open(part.c_str(), O_RDONLY | O_CLOEXEC));
      if (in.get() < 0) fail_io("cannot open", part);
      append_file(in.get(), out.get(), part);
    }
    // The size is measured from the joined file rather than summed from the parts; an empty list
    // of parts gives 0.
    const off_t end = ::lseek(out.get(), 0, SEEK_END);
    if (end < 0) fail_io("cannot measure", temp);
    size = end;
    if (::fdatasync(out.get()) != 0) fail_io("cannot flush", temp);
  }
  // Both names lie in the same folder, so the rename swaps the file in as one step. Until then an
  // earlier stored file stays untouched.
  if (::rename(temp.c_str(), target.c_str()) != 0) fail_io("cannot keep", target);
  return size;
}

void FileStorage::remove_parts(const std::string& upload_id) const { remove_logged(parts_dir(upload_id)); }

void FileStorage::remove_file(const std::string& upload_id) const {
  remove_logged(file_path(upload_id));
  remove_half_joined(upload_id);
}

void FileStorage::remove_half_joined(const std::string& upload_id) const {
  remove_logged(file_path(upload_id) + ".joining");
}

void FileStorage::remove_all(const std::string& upload_id) const {
  remove_parts(upload_id);
  remove_file(upload_id);
}

namespace {

// Upload ids named by the entries of a folder ("ID" or "ID.joining"), each once.
std::vector<std::string> upload_ids_in(const std::string& dir) {
  std::vector<std::string> ids;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // Cutting at the first dot makes "ID" and "ID.joining" the same id; a UUID holds no dot
    // itself.
    if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    ids.push_back(std::move(name));
  }
  std::sort(ids.begin(), ids.end());
  // unique drops only neighbouring duplicates, which is why the ids are sorted first.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace

std::vector<std::string> FileStorage::uploads_with_parts() const { return upload_ids_in(root_ + "/parts"); }

std::vector<std::string> FileStorage::uploads_with_files() const { return upload_ids_in(root_ + "/files"); }

}  // namespace talvane::uploads
