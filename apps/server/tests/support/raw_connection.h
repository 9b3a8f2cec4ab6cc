#pragma once
#include <functional>
#include <string>

namespace talvane::test {

// A plain TCP connection to the server, for what a client library hides:
// sending a request by halves, knowing a request is sent while its answer has
// not come, hanging up.
class RawConnection {
 public:
  explicit RawConnection(const std::string& base_url);
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  ~RawConnection();

  // Sends bytes as they are; false once the server no longer takes them.
  bool send(const std::string& bytes);
  void send_json(const std::string& path, const std::string& body);
  // Whether any byte of an answer has arrived, without waiting.
  bool answer_started();
  // The status of the answer, waiting for it (up to 4 minutes).
  int read_status();
  // The answer's status line and headers, waiting for all of them.
  std::string read_head();
  // Everything until the server closes the connection (up to a minute);
  // what came so far when the wait runs out.
  std::string read_until_closed();
  // Waits (up to a minute) for the server to close the connection.
  bool closed_by_server();
  // Reads until what has come satisfies `done` (up to a minute, or until the
  // server closes); whether it did.
  bool read_until(const std::function<bool(const std::string& received)>& done);
  // Everything read so far.
  const std::string& received() const { return received_; }

 private:
  int fd_;
  std::string received_;
};

}  // namespace talvane::test
