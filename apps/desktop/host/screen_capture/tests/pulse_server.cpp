/*
 * Runs a pulseaudio daemon as a child process and points this process's client library at it. The
 * constructor makes a temporary directory, sets the environment, forks the daemon and polls its
 * socket until it answers; a step that fails leaves its message in failure_ and ends the
 * constructor there. The destructor undoes as much as was set up, going by pid_ and directory_.
 * The environment belongs to the whole process and is not restored, so a later server's settings
 * replace these.
 */
#include "screen_capture/tests/pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace talvane::screen_capture::testing {

namespace {

// Connects for real, because a socket file can exist before anyone listens on it. The connection
// is closed at once.
bool accepts_connections(const std::filesystem::path& socket_path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

PulseServer::PulseServer(PulseServerOptions options) {
  // A writable array, since mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/talvane-pulse-test.XXXXXX";
  if (!::mkdtemp(pattern)) {
    failure_ = "cannot make a private directory";
    return;
  }
  // Set only once the directory exists: an empty path tells the destructor there is nothing to
  // remove.
  directory_ = pattern;
  for (const char* sub : {"home", "runtime", "config"}) {
    std::filesystem::create_directory(directory_ / sub);
    std::filesystem::permissions(directory_ / sub, std::filesystem::perms::owner_all);
  }
  const auto socket_path = directory_ / "native";
  const auto log_path = directory_ / "server.log";

  // Without daemonizing, the forked child stays the server itself, so pid_ is the process to watch
  // and stop. -n skips the default startup script, which leaves only the modules named here, and
  // an idle time of -1 keeps the server up between clients.
  std::vector<std::string> arguments = {
      "pulseaudio",
      "--daemonize=no",
      "--exit-idle-time=-1",
      "--system=false",
      "-n",
      "--use-pid-file=no",
      "--disable-shm=yes",
      "--realtime=no",
      "--high-priority=no",
      "--log-target=stderr",
      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_path.string()};
  if (options.with_output) {
    arguments.push_back("--load=module-null-sink sink_name=test format=float32le rate=" + std::to_string(options.rate) +
                        " channels=" + std::to_string(options.channels));
  }

  // The client library also reads and writes below these.
  ::setenv("HOME", (directory_ / "home").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (directory_ / "runtime").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (directory_ / "config").c_str(), 1);
  ::setenv("PULSE_SERVER", ("unix:" + socket_path.string()).c_str(), 1);
  // Each daemon would take the name org.PulseAudio1 on the session bus, where one exists
  // (a desktop session, xvfb-run): the second to try exits. None of them needs the bus.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (directory_ / "no-session-bus").string()).c_str(), 1);

  // The fork comes after the setenv calls because the daemon inherits the environment as it is at
  // this moment.
  pid_ = ::fork();
  if (pid_ == 0) {
    const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
    }
    // The pointers borrow from arguments, which stays alive until execvp replaces the process; the
    // null ends the list. If execvp returns it has failed, and _exit leaves without running the
    // test program's exit handlers in the child.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid_ < 0) {
    failure_ = "cannot fork";
    return;
  }
  // Waiting is bounded only so a broken daemon fails the test instead of hanging it.
  for (int attempt = 0; attempt < 400; ++attempt) {
    // 400 attempts, 50 ms apart, give the daemon about 20 seconds.
    if (accepts_connections(socket_path)) return;
    int status = 0;
    // The daemon has already exited and been reaped here. Dropping the pid keeps the destructor
    // from signalling a number the system may have given to another process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Reached after an early exit or when the time ran out. In the second case pid_ is still set,
  // and the destructor stops the daemon.
  failure_ = "pulseaudio did not start:\n" + read_file(log_path);
}

PulseServer::~PulseServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure it no longer writes below the directory that is
    // removed next.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

std::string PulseServer::pactl(const std::string& arguments) const {
  std::string output;
  // The shell inherits PULSE_SERVER, which is how pactl finds this server. Error text is folded
  // into the output, so a failed command shows its reason to the test.
  if (FILE* pipe = ::popen(("pactl " + arguments + " 2>&1").c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

int PulseServer::record_stream_count() const {
  const std::string listing = pactl("list short source-outputs");
  int lines = 0;
  // The short listing prints one line per stream, so the newlines are the count.
  for (char c : listing) lines += c == '\n';
  return lines;
}

}  // namespace talvane::screen_capture::testing
