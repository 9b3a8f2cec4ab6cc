// Time from exec to the loaded page and to the app being ready (its first screen painted),
// and resident memory, the host against a bare WebKitGTK program opening the same page,
// alternating runs in one go; with the load of the machine they ran on.
#include <dirent.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "app_ready.h"
#include "host_process.h"

using talvane::testing::HostSandbox;

namespace {

// Resident memory of a process and all its descendants, in KiB: (sum, largest).
std::pair<long, long> tree_rss(int root) {
  std::vector<std::pair<int, int>> parent_of;  // (pid, ppid)
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      int pid = std::atoi(e->d_name);
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state;
      int ppid;
      rest >> state >> ppid;
      parent_of.emplace_back(pid, ppid);
    }
    closedir(d);
  }
  std::vector<int> tree{root};
  for (size_t i = 0; i < tree.size(); ++i)
    for (auto [pid, ppid] : parent_of)
      if (ppid == tree[i]) tree.push_back(pid);
  long sum = 0, largest = 0;
  for (int pid : tree) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
      if (key == "VmRSS:") {
        status >> kb;
        break;
      }
    }
    sum += kb;
    largest = std::max(largest, kb);
  }
  return {sum, largest};
}

struct Sample {
  double loaded_ms, ready_ms;
  long rss_sum_kb, rss_largest_kb;
};

double epoch_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One start in a fresh sandbox (no cache, no stored data): exec to the page loaded, exec to
// the app ready (app_ready.h), and the memory once it has settled.
Sample measure(const std::string& exe, const std::vector<std::string>& args, bool is_host) {
  HostSandbox sandbox(exe);
  const double started = epoch_ms();
  auto p = sandbox.start(args);
  double loaded = 0;
  while (!loaded) {
    if (sandbox.count_probes({{"probe", "page-loaded"}, {"label", "main"}})) loaded = epoch_ms() - started;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  double ready_at = 0;
  if (is_host) {
    ready_at = sandbox.eval("main", app_ready_script).get<double>();
  } else {
    sandbox.wait_for_probe({{"probe", "app-ready"}}, 120);
    for (const auto& record : sandbox.probes())
      if (record.value("probe", "") == "app-ready") ready_at = record.value("at", 0.0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the page settle before reading memory
  auto [sum, largest] = tree_rss(p.pid);
  sandbox.kill(p);
  return {loaded, ready_at - started, sum, largest};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  in >> one >> five >> fifteen;
  char text[96];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f on %u processors", one, five, fifteen,
                std::thread::hardware_concurrency());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <host> <bare-webkit> <dist> [runs]\n", argv[0]);
    return 2;
  }
  int runs = argc > 4 ? std::atoi(argv[4]) : 7;
  const std::string load_before = load_average();
  // One start of each first, not counted: the system's caches and services warm up for both.
  measure(argv[1], {}, true);
  measure(argv[2], {argv[3]}, false);
  std::vector<double> host_loaded, bare_loaded, host_ready, bare_ready, ready_ratio, host_rss, bare_rss, host_big,
      bare_big;
  for (int i = 0; i < runs; ++i) {
    // Each goes first every other time, so neither gains from what the other left warm.
    Sample h, b;
    if (i % 2 == 0) {
      h = measure(argv[1], {}, true);
      b = measure(argv[2], {argv[3]}, false);
    } else {
      b = measure(argv[2], {argv[3]}, false);
      h = measure(argv[1], {}, true);
    }
    host_loaded.push_back(h.loaded_ms);
    bare_loaded.push_back(b.loaded_ms);
    host_ready.push_back(h.ready_ms);
    bare_ready.push_back(b.ready_ms);
    ready_ratio.push_back(h.ready_ms / b.ready_ms);
    host_rss.push_back(h.rss_sum_kb / 1024.0);
    bare_rss.push_back(b.rss_sum_kb / 1024.0);
    host_big.push_back(h.rss_largest_kb / 1024.0);
    bare_big.push_back(b.rss_largest_kb / 1024.0);
  }
  std::printf("host start-up, %d runs of each, load %s at the start, %s at the end\n", runs, load_before.c_str(),
              load_average().c_str());
  std::printf("  exec→page loaded: host %.0f ms, bare WebKitGTK %.0f ms, ratio %.2f\n", median(host_loaded),
              median(bare_loaded), median(host_loaded) / median(bare_loaded));
  std::printf(
      "  exec→app ready:   host %.0f ms, bare WebKitGTK %.0f ms, ratio %.2f (median of pairs %.2f, %.2f to %.2f; "
      "target 1.05)\n",
      median(host_ready), median(bare_ready), median(host_ready) / median(bare_ready), median(ready_ratio),
      *std::min_element(ready_ratio.begin(), ready_ratio.end()),
      *std::max_element(ready_ratio.begin(), ready_ratio.end()));
  std::printf("  resident memory all processes:   host %.0f MiB, bare %.0f MiB, ratio %.2f\n", median(host_rss),
              median(bare_rss), median(host_rss) / median(bare_rss));
  std::printf("  resident memory largest process: host %.0f MiB, bare %.0f MiB, ratio %.2f\n", median(host_big),
              median(bare_big), median(host_big) / median(bare_big));
  return 0;
}
