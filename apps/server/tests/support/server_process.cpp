/*
 * Starts the server binary as a child process, learns its port, and measures it from outside
 * through /proc. The constructor returns once the server has printed its ready line, so base_url()
 * can be used at once. The child's stdout is a pipe read for that line, and its stderr goes to a
 * log file in a temp folder that also holds the data. The process id ties the rest together: the
 * measurements read that process's /proc entries, and -1 marks a server already killed and reaped.
 */
#include "support/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace talvane::test {

namespace {
// Must match the server's own output to the letter, as the port is read from right behind it.
const std::string kReadyLine = "talvane-server listening on http://127.0.0.1:";
}

ServerProcess::ServerProcess(std::vector<std::string> extra_args, bool test_controls, bool fast_hashing,
                             int open_file_limit) {
  // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
  char pattern[] = "/tmp/talvane-server-test.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  work_dir_ = pattern;
  data_dir_ = work_dir_ + "/data";
  log_path_ = work_dir_ + "/server.log";

  // Port 0 lets the system pick a free one, so servers can run side by side; the ready line tells
  // which it was.
  std::vector<std::string> args = {TALVANE_SERVER_BINARY, "--port", "0", "--data-dir", data_dir_};
  if (fast_hashing) args.push_back("--fast-hashing");
  if (test_controls) args.push_back("--test-controls");
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change from here until the spawn.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or a server that dies early would never show as
  // end of file below.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("could not start " + args[0]);
  }
  if (open_file_limit > 0) {
    // Set before it listens: the server has opened only a few files by then.
    const rlimit limit{static_cast<rlim_t>(open_file_limit), static_cast<rlim_t>(open_file_limit)};
    if (prlimit(pid_, RLIMIT_NOFILE, &limit, nullptr) != 0) {
      // No destructor runs after a throw from here, so the child is killed and reaped by hand.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      close(out[0]);
      throw std::runtime_error("could not limit the server's descriptors");
    }
  }

  // Wait for the one line that names the port (a generous limit, for slow machines).
  std::string seen;
  // Ends at a newline, after 20 seconds of silence, or when the server closes its output; the
  // search for the ready line then decides whether it started.
  while (seen.find('\n') == std::string::npos) {
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) break;
    char buffer[256];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<size_t>(got));
  }
  close(out[0]);
  const auto at = seen.find(kReadyLine);
  if (at == std::string::npos) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("server did not start: " + seen + log());
  }
  // The port is what lies between the prefix and the line's end: "...127.0.0.1:45123\n" gives
  // "45123".
  const auto port = seen.substr(at + kReadyLine.size(), seen.find('\n', at) - at - kReadyLine.size());
  base_url_ = "http://127.0.0.1:" + port;
}

ServerProcess::~ServerProcess() {
  // After kill_hard() this must be skipped: kill() with -1 would signal every process the user may
  // signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(work_dir_, ignored);
}

void ServerProcess::kill_hard() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaping makes sure the process is gone before a test looks at its data folder.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

long ServerProcess::status_kib(const std::string& field) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon keeps a name from matching a longer one. For "VmRSS:   5120 kB", stol skips the
    // blanks and stops before the unit, giving 5120; a missing field gives -1.
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

long ServerProcess::resident_kib() const { return status_kib("VmRSS"); }

long ServerProcess::peak_resident_kib() const { return status_kib("VmHWM"); }

void ServerProcess::reset_peak_resident() const {
  // "5" sets the high-water mark back to the present resident size.
  std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5";
}

double ServerProcess::cpu_seconds() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command's name (which may hold blanks), from the state on.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  // Skips fields 3 to 13, so that the next two read are 14 and 15, user and system time in clock
  // ticks. At 100 ticks a second, 150 and 50 make 2.0 seconds.
  for (int i = 3; i < 14 && fields >> field; ++i) {
  }
  long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

size_t ServerProcess::open_descriptors() const {
  size_t count = 0;
  std::error_code ignored;
  // The error code keeps a vanished process from throwing; its count is then 0.
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", ignored);
       it != std::filesystem::directory_iterator(); it.increment(ignored))
    ++count;
  return count;
}

std::string ServerProcess::log() const {
  std::ifstream file(log_path_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace talvane::test
