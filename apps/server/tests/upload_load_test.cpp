// Many uploads at once: 20 clients each send 20 MiB in 5 MiB parts. Every
// file must come back whole, and the server must never hold the parts in
// memory: its peak resident size is measured and printed.
#include <chrono>
#include <iostream>
#include <thread>

#include "support/api.h"
#include "support/uploads.h"

using namespace talvane::test;

namespace {

constexpr int kClients = 20;
constexpr int kPartsEach = 4;  // 20 MiB
constexpr long kMemoryLimitKiB = 200 * 1024;

uint64_t fnv1a(uint64_t hash, const std::string& bytes) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}
constexpr uint64_t kFnvStart = 14695981039346656037ull;

std::string part_bytes(int client, int part) {
  return pattern_bytes(kPartSize, static_cast<unsigned>(client * 100 + part));
}

TEST(UploadLoad, TwentyParallelUploadsOfTwentyMebibytes) {
  ServerProcess server;
  Api setup(server);
  const auto owner = setup.sign_up("ann@example.com");
  // A session holds at most five supplementary files: one session per client.
  std::vector<std::string> sessions;
  for (int c = 0; c < kClients; ++c) sessions.push_back(setup.create_session(owner, "Lecture " + std::to_string(c)));
  // Signing up hashes a password (64 MiB for Argon2id): that peak is not the uploads'.
  server.reset_peak_resident();
  const long before_kib = server.resident_kib();
  const auto started = std::chrono::steady_clock::now();

  std::vector<std::string> ids(kClients);
  std::vector<uint64_t> sent(kClients, kFnvStart);
  std::vector<std::string> failures(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      try {
        Api api(server);
        Uploader up(api, owner);
        ids[c] = up.create(sessions[c]);
        std::vector<std::pair<int, std::string>> parts;
        for (int n = 1; n <= kPartsEach; ++n) {
          const std::string bytes = part_bytes(c, n);
          sent[c] = fnv1a(sent[c], bytes);
          const auto put = up.put_part(up.part_link(ids[c], n), bytes);
          if (put.status != 200) throw std::runtime_error("part " + std::to_string(n) + ": " + put.body);
          parts.emplace_back(n, Uploader::etag_of(put));
        }
        const auto done = up.complete(ids[c], parts);
        if (done.status != 200) throw std::runtime_error("completion: " + done.body);
      } catch (const std::exception& error) {
        failures[c] = error.what();
      }
    });
  }
  for (auto& client : clients) client.join();
  const auto uploaded = std::chrono::steady_clock::now();
  for (int c = 0; c < kClients; ++c) EXPECT_EQ(failures[c], "") << "client " << c;

  // Read back one after another: each must be exactly what was sent.
  Api api(server);
  Uploader up(api, owner);
  for (int c = 0; c < kClients; ++c) {
    if (!failures[c].empty()) continue;
    const auto file = up.download(ids[c]);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body.size(), kPartSize * kPartsEach) << "client " << c;
    EXPECT_EQ(fnv1a(kFnvStart, file.body), sent[c]) << "client " << c;
  }
  const long peak_kib = server.peak_resident_kib();
  const double seconds = std::chrono::duration<double>(uploaded - started).count();
  std::cout << "upload load: " << kClients << " x " << kPartsEach * 5 << " MiB in " << seconds << " s; server resident "
            << before_kib / 1024 << " MiB before, peak " << peak_kib / 1024 << " MiB" << std::endl;
  EXPECT_GT(peak_kib, 0);
  EXPECT_LT(peak_kib, kMemoryLimitKiB);
}

}  // namespace
