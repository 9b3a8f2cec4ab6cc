#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace talvane::test {

// The real talvane-server on a free port with a fresh data folder, test
// controls and fast hashing on (unless asked otherwise), and at most
// `open_file_limit` descriptors when that is set; stopped and cleaned up
// when this goes.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extra_args = {}, bool test_controls = true, bool fast_hashing = true,
                         int open_file_limit = 0);
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();

  const std::string& base_url() const { return base_url_; }
  const std::string& data_dir() const { return data_dir_; }
  pid_t pid() const { return pid_; }
  // kill -9, as a crash or a power cut would stop it; the data folder stays.
  void kill_hard();
  // The server's resident memory, in KiB: now, and the most it has had.
  long resident_kib() const;
  long peak_resident_kib() const;
  // From now on, the peak counts what comes next only.
  void reset_peak_resident() const;
  // The processor time the server has used so far, in seconds.
  double cpu_seconds() const;
  // How many descriptors the server holds open.
  size_t open_descriptors() const;
  // Everything the server wrote to its log (stderr) so far.
  std::string log() const;

 private:
  long status_kib(const std::string& field) const;  // a line of /proc/PID/status
  pid_t pid_ = -1;
  std::string work_dir_;
  std::string data_dir_;
  std::string log_path_;
  std::string base_url_;
};

}  // namespace talvane::test
