// A page's no-op call into the host (through the bridge, the router and the
// dispatcher) against a bare WebKitGTK script-message round trip, same run.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "host_process.h"

using talvane::testing::HostSandbox;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <test-host> <bare-invoke> [calls]\n", argv[0]);
    return 2;
  }
  int calls = argc > 3 ? std::atoi(argv[3]) : 2000;
  HostSandbox sandbox(argv[1]);
  auto host = sandbox.start({});
  while (sandbox.count_probes({{"probe", "page-loaded"}, {"label", "main"}}) == 0) usleep(1000);
  // The clock is read inside the page around the whole loop, so the cost of eval itself stays out
  // of the figure.
  std::string loop =
      "const t0 = performance.now(); for (let i = 0; i < " + std::to_string(calls) +
      "; i++) await __TALVANE__.invoke('system_audio_permission_granted'); return performance.now() - t0";
  sandbox.eval("main", loop);  // warm-up
  double host_ms = sandbox.eval("main", loop).get<double>();
  // The host is gone before the bare program starts, so the two never compete for the processor.
  sandbox.kill(host);

  std::string command = std::string(argv[2]) + " " + std::to_string(calls);
  double bare_ms = 0;
  if (FILE* p = popen(command.c_str(), "r")) {
    // Without a number from the bare program the time stays 0, and the ratio is then printed as
    // 0.00 instead of dividing by zero.
    if (std::fscanf(p, "%lf", &bare_ms) != 1) bare_ms = 0;
    pclose(p);
  }
  double load[3] = {};
  std::ifstream("/proc/loadavg") >> load[0] >> load[1] >> load[2];
  // Both totals are milliseconds for the whole loop: 500 ms over 2000 calls prints as 1000 * 500 /
  // 2000 = 250 µs.
  std::printf(
      "no-op invoke round trip, %d calls after as many to warm up: host %.1f µs, bare WebKit message %.1f µs, "
      "ratio %.2f (load %.2f %.2f %.2f on %u processors)\n",
      calls, 1000 * host_ms / calls, 1000 * bare_ms / calls, bare_ms > 0 ? host_ms / bare_ms : 0.0, load[0], load[1],
      load[2], std::thread::hardware_concurrency());
  return 0;
}
