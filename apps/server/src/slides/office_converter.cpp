#include "slides/office_converter.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "util/log.h"
#include "util/unique_fd.h"

extern char** environ;

namespace talvane::slides {

namespace fs = std::filesystem;
using Kind = ConversionError::Kind;

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string file_uri(const std::string& path) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, nullptr), g_free);
  if (!uri) throw std::runtime_error("cannot name " + path + " as a URI");
  return uri.get();
}

// The server's environment, with HOME inside the conversion's folder.
std::vector<std::string> child_environment(const std::string& home) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "HOME=", 5) != 0) env.emplace_back(*entry);
  env.push_back("HOME=" + home);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// LibreOffice's settings for the conversion's private profile: a document's
// links to images and other files, remote or local, are not followed, so a
// document can neither call out (a tracking beacon, a service on loopback)
// nor carry a file of this machine into its PDF.
const char* kProfileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
)";

void write_profile_settings(const std::string& profile) {
  fs::create_directories(profile + "/user");
  std::ofstream out(profile + "/user/registrymodifications.xcu", std::ios::binary | std::ios::trunc);
  out << kProfileSettings;
  out.close();
  if (!out) throw ConversionError(Kind::Unavailable, "cannot write the converter's settings in " + profile);
}

// The converter's full path: `unshare` runs it, and a program that is not
// there is told apart from one that fails.
std::string program_path(const std::string& program) {
  std::unique_ptr<gchar, decltype(&g_free)> found(g_find_program_in_path(program.c_str()), g_free);
  if (!found) throw ConversionError(Kind::Unavailable, "cannot start " + program + ": not found");
  return found.get();
}

std::string log_tail(const std::string& path) {
  const std::string text = read_file(path);
  return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

struct Ended {
  bool timed_out = false;
  int status = 0;
};

// Waits for the program, at most `timeout_ms`; kills its whole process
// group (LibreOffice starts a second process) once it ends or runs over.
Ended wait_for(pid_t pid, int64_t timeout_ms) {
  Ended ended;
  UniqueFd handle(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  if (!handle.valid()) {
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    throw ConversionError(Kind::Unavailable, std::string("cannot watch the converter: ") + strerror(errno));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      ended.timed_out = true;
      break;
    }
    pollfd entry{handle.get(), POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, 60000)));
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) {
      ended.timed_out = true;
      break;
    }
  }
  // The leader is not reaped yet, so its group id cannot have been reused.
  ::kill(-pid, SIGKILL);
  while (::waitpid(pid, &ended.status, 0) < 0 && errno == EINTR) {
  }
  return ended;
}

}  // namespace

ConversionFolder::ConversionFolder(const std::string& root, const std::string& extension)
    : path_(root + "/convert.XXXXXX"), extension_(extension) {
  if (::mkdtemp(path_.data()) == nullptr)
    throw std::runtime_error("cannot make a conversion folder in " + root + ": " + strerror(errno));
  fd_ = ::open(document().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    const std::string reason = strerror(errno);
    fs::remove_all(path_);
    throw std::runtime_error("cannot make " + document() + ": " + reason);
  }
}

ConversionFolder::~ConversionFolder() {
  if (fd_ >= 0) ::close(fd_);
  std::error_code error;
  fs::remove_all(path_, error);
  if (error) log_line("slides: cannot remove " + path_ + ": " + error.message());
}

void ConversionFolder::write(std::string_view bytes) {
  if (head_.size() < 16) head_.append(bytes.substr(0, 16 - head_.size()));
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write " + document() + ": " + strerror(errno));
    done += static_cast<size_t>(n);
  }
  size_ += static_cast<int64_t>(bytes.size());
}

OfficeConverter::OfficeConverter(std::string soffice, std::string work_root, int64_t timeout_seconds)
    : soffice_(std::move(soffice)), work_root_(std::move(work_root)), timeout_seconds_(timeout_seconds) {
  // Folders left by a stop in the middle of a conversion go first.
  std::error_code ignored;
  fs::remove_all(work_root_, ignored);
  fs::create_directories(work_root_);
  fs::permissions(work_root_, fs::perms::owner_all);
}

std::unique_ptr<ConversionFolder> OfficeConverter::new_folder(const std::string& extension) const {
  return std::make_unique<ConversionFolder>(work_root_, extension);
}

PdfFile OfficeConverter::to_pdf(const ConversionFolder& folder) const {
  const std::string input = folder.document();
  const std::string out_dir = folder.path() + "/out";
  const std::string log_path = folder.path() + "/converter.log";
  fs::create_directory(out_dir);

  const std::string profile = folder.path() + "/profile";
  write_profile_settings(profile);

  // In a network namespace of its own, which has no interface but a loopback
  // that is down: whatever a document asks for, the converter reaches no
  // address, on this machine or beyond.
  std::vector<std::string> args = {"unshare",
                                   "--map-current-user",
                                   "--net",
                                   "--",
                                   program_path(soffice_),
                                   "--headless",
                                   "--invisible",
                                   "--norestore",
                                   "--nologo",
                                   "--nodefault",
                                   "--nolockcheck",
                                   "-env:UserInstallation=" + file_uri(profile),
                                   "--convert-to",
                                   "pdf",
                                   "--outdir",
                                   out_dir,
                                   input};
  auto env = child_environment(folder.path());
  auto argv = pointers(args);
  auto envp = pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own, so a stop reaches every process it starts; no signal
  // blocked by the server's threads stays blocked in it.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigmask(&attributes, &none);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, args[0].c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw ConversionError(Kind::Unavailable, "cannot start " + soffice_ + ": " + strerror(spawned));

  const Ended ended = wait_for(pid, timeout_seconds_ * 1000);
  if (ended.timed_out)
    throw ConversionError(Kind::TimedOut, "the converter ran over " + std::to_string(timeout_seconds_) + " s");
  if (!WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0)
    throw ConversionError(
        Kind::Failed, "the converter stopped with status " + std::to_string(ended.status) + ": " + log_tail(log_path));
  // LibreOffice ends well even when it could not load the document; then it writes nothing.
  PdfFile pdf{UniqueFd(::open((out_dir + "/input.pdf").c_str(), O_RDONLY | O_CLOEXEC)), 0};
  struct stat facts {};
  if (pdf.fd.valid() && ::fstat(pdf.fd.get(), &facts) == 0) pdf.size = facts.st_size;
  if (pdf.size <= 0)
    throw ConversionError(Kind::Unreadable, "the converter could not load the document: " + log_tail(log_path));
  return pdf;
}

}  // namespace talvane::slides
