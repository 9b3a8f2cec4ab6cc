#pragma once
// A private PulseAudio daemon for one test process: its own directory,
// socket, home and runtime dir, so tests never meet each other's servers.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace talvane::screen_capture::testing {

struct PulseServerOptions {
  bool with_output = true;  // a null sink "test", which becomes the default output
  unsigned rate = 48000;
  unsigned channels = 2;
};

class PulseServer {
 public:
  // Starts the daemon and points this process's clients (PULSE_SERVER) at it.
  explicit PulseServer(PulseServerOptions options);
  ~PulseServer();
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // Empty when the server is up; else what went wrong, with its log.
  const std::string& failure() const { return failure_; }

  // Runs pactl against this server and gives its standard output.
  std::string pactl(const std::string& arguments) const;

  // Record streams the server holds right now.
  int record_stream_count() const;

 private:
  std::filesystem::path directory_;
  pid_t pid_ = -1;
  std::string failure_;
};

}  // namespace talvane::screen_capture::testing
