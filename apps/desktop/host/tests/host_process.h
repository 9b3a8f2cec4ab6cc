#pragma once
// Starts the real host executable in a private set of folders and reads what
// its test probe records.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace talvane::testing {

class HostSandbox {
 public:
  explicit HostSandbox(std::string executable);
  ~HostSandbox();

  struct Process {
    int pid = -1;
    std::filesystem::path stderr_path;
  };

  // Starts the host with these arguments (program path added) and extra environment.
  Process start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});
  Process spawn(std::vector<std::string> argv, const std::map<std::string, std::string>& env);
  // Waits for the process to end; nothing if it is still running after `seconds`.
  std::optional<int> wait(Process& p, double seconds);
  void kill(Process& p);
  std::string read_stderr(const Process& p) const;

  std::vector<nlohmann::json> probes() const;
  // Waits until a probe record has every field of `match`; false on time-out.
  bool wait_for_probe(const nlohmann::json& match, double seconds) const;
  size_t count_probes(const nlohmann::json& match) const;
  // Waits until at least `count` probe records have every field of `match`; false on time-out.
  bool wait_for_count(const nlohmann::json& match, size_t count, double seconds) const;

  const std::filesystem::path& root() const { return root_; }
  // Runs `body` as an async function in a window's page (test builds' automation
  // socket); the value it returns, or {"error": text} when it throws.
  nlohmann::json eval(const std::string& window, const std::string& body,
                      double seconds = 60) const;  // a loaded machine can take long to answer

  // A PulseAudio server with a null sink on the socket the web process may reach.
  bool start_pulseaudio();

 private:
  std::string executable_;
  std::filesystem::path root_;
  std::vector<int> children_;
};

bool probe_matches(const nlohmann::json& record, const nlohmann::json& match);

}  // namespace talvane::testing
