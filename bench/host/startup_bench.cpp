// Time from exec to the loaded page and to the first frame painted after it, and
// resident memory, the host against a bare WebKitGTK program opening the same page,
// alternating runs in one go.
#include <dirent.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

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
  double loaded_ms, painted_ms;
  long rss_sum_kb, rss_largest_kb;
};

Sample measure(const std::string& exe, const std::vector<std::string>& args) {
  HostSandbox sandbox(exe);
  auto start = std::chrono::steady_clock::now();
  auto since_start = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  auto p = sandbox.start(args);
  double loaded = 0, painted = 0;
  while (!painted) {
    if (!loaded && sandbox.count_probes({{"probe", "page-loaded"}, {"label", "main"}})) loaded = since_start();
    if (loaded && sandbox.count_probes({{"probe", "first-frame"}, {"label", "main"}})) painted = since_start();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the page settle before reading memory
  auto [sum, largest] = tree_rss(p.pid);
  sandbox.kill(p);
  return {loaded, painted, sum, largest};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <host> <bare-webkit> <dist> [runs]\n", argv[0]);
    return 2;
  }
  int runs = argc > 4 ? std::atoi(argv[4]) : 7;
  std::vector<double> host_ms, bare_ms, host_paint, bare_paint, host_rss, bare_rss, host_big, bare_big;
  for (int i = 0; i < runs; ++i) {
    auto h = measure(argv[1], {});
    auto b = measure(argv[2], {argv[3]});
    host_ms.push_back(h.loaded_ms);
    bare_ms.push_back(b.loaded_ms);
    host_paint.push_back(h.painted_ms);
    bare_paint.push_back(b.painted_ms);
    host_rss.push_back(h.rss_sum_kb / 1024.0);
    bare_rss.push_back(b.rss_sum_kb / 1024.0);
    host_big.push_back(h.rss_largest_kb / 1024.0);
    bare_big.push_back(b.rss_largest_kb / 1024.0);
  }
  std::printf("host start-up   exec→page loaded: host %.0f ms, bare WebKitGTK %.0f ms, ratio %.2f\n", median(host_ms),
              median(bare_ms), median(host_ms) / median(bare_ms));
  std::printf("host start-up   exec→first frame: host %.0f ms, bare WebKitGTK %.0f ms, ratio %.2f (target 1.10)\n",
              median(host_paint), median(bare_paint), median(host_paint) / median(bare_paint));
  std::printf("resident memory all processes:   host %.0f MiB, bare %.0f MiB, ratio %.2f\n", median(host_rss),
              median(bare_rss), median(host_rss) / median(bare_rss));
  std::printf("resident memory largest process: host %.0f MiB, bare %.0f MiB, ratio %.2f\n", median(host_big),
              median(bare_big), median(host_big) / median(bare_big));
  return 0;
}
