#include "host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace talvane::testing {
namespace fs = std::filesystem;

HostSandbox::HostSandbox(std::string executable) : executable_(std::move(executable)) {
  char tmpl[] = "/tmp/talvane-host-test.XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  for (auto dir : {"run", "data", "cache", "config", "home"}) fs::create_directories(root_ / dir);
  fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
}

HostSandbox::~HostSandbox() {
  for (int pid : children_) {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

HostSandbox::Process HostSandbox::start(const std::vector<std::string>& args,
                                        const std::map<std::string, std::string>& extra_env) {
  std::vector<std::string> argv{executable_};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn(argv, extra_env);
}

bool HostSandbox::start_pulseaudio() {
  fs::create_directories(root_ / "run" / "pulse");
  auto socket = root_ / "run" / "pulse" / "native";
  // The daemon needs no session bus, and would quarrel over its name with any other there.
  spawn({"/usr/bin/pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
         "--load=module-null-sink sink_name=probe", "--load=module-null-source source_name=microphone",
         "--load=module-native-protocol-unix socket=" + socket.string() + " auth-anonymous=1"},
        {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root_ / "no-session-bus").string()}});
  for (int i = 0; i < 400 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return fs::exists(socket);
}

HostSandbox::Process HostSandbox::spawn(std::vector<std::string> argv_text,
                                        const std::map<std::string, std::string>& extra_env) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    auto eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  env["XDG_RUNTIME_DIR"] = root_ / "run";
  env["XDG_DATA_HOME"] = root_ / "data";
  env["XDG_CACHE_HOME"] = root_ / "cache";
  env["XDG_CONFIG_HOME"] = root_ / "config";
  env["HOME"] = root_ / "home";
  env["TALVANE_TEST_PROBE"] = root_ / "probe.jsonl";
  env["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1";
  env["TALVANE_TEST_AUTOMATION"] = root_ / "automation.sock";
  env["TALVANE_TEST_RECORD_LAUNCHES"] = "1";
  for (auto& [k, v] : extra_env) env[k] = v;

  std::vector<std::string> env_text;
  for (auto& [k, v] : env) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<char*> argv;
  for (auto& s : argv_text) argv.push_back(s.data());
  argv.push_back(nullptr);

  Process p;
  p.stderr_path = root_ / ("stderr-" + std::to_string(children_.size()) + ".txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, p.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv_text[0]);
  children_.push_back(p.pid);
  return p;
}

std::optional<int> HostSandbox::wait(Process& p, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(p.pid, &status, WNOHANG) == p.pid) {
      std::erase(children_, p.pid);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

void HostSandbox::kill(Process& p) {
  ::kill(p.pid, SIGTERM);
  if (!wait(p, 5)) {
    ::kill(p.pid, SIGKILL);
    wait(p, 5);
  }
}

std::string HostSandbox::read_stderr(const Process& p) const {
  std::ifstream in(p.stderr_path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<nlohmann::json> HostSandbox::probes() const {
  std::vector<nlohmann::json> records;
  std::ifstream in(root_ / "probe.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) records.push_back(j);
  }
  return records;
}

nlohmann::json HostSandbox::eval(const std::string& window, const std::string& body, double seconds) const {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = root_ / "automation.sock";
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    if (std::chrono::steady_clock::now() > until) {
      close(fd);
      throw std::runtime_error("automation socket not reachable");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  timeval timeout{static_cast<time_t>(seconds), 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  // The page's errors come back as values, so a rejection is easy to assert on.
  std::string wrapped =
      "try { return await (async () => {" + body +
      "})(); } catch (e) { return { error: typeof e === 'string' ? e : String(e && e.message || e) }; }";
  std::string request = nlohmann::json{{"window", window}, {"body", wrapped}}.dump() + "\n";
  (void)!write(fd, request.data(), request.size());
  std::string answer;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  auto parsed = nlohmann::json::parse(answer, nullptr, false);
  if (!parsed.is_object()) throw std::runtime_error("no answer from the page");
  if (!parsed.value("ok", false)) throw std::runtime_error("script failed: " + parsed.value("error", ""));
  return parsed["value"];
}

bool probe_matches(const nlohmann::json& record, const nlohmann::json& match) {
  for (auto& [k, v] : match.items())
    if (!record.contains(k) || record.at(k) != v) return false;
  return true;
}

bool HostSandbox::wait_for_probe(const nlohmann::json& match, double seconds) const {
  return wait_for_count(match, 1, seconds);
}

bool HostSandbox::wait_for_count(const nlohmann::json& match, size_t count, double seconds) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    if (count_probes(match) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

size_t HostSandbox::count_probes(const nlohmann::json& match) const {
  size_t n = 0;
  for (auto& r : probes()) n += probe_matches(r, match);
  return n;
}

}  // namespace talvane::testing
