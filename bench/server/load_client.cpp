// The server's benchmarks, against a talvane-server started by
// bench/server/run. Each prints the machine's load average before and after.
//   ratio BASE_URL [SECONDS] [CONNECTIONS]
//     requests per second of the sessions list at 1,000 sessions, each with
//     a recording upload, against a static answer of the same size, the two
//     measured in alternating passes (needs --test-controls);
//   read-aloud BASE_URL
//     the time of a sessions-list request alone and while 8 read-aloud
//     requests are being spoken;
//   load BASE_URL SECONDS CLIENTS SERVER_PID ACKNOWLEDGED_FILE
//     CLIENTS clients at once for SECONDS: each signs in, then lists and
//     creates sessions; prints the served (2xx) requests per second, p50/p99
//     per call over every answer (refusals included) and over the served ones,
//     errors and refusals; then kills the server (SIGKILL) with requests in
//     flight and writes every acknowledged session to ACKNOWLEDGED_FILE;
//   verify BASE_URL ACKNOWLEDGED_FILE
//     after a restart, counts the acknowledged sessions that are gone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Reply {
  int status = 0;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
};

// One keep-alive HTTP/1.1 connection to 127.0.0.1.
class Connection {
 public:
  explicit Connection(int port) : port_(port) { open(); }
  // The destructor closes the descriptor, so a copy would lead to the same descriptor being closed
  // twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(fd_); }

  // Writes one request and blocks until its whole answer is read, so a connection never has two
  // requests under way. The buffer and descriptor have no lock: each thread needs a connection of
  // its own.
  Reply send(const std::string& method, const std::string& path, const std::string& token = {},
             const std::string& body = {}, const std::string& type = "application/json") {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    // POST and PUT state their length even when the body is empty, so the server knows that
    // nothing follows the headers.
    if (!body.empty() || method == "POST" || method == "PUT")
      request += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    // The kernel may take only part of the request, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would by default
    // end the whole benchmark, notably when run_load kills the server.
    for (size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("send failed");
      sent += static_cast<size_t>(n);
    }
    Reply reply = read_reply();
    // When the server announces that it will close, the connection is replaced now, so the next
    // request starts on a live one. The reconnection happens inside send and so counts in the time
    // the caller measures.
    if (reply.headers["connection"] == "close") reopen();
    return reply;
  }

 private:
  void open() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    // The connection goes to the loopback address whatever host the base URL names; only its port
    // is used.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("connect failed");
    int one = 1;
    // Sends small requests at once. Otherwise the kernel could hold one back while earlier data is
    // unacknowledged, and that delay would show up in the latencies.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  void reopen() {
    close(fd_);
    // Bytes left from the old connection would otherwise be read as the start of the next answer.
    buffer_.clear();
    open();
  }
  // Reads until the blank line that ends the headers, parses them, then reads until the body is
  // complete. Everything is kept in buffer_, because one recv may end in the middle of a header or
  // bring part of the body along.
  Reply read_reply() {
    size_t header_end;
    while ((header_end = buffer_.find("\r\n\r\n")) == std::string::npos) fill();
    Reply reply;
    // "HTTP/1.1 " is nine characters long, so the three digits of the status start at offset 9.
    reply.status = std::stoi(buffer_.substr(9, 3));
    size_t line = buffer_.find("\r\n") + 2;
    while (line < header_end) {
      const size_t end = buffer_.find("\r\n", line);
      const std::string text = buffer_.substr(line, end - line);
      const size_t colon = text.find(':');
      if (colon != std::string::npos) {
        std::string name = text.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        reply.headers[name] = text.substr(text.find_first_not_of(' ', colon + 1));
      }
      line = end + 2;
    }
    // The length header alone decides where the body ends; an answer without it is taken to have
    // an empty body.
    const size_t length = reply.headers.count("content-length") ? std::stoul(reply.headers["content-length"]) : 0;
    while (buffer_.size() < header_end + 4 + length) fill();
    reply.body = buffer_.substr(header_end + 4, length);
    // Removes just this answer: with header_end at 120 and a body of 50 bytes, 120 + 4 + 50 = 174
    // bytes go. Anything after them stays for the next read.
    buffer_.erase(0, header_end + 4 + length);
    return reply;
  }
  void fill() {
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    // Zero means the server closed the connection and a negative value is an error. Both must
    // throw, or the loops in read_reply would spin without ever getting more data.
    if (n <= 0) throw std::runtime_error("connection closed");
    buffer_.append(chunk, static_cast<size_t>(n));
  }

  int port_;
  int fd_ = -1;
  std::string buffer_;
};

// Takes the digits after the last colon, so a base URL ending in ":8080" gives 8080. The URL has
// to name its port, as there is no default.
int port_of(const std::string& base) { return std::stoi(base.substr(base.rfind(':') + 1)); }

// The load the machine ran under, as the kernel counts it.
std::string load_average() {
  // If the file can't be read, the three figures stay 0 and the benchmark goes on.
  std::ifstream file("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  file >> one >> five >> fifteen;
  char text[96];
  std::snprintf(text, sizeof text, "load average %.2f %.2f %.2f on %u cores", one, five, fifteen,
                std::thread::hardware_concurrency());
  return text;
}

nlohmann::json account_body(const std::string& email) {
  // run_load signs in to these accounts with the same password, so the two must be changed
  // together.
  return {{"firstName", "Bench"}, {"lastName", "User"},           {"name", "Bench User"},
          {"email", email},       {"password", "Bench-Passw0rd"}, {"location", "GB"}};
}

// Signs up, waiting out "busy" answers.
std::string sign_up(Connection& connection, const std::string& email) {
  for (;;) {
    // Tries again every 200 ms for as long as the server answers 503 or 429, with no limit on the
    // attempts. A status other than these and 201 ends the benchmark.
    const auto reply = connection.send("POST", "/users", {}, account_body(email).dump());
    if (reply.status == 201) return nlohmann::json::parse(reply.body)["data"]["auth"]["accessToken"];
    if (reply.status != 503 && reply.status != 429) throw std::runtime_error("sign-up failed: " + reply.body);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// ---- ratio -----------------------------------------------------------------

double rate(int port, const std::string& path, const std::string& token, int connections, double seconds) {
  // The workers share these two, hence atomics. Each worker has its own connection and sends its
  // next request only once the last is answered, so the number of connections is also the most
  // requests in flight.
  std::atomic<long> done{0};
  std::atomic<bool> failed{false};
  const auto started = Clock::now();
  const auto until = started + std::chrono::duration<double>(seconds);
  std::vector<std::thread> workers;
  for (int i = 0; i < connections; ++i) {
    workers.emplace_back([&] {
      try {
        Connection connection(port);
        // The deadline is checked only between requests, so a worker always finishes the one it
        // has begun and a pass runs slightly past its time.
        while (Clock::now() < until) {
          if (connection.send("GET", path, token).status != 200) failed = true;
          ++done;
        }
      } catch (const std::exception&) {
        // An exception that left the thread's function would end the program, so it is noted here
        // and thrown again by the caller's thread after the join. One failed request voids the
        // whole pass.
        failed = true;
      }
    });
  }
  for (auto& worker : workers) worker.join();
  if (failed) throw std::runtime_error("a request to " + path + " failed");
  // Divides by the time really taken, not the time asked for: 12,000 requests in 3.2 s are 3,750
  // per second, although the pass was meant to last 3 s.
  return static_cast<double>(done) / std::chrono::duration<double>(Clock::now() - started).count();
}

// Each session with one recording upload, as the sessions of someone who
// records have.
void make_sessions(Connection& setup, const std::string& token, int count) {
  // Two requests per session, one after the other, since the upload needs the id from the
  // session's answer. Unlike sign_up, nothing is retried here: an answer other than 201 stops the
  // run.
  for (int i = 0; i < count; ++i) {
    const nlohmann::json session = {{"title", "Lecture " + std::to_string(i + 1) + " of the autumn term"}};
    const auto made = setup.send("POST", "/self/sessions", token, session.dump());
    if (made.status != 201) throw std::runtime_error("session creation failed: " + made.body);
    const nlohmann::json upload = {{"sessionId", nlohmann::json::parse(made.body)["data"]["id"]},
                                   {"type", "qv-desktop-recording"},
                                   {"duration", 3000000 + i},
                                   {"mimeType", "audio/webm"},
                                   {"fileExtension", "webm"},
                                   {"multipart", true}};
    const auto created = setup.send("POST", "/self/uploads", token, upload.dump());
    if (created.status != 201) throw std::runtime_error("upload creation failed: " + created.body);
  }
}

int run_ratio(const std::string& base, double seconds, int connections) {
  const int port = port_of(base);
  Connection setup(port);
  const std::string token = sign_up(setup, "bench@example.com");
  make_sessions(setup, token, 1000);
  const std::string list_path = "/self/sessions/list?perPage=1000&currentPage=1";
  const auto list = setup.send("GET", list_path, token);
  if (list.status != 200) throw std::runtime_error("list failed: " + list.body);
  // Hands the server the list's own body as its static answer, so both kinds of pass transfer the
  // same bytes and the ratio shows what producing the list costs. It must therefore come after the
  // sessions are made and the list is fetched.
  if (setup.send("PUT", "/__test/static", {}, list.body).status != 200)
    throw std::runtime_error("the server needs --test-controls");

  // Passes alternate, so a change in the machine's speed falls on both alike.
  constexpr int kRounds = 4;
  std::printf(
      "sessions list: 1000 sessions with an upload each, %zu bytes per answer; %d connections, "
      "%d alternating passes of %.1f s each; %s\n",
      list.body.size(), connections, 2 * kRounds, seconds, load_average().c_str());
  double baseline = 0, sessions = 0;
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    const double fixed = rate(port, "/__test/static", {}, connections, seconds);
    const double listed = rate(port, list_path, token, connections, seconds);
    // Adding a quarter of each round's rate leaves the mean after four rounds. The final ratio
    // divides these means, while ratios keeps each round's own value for the printed range: 6,000
    // listed against 8,000 static is 0.75.
    baseline += fixed / kRounds;
    sessions += listed / kRounds;
    ratios.push_back(listed / fixed);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("static answer of the same size: %8.1f requests/s\n", baseline);
  std::printf("sessions list:                  %8.1f requests/s\n", sessions);
  std::printf("ratio sessions/static: %.3f (passes %.3f to %.3f); %s\n", sessions / baseline, ratios.front(),
              ratios.back(), load_average().c_str());
  return 0;
}

// ---- read-aloud --------------------------------------------------------------

double median(std::vector<double> values) {
  // The vector is a copy, so the caller's order is kept. With an even count the upper of the two
  // middle values is taken: for 50 times, index 25, the 26th smallest.
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

int run_read_aloud(const std::string& base) {
  const int port = port_of(base);
  Connection setup(port);
  const std::string token = sign_up(setup, "reader@example.com");
  make_sessions(setup, token, 20);
  const std::string list_path = "/self/sessions/list?perPage=20&currentPage=1";
  // Times requests one after another on the setup connection, so the samples never overlap each
  // other. A failed request throws, so its time can't pass for a fast answer.
  auto list_times = [&](int count) {
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
      const auto begun = Clock::now();
      if (setup.send("GET", list_path, token).status != 200) throw std::runtime_error("the list failed");
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
    }
    return ms;
  };
  std::printf("read-aloud: %s\n", load_average().c_str());
  list_times(20);  // warm-up
  const double alone = median(list_times(50));

  // Eight requests of the longest text there is, spoken meanwhile.
  std::string text;
  while (text.size() < 4900) text += "The committee met on Tuesday to discuss the new library budget. ";
  // The sentence is 64 characters with its space, so the loop stops at 77 copies, 4,928
  // characters, and the cut brings the text to exactly 4,900.
  const nlohmann::json body = {{"text", text.substr(0, 4900)}, {"voiceId", "flite-kal"}};
  // Counts every answer, refused ones too, because the loop below waits for it to reach 8;
  // counting only successes could leave it waiting forever.
  std::atomic<int> spoken{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 8; ++i) {
    readers.emplace_back([&] {
      Connection connection(port);
      const int status = connection.send("POST", "/self/voices/tts", token, body.dump()).status;
      if (status != 200) ++refused;
      ++spoken;
    });
  }
  std::vector<double> during;
  while (spoken < 8) {
    const auto ms = list_times(1);
    // A sample counts only if some read-aloud request is still unanswered when the list comes
    // back; otherwise part of it may have run on an idle server. If all eight are answered before
    // the first list returns, there are no samples and the figures print as 0.
    if (spoken < 8) during.push_back(ms[0]);
  }
  for (auto& reader : readers) reader.join();
  const double slowest = during.empty() ? 0.0 : *std::max_element(during.begin(), during.end());
  std::printf("sessions list alone:              %8.2f ms (median of 50)\n", alone);
  std::printf("while 8 read-aloud requests run:  %8.2f ms median, %.2f ms the slowest (%zu requests)\n", median(during),
              slowest, during.size());
  std::printf("ratio slowest during/median alone: %.2f; read-aloud answers other than 200: %d; %s\n", slowest / alone,
              refused.load(), load_average().c_str());
  return 0;
}

// ---- load ------------------------------------------------------------------

enum Call { SignIn, List, Create, kCalls };
// Indexed by Call, so the names must keep the order of the enum. kCalls comes last there and is
// the number of kinds, which also sizes the arrays in Tally.
const char* kCallNames[] = {"sign-in", "list", "create"};

// Each client thread fills its own tally, which needs no lock; run_load adds them up after the
// threads have been joined. A refusal counts as busy and not as an error, and its time goes into
// all_ms only.
struct Tally {
  std::vector<double> ms[kCalls];      // of the calls served (2xx)
  std::vector<double> all_ms[kCalls];  // of every answer, refusals and errors included
  long errors[kCalls] = {};
  long busy[kCalls] = {};  // 503 and 429: refused, to be tried again
  std::vector<std::string> acknowledged;
};

// Sorts the caller's vector in place. The index is p times the count, rounded down: the 99th
// percentile of 50 values is index 49, the largest. The min keeps a p of 1 inside the vector.
double percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

int run_load(const std::string& base, double seconds, int clients, pid_t server, const std::string& file) {
  const int port = port_of(base);
  // A few accounts, each shared by many clients, as one person's windows are.
  const int accounts = std::max(1, clients / 10);
  {
    // The block closes the setup connection before the load begins, so it doesn't take up a place
    // at the server.
    Connection setup(port);
    for (int i = 0; i < accounts; ++i) sign_up(setup, "load" + std::to_string(i) + "@example.com");
  }
  const std::string load_before = load_average();
  std::atomic<bool> killed{false};
  // Sized before the threads start and not resized after, because each worker holds a reference to
  // its element.
  std::vector<Tally> tallies(static_cast<size_t>(clients));
  std::vector<std::string> tokens(static_cast<size_t>(clients));
  const auto started = Clock::now();
  const auto until = started + std::chrono::duration<double>(seconds);
  std::vector<std::thread> workers;
  for (int c = 0; c < clients; ++c) {
    // The client number is captured by value, since the loop changes c while the threads already
    // run.
    workers.emplace_back([&, c] {
      Tally& tally = tallies[static_cast<size_t>(c)];
      // Seeded from the client number alone, so clients draw different sequences and a given
      // client draws the same one in each run. Unsigned arithmetic wraps around, which the
      // generator relies on.
      unsigned state = static_cast<unsigned>(c) * 2654435761u + 7;
      long made = 0;
      try {
        Connection connection(port);
        std::string token;
        // With 25 clients there are 25 / 10 = 2 accounts, and client 7 uses number 7 % 2 = 1.
        // Fewer than ten clients share a single account.
        const std::string email = "load" + std::to_string(c % accounts) + "@example.com";
        const nlohmann::json credentials = {{"email", email}, {"password", "Bench-Passw0rd"}};
        while (Clock::now() < until && !killed) {
          state = state * 1103515245u + 12345u;
          // Signed in once, and now and then again; then mostly lists.
          const unsigned roll = (state >> 16) % 1000;
          // Without a token the call is always a sign-in. After that, rolls 0 and 1 sign in again
          // (0.2 %), 2 to 699 list (69.8 %) and 700 to 999 create (30 %). The roll uses the upper
          // bits because the low bits of such a generator repeat after few steps.
          const Call call = token.empty() || roll < 2 ? SignIn : roll < 700 ? List : Create;
          const auto begun = Clock::now();
          Reply reply;
          std::string session_id;
          if (call == SignIn) {
            reply = connection.send("POST", "/auth/login", {}, credentials.dump());
          } else if (call == List) {
            reply = connection.send("GET", "/self/sessions/list?perPage=20&currentPage=1", token);
          } else {
            // Client 7 sends load-7-0, then load-7-1. The counter moves on even if the request is
            // refused, so no id is used twice in a run and run_verify can look for each one by
            // name.
            session_id = "load-" + std::to_string(c) + "-" + std::to_string(made++);
            const nlohmann::json body = {{"title", "Load session"}, {"localSessionId", session_id}};
            reply = connection.send("POST", "/self/sessions", token, body.dump());
          }
          // An answer that arrives once the kill has been announced is left out of both the
          // figures and the acknowledged list.
          if (killed) break;
          const double took = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
          tally.all_ms[call].push_back(took);
          if (reply.status / 100 == 2) tally.ms[call].push_back(took);
          if (reply.status == 503 || reply.status == 429) {
            ++tally.busy[call];
            // Waits as long as the server asks, but between 1 and 5 seconds: 30 becomes 5, and 0
            // or no header becomes 1. The time of the call was taken before this, so the wait
            // doesn't count as latency.
            const long wait = reply.headers.count("retry-after") ? std::stol(reply.headers["retry-after"]) : 1;
            std::this_thread::sleep_for(std::chrono::seconds(std::clamp(wait, 1L, 5L)));
          } else if (reply.status / 100 != 2) {
            ++tally.errors[call];
          } else if (call == SignIn) {
            token = nlohmann::json::parse(reply.body)["data"]["accessToken"];
            tokens[static_cast<size_t>(c)] = token;
          } else if (call == Create) {
            // Recorded only after a 2xx answer has been read in full, since run_verify treats each
            // entry as a promise the server has to keep. The token goes along because the sessions
            // are listed with it later.
            tally.acknowledged.push_back(token + " " + session_id);
          }
        }
      } catch (const std::exception&) {
        // An exception ends this client's work and is booked under the list calls, whichever call
        // was running. After the kill, broken connections are expected and not counted.
        if (!killed) ++tally.errors[List];  // a dropped connection
      }
    });
  }
  std::this_thread::sleep_until(until);
  // Killed while requests are still in flight: what was answered must stay.
  killed = true;
  kill(server, SIGKILL);
  // The tallies may be read only after every worker has ended.
  for (auto& worker : workers) worker.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

  Tally all;
  for (auto& tally : tallies) {
    for (int call = 0; call < kCalls; ++call) {
      all.ms[call].insert(all.ms[call].end(), tally.ms[call].begin(), tally.ms[call].end());
      all.all_ms[call].insert(all.all_ms[call].end(), tally.all_ms[call].begin(), tally.all_ms[call].end());
      all.errors[call] += tally.errors[call];
      all.busy[call] += tally.busy[call];
    }
    all.acknowledged.insert(all.acknowledged.end(), tally.acknowledged.begin(), tally.acknowledged.end());
  }
  // Refusals are answers, not served requests: they count in the latencies only.
  size_t served = 0, refused = 0;
  for (int call = 0; call < kCalls; ++call) {
    served += all.ms[call].size();
    refused += static_cast<size_t>(all.busy[call]);
  }
  std::printf("load: %d clients for %.1f s, %d accounts; %s\n", clients, seconds, accounts, load_before.c_str());
  std::printf("served requests/s: %.1f (%zu served, %zu refused)\n", static_cast<double>(served) / elapsed, served,
              refused);
  for (int call = 0; call < kCalls; ++call) {
    const size_t count = all.ms[call].size();
    std::printf(
        "  %-8s %7zu served  p50 %8.1f ms  p99 %8.1f ms (every answer)  p99 %8.1f ms (served)  errors %ld  "
        "refused (503/429) %ld\n",
        kCallNames[call], count, percentile(all.all_ms[call], 0.50), percentile(all.all_ms[call], 0.99),
        percentile(all.ms[call], 0.99), all.errors[call], all.busy[call]);
  }
  std::printf("after: %s\n", load_average().c_str());
  // Replaces the file's earlier contents with one "token id" pair per line, the form run_verify
  // reads back.
  std::ofstream out(file);
  for (const auto& line : all.acknowledged) out << line << "\n";
  std::printf("acknowledged sessions: %zu (server killed with SIGKILL)\n", all.acknowledged.size());
  return 0;
}

int run_verify(const std::string& base, const std::string& file) {
  // Grouping by token means one listing per token, however many sessions were created with it.
  std::map<std::string, std::set<std::string>> expected;  // by token
  std::ifstream in(file);
  std::string token, id;
  size_t total = 0;
  while (in >> token >> id) {
    expected[token].insert(id);
    ++total;
  }
  Connection connection(port_of(base));
  size_t lost = 0;
  for (const auto& [bearer, ids] : expected) {
    // These tokens were issued before the kill, so the restarted server has to accept them still.
    // If it refuses one, the check stops with an error and reports no count.
    const auto reply = connection.send("GET", "/self/sessions", bearer);
    if (reply.status != 200) throw std::runtime_error("listing after the restart failed: " + reply.body);
    const auto listed = nlohmann::json::parse(reply.body);
    std::set<std::string> present;
    for (const auto& session : listed["data"]) present.insert(session["id"].get<std::string>());
    // Adds 1 for each acknowledged id the listing lacks; sessions listed but not acknowledged are
    // ignored, since the server may have stored one whose answer never got out.
    for (const auto& wanted : ids) lost += present.count(wanted) == 0;
  }
  std::printf("rows lost after kill -9 and restart: %zu of %zu\n", lost, total);
  // The exit status lets a calling script tell the outcome: 0 when nothing was lost, 1 when a
  // session is gone or the check failed.
  return lost == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // Only ratio has optional arguments, 3 seconds and 4 connections by default. The other
    // commands need their exact number, and anything else falls through to the usage text and
    // status 2.
    if (args.size() >= 2 && args[0] == "ratio")
      return run_ratio(args[1], args.size() > 2 ? std::stod(args[2]) : 3.0, args.size() > 3 ? std::stoi(args[3]) : 4);
    if (args.size() == 2 && args[0] == "read-aloud") return run_read_aloud(args[1]);
    if (args.size() == 6 && args[0] == "load")
      return run_load(args[1], std::stod(args[2]), std::stoi(args[3]), static_cast<pid_t>(std::stol(args[4])), args[5]);
    if (args.size() == 3 && args[0] == "verify") return run_verify(args[1], args[2]);
  } catch (const std::exception& error) {
    // Numbers that can't be parsed throw too, so a malformed SECONDS ends here with status 1 and
    // not with the usage text.
    std::cerr << "talvane-server-bench: " << error.what() << "\n";
    return 1;
  }
  std::cerr << "usage: talvane-server-bench ratio BASE_URL [SECONDS] [CONNECTIONS]\n"
               "       talvane-server-bench read-aloud BASE_URL\n"
               "       talvane-server-bench load BASE_URL SECONDS CLIENTS SERVER_PID "
               "ACKNOWLEDGED_FILE\n"
               "       talvane-server-bench verify BASE_URL ACKNOWLEDGED_FILE\n";
  return 2;
}
