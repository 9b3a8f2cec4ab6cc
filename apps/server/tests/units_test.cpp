// Small pure helpers of the server.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "auth/outbox.h"
#include "auth/passwords.h"
#include "config/options.h"
#include "db/migrations.h"
#include "http/byte_range.h"
#include "http/connections.h"
#include "http/json_text.h"
#include "http/request.h"
#include "http/request_checks.h"
#include "http/worker_pool.h"
#include "sessions/session_store.h"
#include "util/crypto.h"
#include "util/text.h"

using namespace talvane;

// A UUID needs its four hyphens and nothing around it, in either letter case. A client id is
// looser, 1 to 128 letters, digits, hyphens or underscores, which keeps out slashes and dots that
// would mean something in a path.
TEST(Text, UuidsAndClientIds) {
  const std::pair<const char*, bool> uuids[] = {
      {"6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e", true},   {"6F1C0A52-8A8E-4D47-9D5E-3F1F2B4C5D6E", true},
      {"6f1c0a528a8e4d479d5e3f1f2b4c5d6e", false},      {"{6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e}", false},
      {"6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e ", false}, {"", false}};
  for (const auto& [text, expected] : uuids) EXPECT_EQ(is_uuid(text), expected) << text;
  const std::pair<std::string, bool> ids[] = {{"1234", true},
                                              {"abc_DEF-9", true},
                                              {"", false},
                                              {"a/b", false},
                                              {"a b", false},
                                              {"..", false},
                                              {std::string(128, 'a'), true},
                                              {std::string(129, 'a'), false}};
  for (const auto& [text, expected] : ids) EXPECT_EQ(is_client_id(text), expected) << text;
}

// "%31" would become "1" if decoded, so its staying as it is shows that splitting leaves escapes
// alone. Empty pieces from doubled, leading or trailing slashes are dropped, and "/" has no parts
// at all.
TEST(Text, PathsSplitWithoutDecodingAgain) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(http::split_path("/self/sessions/%31/"), (Parts{"self", "sessions", "%31"}));
  EXPECT_EQ(http::split_path("//a///b"), (Parts{"a", "b"}));
  EXPECT_EQ(http::split_path("/"), Parts{});
}

// Each refused password misses something: "Abcdefg1" has no special character, "ABCDEF1!" no small
// letter, and "Ab1!" has all kinds but is too short. "Abcdef1!" passes with exactly eight
// characters.
TEST(Passwords, TheSignUpRules) {
  const std::pair<const char*, bool> cases[] = {
      {"Corr3ct-Horse", true}, {"abcdefgh", false}, {"Abcdefg1", false}, {"Abcdef1!", true},
      {"ABCDEF1!", false},     {"Ab1!", false},     {"Abcdefgé1", true},  // an accented letter counts as special
  };
  for (const auto& [password, expected] : cases) EXPECT_EQ(auth::meets_password_rules(password), expected) << password;
}

TEST(Passwords, HashesVerifyOnlyTheirPassword) {
  // One pass over 64 KiB keeps the test quick. The memory is given in bytes but written into the
  // hash in KiB, hence m=64 below.
  auth::PasswordHasher hasher({1, 64 * 1024});
  const auto hash = hasher.hash("Corr3ct-Horse");
  EXPECT_EQ(hash.rfind("$argon2id$v=19$m=64,t=1,p=1$", 0), 0u) << hash;
  EXPECT_TRUE(hasher.verify(hash, "Corr3ct-Horse"));
  EXPECT_FALSE(hasher.verify(hash, "corr3ct-horse"));
  // Having no stored hash is an ordinary mismatch, so a caller needs no separate branch for it.
  EXPECT_FALSE(hasher.verify(std::nullopt, "anything"));
  // A hash of another cost still verifies, and is due to be made again.
  auth::PasswordHasher dearer({2, 128 * 1024});
  // The hash carries its own cost, so a hasher with other settings can check it. needs_rehash
  // compares that cost with the hasher's own, which is why only the dearer one asks for a new
  // hash.
  EXPECT_TRUE(dearer.verify(hash, "Corr3ct-Horse"));
  EXPECT_TRUE(dearer.needs_rehash(hash));
  EXPECT_FALSE(hasher.needs_rehash(hash));
}

TEST(Passwords, CostAndThreadsFollowTheOptions) {
  // hardware_concurrency may return 0 when the number is unknown, and the expected thread counts
  // need at least one.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  Options defaults;
  EXPECT_EQ(auth::hash_cost(defaults).iterations, 2u);  // OWASP: 19 MiB, two passes
  EXPECT_EQ(auth::hash_cost(defaults).memory_bytes, 19456u * 1024);
  Options fast;
  fast.fast_hashing = true;
  EXPECT_LT(auth::hash_cost(fast).memory_bytes, auth::hash_cost(defaults).memory_bytes);
  struct Case {
    int64_t budget_mib;
    int64_t memory_kib;
    size_t threads;
  };
  // The thread count is the budget divided by the memory of one hash, kept between one and the
  // number of cores. 256 MiB are 262144 KiB, and 262144 / 19456 is 13.47, so 13. A budget of 1 MiB
  // gives zero, which is raised to one, and the huge budget in the last row would allow 55188 and
  // is cut to the cores.
  const Case cases[] = {
      {256, 19456, std::min<size_t>(13, cores)},  // thirteen hashes fit
      {256, 262144, 1},                           // one does not quite: still one thread
      {1, 19456, 1},
      {1024 * 1024, 19456, cores},  // never more threads than cores
  };
  for (const auto& c : cases) {
    Options options;
    options.hashing_memory_mib = c.budget_mib;
    options.argon2_memory_kib = c.memory_kib;
    EXPECT_EQ(auth::hashing_threads(options), c.threads) << c.budget_mib << " MiB for " << c.memory_kib << " KiB";
  }
}

// Only the token's value is replaced, up to the next "&" or the end, so the rest of the link stays
// readable.
TEST(Outbox, LinksAreRedacted) {
  EXPECT_EQ(auth::redact_link("talvane://auth/magic?token=abc"), "talvane://auth/magic?token=[redacted]");
  EXPECT_EQ(auth::redact_link("x://y?token=abc&next=1"), "x://y?token=[redacted]&next=1");
}

TEST(Pagination, Arithmetic) {
  struct Case {
    int64_t total, per_page, page, items, last, from, to;
  };
  // In the second row 12 items at 5 a page need 3 pages. Page 3 starts at 2 * 5 + 1 = 11 and holds
  // 2 items, so it ends at 12. With no items there is still one page, and both ends are 0 because
  // no first item exists.
  const Case cases[] = {
      {0, 20, 1, 0, 1, 0, 0}, {12, 5, 3, 2, 3, 11, 12}, {10, 5, 2, 5, 2, 6, 10}, {1000, 1000, 1, 1000, 1, 1, 1000}};
  for (const auto& c : cases) {
    const auto p = sessions::pagination_json(c.total, c.per_page, c.page, c.items);
    EXPECT_EQ(p["lastPage"], c.last);
    EXPECT_EQ(p["from"], c.from);
    EXPECT_EQ(p["to"], c.to);
  }
}

namespace {
// Puts a program name in front, as a real command line has one in that place. The arguments are
// taken by value because argv needs writable characters, and the pointers stay valid since the
// vector is not changed after they are collected.
Options parse(std::vector<std::string> args) {
  args.insert(args.begin(), "talvane-server");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  return parse_options(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

// Without flags the test controls and fast hashing are off. Access tokens last 15 minutes and
// refresh tokens 30 days, or 2592000 seconds.
TEST(Options, Defaults) {
  const auto options = parse({});
  EXPECT_EQ(options.port, 8787);
  EXPECT_FALSE(options.test_controls);
  EXPECT_FALSE(options.fast_hashing);
  EXPECT_EQ(options.allowed_origins, default_allowed_origins());
  EXPECT_EQ(options.access_token_ttl_seconds, 900);
  EXPECT_EQ(options.refresh_token_ttl_seconds, 30 * 24 * 3600);
}

// Each value differs from its default, so a flag that is ignored shows up. Repeated origins add up
// in the order given, and they take the place of the default list instead of extending it. Port 0
// is accepted.
TEST(Options, FlagsAndRepeatedOrigins) {
  const auto options =
      parse({"--port", "0", "--data-dir", "/tmp/x", "--allowed-origin", "http://a.test", "--allowed-origin",
             "http://b.test", "--test-controls", "--fast-hashing", "--access-token-ttl", "5", "--argon2-memory",
             "47104", "--argon2-iterations", "1", "--hashing-memory", "512"});
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.data_dir, "/tmp/x");
  EXPECT_EQ(options.allowed_origins, (std::vector<std::string>{"http://a.test", "http://b.test"}));
  EXPECT_TRUE(options.test_controls);
  EXPECT_TRUE(options.fast_hashing);
  EXPECT_EQ(options.access_token_ttl_seconds, 5);
  EXPECT_EQ(options.argon2_memory_kib, 47104);
  EXPECT_EQ(options.argon2_iterations, 1);
  EXPECT_EQ(options.hashing_memory_mib, 512);
}

TEST(Options, BadFlagsAreRefused) {
  // One past the highest port, a number with a letter after it, a flag without its value, values
  // below what is allowed, and an unknown flag. All of them throw the same exception type, so a
  // caller has one thing to catch.
  const std::vector<std::vector<std::string>> cases = {{"--port", "65536"},
                                                       {"--port", "80x"},
                                                       {"--port"},
                                                       {"--access-token-ttl", "0"},
                                                       {"--argon2-memory", "4"},
                                                       {"--argon2-iterations", "0"},
                                                       {"--verbose"}};
  for (const auto& args : cases) EXPECT_THROW(parse(args), std::invalid_argument) << args[0];
}

TEST(Crypto, IdsAreVersion4Uuids) {
  // Each test here that uses random or digest functions does this itself, so it also works when
  // run alone or in another order.
  init_crypto();
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = new_uuid();
    ASSERT_TRUE(is_uuid(id)) << id;
    // In the text form, position 14 holds the version and position 19 the variant, whose two fixed
    // bits leave only 8, 9, a or b.
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Crypto, TokensAre32UrlSafeBytesStoredAsDigests) {
  init_crypto();
  const std::string token = new_secret_token();
  // 32 bytes are 256 bits, and at six bits a character that takes 42.67, rounded up to 43.
  EXPECT_EQ(token.size(), 43u);  // 32 bytes in Base64 without padding
  EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_NE(new_secret_token(), token);
  const std::string digest = token_digest(token);
  EXPECT_EQ(digest.size(), 64u);
  // Equal tokens must give equal digests, since a stored digest can only be found again by
  // computing it from the token. The next check makes sure that the token itself does not show in
  // it.
  EXPECT_EQ(digest, token_digest(token));
  EXPECT_EQ(digest.find(token), std::string::npos);
}

// The list's direct JSON writer must match the json tree's own output.
TEST(JsonText, StringsMatchTheTreeDump) {
  // Covers the empty string, characters with short escapes, control characters, valid UTF-8, and
  // bytes that are not valid or break off in the middle of a character. The sample that starts
  // with NUL is given its length, or it would end at once.
  std::vector<std::string> samples = {"",
                                      "plain",
                                      "q\"b\\s/",
                                      "\b\f\n\r\t",
                                      std::string("\0\x01\x1f\x7f", 4),
                                      "caf\xc3\xa9",
                                      "bad \xff tail",
                                      "cut \xe2\x82",
                                      "\xc3",
                                      "mixed \x01 \xc3\xa9 \""};
  // Makes strings of 0 to 16 bytes of any value from simple unsigned arithmetic, which wraps by
  // definition. The seed alone decides them, so a failing sample comes back on the next run.
  for (int seed = 0; seed < 2000; ++seed) {
    std::string random;
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int i = 0; i < seed % 17; ++i) {
      state = state * 1103515245u + 12345u;
      random += static_cast<char>((state >> 16) & 0xFF);
    }
    samples.push_back(random);
  }
  // Plain text is scanned eight bytes at a time: each kind of byte that needs
  // care, and its plain neighbours, at every place of a word and past it.
  const std::string odds[] = {"\"", "\\", "\x01", "\x1f", std::string(1, '\0'), "\xc3\xa9", " ", "\x7f", "!", "[", "]"};
  for (const auto& odd : odds) {
    // Puts each of the 11 odd pieces at 21 places, 231 samples, so that it falls on the first,
    // middle and last byte of a word and into the remainder after the last full one.
    for (size_t at = 0; at <= 20; ++at) samples.push_back(std::string(at, 'a') + odd + std::string(20 - at, 'b'));
  }
  for (const auto& sample : samples) {
    // Starts with a character already in place, since the writer has to append and not overwrite.
    std::string written = "x";
    talvane::http::append_json_string(written, sample);
    // The replace handler swaps invalid UTF-8 for the replacement character where the default
    // would throw, so both writers must treat broken bytes alike.
    EXPECT_EQ(written, "x" + nlohmann::json(sample).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

TEST(Text, WholeNumbersAndMaskedAddresses) {
  // The whole text has to be the number: blanks, a plus sign, letters and exponents are refused,
  // while leading zeros are allowed and stay decimal. Twenty nines do not fit into 64 bits and
  // give nothing, rather than a wrapped or clamped value.
  const std::pair<const char*, std::optional<int64_t>> numbers[] = {{"0", 0},
                                                                    {"42", 42},
                                                                    {"-7", -7},
                                                                    {"007", 7},
                                                                    {"", std::nullopt},
                                                                    {"+5", std::nullopt},
                                                                    {" 5", std::nullopt},
                                                                    {"5 ", std::nullopt},
                                                                    {"5x", std::nullopt},
                                                                    {"99999999999999999999", std::nullopt},
                                                                    {"1e3", std::nullopt}};
  for (const auto& [text, expected] : numbers) EXPECT_EQ(parse_whole_number(text), expected) << text;
  // Keeps the first letter and the domain. Without an "@" there is no domain to keep, so nothing
  // of the text is shown.
  EXPECT_EQ(mask_email("ann@example.com"), "a***@example.com");
  EXPECT_EQ(mask_email("nobody"), "***");
}

TEST(RequestChecks, HostsAndContentTypes) {
  // The name must match as a whole, in either letter case, so one that merely begins with an own
  // name is refused. The port may be missing, but if there is a colon the right number has to
  // follow it.
  const std::pair<const char*, bool> hosts[] = {{"127.0.0.1:8787", true},
                                                {"localhost:8787", true},
                                                {"LOCALHOST:8787", true},
                                                {"127.0.0.1", true},
                                                {"127.0.0.1:8788", false},
                                                {"evil.example:8787", false},
                                                {"localhost.evil:8787", false},
                                                {"127.0.0.1.nip.io:8787", false},
                                                {"", false},
                                                {"localhost:", false}};
  for (const auto& [host, expected] : hosts) EXPECT_EQ(http::is_own_host(host, 8787), expected) << host;
  // Parameters after the semicolon and letter case do not matter, but the type must be equal: one
  // that only begins with application/json is refused.
  const std::pair<const char*, bool> types[] = {{"application/json", true},
                                                {"Application/JSON; charset=utf-8", true},
                                                {"text/plain", false},
                                                {"application/json-patch+json", false},
                                                {"", false}};
  for (const auto& [type, expected] : types) EXPECT_EQ(http::is_json_type(type), expected) << type;
}

TEST(RequestChecks, NestingDepthSkipsStrings) {
  // The text opens an object, an array, an object and an array, four levels, so it is not deeper
  // than 4 but is deeper than 3.
  EXPECT_FALSE(http::nests_deeper_than(R"({"a": [1, {"b": []}]})", 4));
  EXPECT_TRUE(http::nests_deeper_than(R"({"a": [1, {"b": []}]})", 3));
  // The brackets are inside strings and do not count. The escaped quote in the second one must not
  // be taken for its end, or the brackets after it would count.
  EXPECT_FALSE(http::nests_deeper_than(R"({"a": "[[[[[[", "b": "\"[[["})", 1));
  // Brackets that are not closed count too, so the limit works on text that is not valid JSON.
  EXPECT_TRUE(http::nests_deeper_than(std::string(100, '['), 32));
}

TEST(ByteRanges, OneRangeIsServedAnythingElseGetsTheWhole) {
  using Kind = http::ByteRange::Kind;
  struct Case {
    std::optional<std::string> header;
    int64_t size;
    Kind kind;
    int64_t first, length;
  };
  // Ends are inclusive, so 0-9 is 10 bytes, and one past the end is cut: 50-5000 of 100 leaves 50.
  // A suffix longer than the file gives all of it, still as a part. A start at or past the end
  // cannot be satisfied, while a reversed range, several ranges or another unit is ignored and the
  // whole is served.
  const Case cases[] = {
      {std::nullopt, 100, Kind::Whole, 0, 100},     {"bytes=0-9", 100, Kind::Part, 0, 10},
      {"bytes=90-", 100, Kind::Part, 90, 10},       {"bytes=-10", 100, Kind::Part, 90, 10},
      {"bytes=-500", 100, Kind::Part, 0, 100},      {"bytes=50-5000", 100, Kind::Part, 50, 50},
      {"BYTES=1-1", 100, Kind::Part, 1, 1},         {"bytes=100-", 100, Kind::Unsatisfiable, 0, 0},
      {"bytes=-0", 100, Kind::Unsatisfiable, 0, 0}, {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0},
      {"bytes=9-1", 100, Kind::Whole, 0, 100},      {"bytes=1-2,5-6", 100, Kind::Whole, 0, 100},
      {"items=1-2", 100, Kind::Whole, 0, 100},      {"bytes=a-b", 100, Kind::Whole, 0, 100},
      {"bytes=--1", 100, Kind::Whole, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header.value_or("(none)"));
    const auto range = http::parse_byte_range(c.header, c.size);
    EXPECT_EQ(range.kind, c.kind);
    // An unsatisfiable range has no bytes to point at, so its first and length are not looked at.
    if (c.kind != Kind::Unsatisfiable) {
      EXPECT_EQ(range.first, c.first);
      EXPECT_EQ(range.length, c.length);
    }
  }
}

TEST(Crypto, SealedTextOpensOnlyWithItsToken) {
  init_crypto();
  const std::string token = new_secret_token();
  const std::string sealed = seal_for_token(token, "the pair");
  // The text must not be readable in the sealed form.
  EXPECT_EQ(sealed.find("the pair"), std::string::npos);
  EXPECT_EQ(open_with_token(token, sealed), "the pair");
  // Another token, a missing last byte and text that was not sealed this way all give nullopt, so
  // a caller tells them apart from success without catching anything.
  EXPECT_EQ(open_with_token(new_secret_token(), sealed), std::nullopt);
  EXPECT_EQ(open_with_token(token, sealed.substr(0, sealed.size() - 1)), std::nullopt);
  EXPECT_EQ(open_with_token(token, token_digest(token)), std::nullopt);
}

TEST(WorkerPool, WaitingJobsAreBounded) {
  // One thread and room for two waiting jobs. With a single thread the order in which jobs run is
  // fixed and can be checked.
  http::WorkerPool pool(1, 2);
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, release = false;
  std::atomic<int> done{0};
  ASSERT_TRUE(pool.try_push([&] {
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
    ++done;
  }));
  {
    // Waits until the worker has taken the job. Before that it would still be in the queue and use
    // one of the two waiting places.
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started; });
  }
  // The one worker is busy: two may wait, the third may not; forced work
  // may, and work pushed first runs before all that waits.
  std::vector<int> order;
  // The vector needs no lock: one worker writes to it, and the test reads it only after the atomic
  // counter shows that all jobs have run.
  EXPECT_TRUE(pool.try_push([&] {
    order.push_back(1);
    ++done;
  }));
  EXPECT_TRUE(pool.try_push([&] {
    order.push_back(2);
    ++done;
  }));
  EXPECT_FALSE(pool.try_push([&] { ++done; }));
  pool.push([&] {
    order.push_back(3);
    ++done;
  });
  pool.push_first([&] {
    order.push_back(0);
    ++done;
  });
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  while (done < 5) std::this_thread::yield();
  // Five jobs ran: the holding one, the two that were let in, the forced one and the one pushed
  // first. The refused job must not have run.
  EXPECT_EQ(done, 5);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(WorkerPool, JobsWithinABudgetFollowTheCostOfEach) {
  using std::chrono::microseconds;
  struct Case {
    microseconds budget, cost;
    size_t threads, jobs;
  };
  // Each thread gets the whole jobs that fit in the budget, at least one, and the threads multiply
  // that. 500000 / 40000 is 12.5, so 12 each and 96 on eight threads; 500000 / 45000 is 11.1, so
  // 11 each and 22 on two.
  const Case cases[] = {
      {microseconds(500000), microseconds(40000), 8, 96},  // twelve each
      {microseconds(500000), microseconds(45000), 2, 22},  // whole jobs only
      {microseconds(500000), microseconds(500000), 4, 4},  // one each fits exactly
      {microseconds(500000), microseconds(900000), 4, 4},  // too slow: still one each
      {microseconds(500000), microseconds(0), 1, 500000},  // nothing measured yet rounds up to 1 us
  };
  for (const auto& c : cases)
    EXPECT_EQ(http::jobs_within(c.budget, c.cost, c.threads), c.jobs) << c.cost.count() << " us on " << c.threads;
}

// Holds the pool's one thread until released; counts the jobs that ran.
struct HeldThread {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, release = false;
  std::atomic<int> done{0};

  // Returns only when the job occupies the thread, so jobs pushed afterwards have to wait. The job
  // uses this object's members, so let_go must be called and the job must have ended before the
  // object goes away.
  void hold(http::WorkerPool& pool) {
    ASSERT_TRUE(pool.try_push([this] {
      std::unique_lock lock(mutex);
      started = true;
      changed.notify_all();
      changed.wait(lock, [this] { return release; });
      ++done;
    }));
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return started; });
  }
  void let_go() {
    {
      // Set under the mutex, so the change cannot fall between the job's check and its sleep,
      // where the wake-up would be lost.
      std::lock_guard lock(mutex);
      release = true;
    }
    changed.notify_all();
  }
};

TEST(WorkerPool, ATimeBoundFollowsWhatJobsTook) {
  using namespace std::chrono_literals;
  // At first each job is taken to cost 40 ms: two fit in 100 ms.
  http::WorkerPool pool(1, 0, http::WorkerPool::TimeBound{100ms, 40000us});
  {
    HeldThread held;
    // The held job counts as well: it and one more make 80 ms of the 100, and a third would make
    // 120.
    held.hold(pool);
    EXPECT_TRUE(pool.try_push([&] { ++held.done; }));
    EXPECT_FALSE(pool.try_push([&] { ++held.done; }));
    held.let_go();
    while (held.done < 2) std::this_thread::yield();
  }
  // Quick jobs bring the mean down, and more are let in.
  std::atomic<int> quick{0};
  // Uses push, which is not held back by the bound, so all 40 run whatever the estimate is at that
  // point.
  for (int i = 0; i < 40; ++i) pool.push([&] { ++quick; });
  while (quick < 40) std::this_thread::yield();
  HeldThread held;
  held.hold(pool);
  // Together with the held job, ten more make eleven within 100 ms, so the estimate has to have
  // dropped to about 9 ms. The limit of ten keeps the loop from going on for as long as jobs are
  // let in.
  int let_in = 0;
  while (let_in < 10 && pool.try_push([&] { ++held.done; })) ++let_in;
  EXPECT_EQ(let_in, 10);
  held.let_go();
  while (held.done < 1 + let_in) std::this_thread::yield();
}

// What a job answers runs once the job no longer counts: one answered at
// the bound can come straight back and be let in, however slowly the pool's
// thread gets to its next turn.
TEST(WorkerPool, WhatAJobAnswersRunsOnceItNoLongerCounts) {
  using namespace std::chrono_literals;
  http::WorkerPool pool(1, 0, http::WorkerPool::TimeBound{100ms, 100000us});  // one job at a time
  std::atomic<int> step{0};
  // A plain bool is enough, since it is written before the atomic step is raised and read after
  // the test has seen that.
  bool let_in_again = false;
  ASSERT_TRUE(pool.try_push([] {},
                            [&] {
                              // With room for exactly one job, this push succeeds only if the job
                              // that has just ended is no longer counted.
                              let_in_again = pool.try_push([] {});
                              ++step;
                            }));
  while (step < 1) std::this_thread::yield();
  EXPECT_TRUE(let_in_again);
}

TEST(Connections, FirstBytesTellAPlainRequestFromAWebSocketOrAHeadNotYetWhole) {
  struct Case {
    std::string bytes;
    bool plain;
  };
  // A request is plain only when its head is complete and has no Upgrade header line. The header's
  // name matches in either letter case and with no space after the colon. Where more bytes could
  // still bring that header, the answer is false.
  const Case cases[] = {
      {"GET /self HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true},
      {"POST /self/sessions HTTP/1.1\r\nHost: a\r\nContent-Length: 2\r\n\r\n{}", true},
      // The word in a path, a value or a body is not the header.
      {"GET /upgrade: HTTP/1.1\r\nX-Note: upgrade: no\r\n\r\nUpgrade: websocket\r\n", true},
      {"GET /speech/realtime HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nhost: a\r\nUPGRADE:websocket\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\n", false},  // the head goes on
      {"GET / HTTP/1.1\r\nHost: a\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(http::starts_plain_request(c.bytes), c.plain) << c.bytes;
}

TEST(Migrations, ALowerNumberThatLandsLaterStillRuns) {
  char folder[] = "/tmp/talvane-migrations-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  {
    db::Database database(std::string(folder) + "/test.sqlite3");
    const db::Migration one{1, "0001_one", "CREATE TABLE one (id INTEGER)"};
    const db::Migration two{2, "0002_two", "CREATE TABLE two (id INTEGER)"};
    const db::Migration three{3, "0003_three", "CREATE TABLE three (id INTEGER)"};
    // Number 2 is missing here and comes in the next call, when 3 has already run. That call
    // returns 1, so what counts is which migrations have run, not the highest number so far. The
    // last call finds nothing to do.
    EXPECT_EQ(db::apply_migrations(database, {one, three}), 2);
    EXPECT_EQ(db::apply_migrations(database, {one, two, three}), 1);
    EXPECT_EQ(db::apply_migrations(database, {one, two, three}), 0);
    const auto tables = db::data_tables(database);
    EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()), (std::set<std::string>{"one", "two", "three"}));
  }
  // The inner scope has closed the database by now, so no open file is removed.
  std::filesystem::remove_all(folder);
}

namespace {

// A database file of its own, gone with the test.
struct TestDatabase {
  std::string folder;
  std::unique_ptr<db::Database> db;
  TestDatabase() {
    char name[] = "/tmp/talvane-database-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder = name;
    db = std::make_unique<db::Database>(folder + "/test.sqlite3");
    // The unique name gives the tests a simple way to make one insert fail.
    db->exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)");
  }
  ~TestDatabase() {
    // Closes the database before its folder is deleted; left to the member's own destruction, that
    // would happen afterwards.
    db.reset();
    std::filesystem::remove_all(folder);
  }
  std::set<std::string> names() {
    std::set<std::string> found;
    auto query = db->prepare("SELECT name FROM notes");
    while (query.step()) found.insert(query.text(0));
    return found;
  }
  // Outside a transaction the statement commits by itself; inside one opened on the same thread it
  // belongs to that transaction.
  void insert(const std::string& name) { db->prepare("INSERT INTO notes (name) VALUES (?)").bind_all(name).run(); }
};

// A transaction on a thread of its own, held open once its writes are done,
// so that others queue behind it for its batch.
class HeldTransaction {
 public:
  // Returns once the writes are done and the transaction is still open, so the caller can line up
  // others behind it. The writes have to succeed, because the constructor waits for the flag that
  // is set after them.
  HeldTransaction(db::Database& db, std::function<void(db::Transaction&)> writes)
      : thread_([this, &db, writes = std::move(writes)] {
          try {
            db::Transaction transaction(db);
            writes(transaction);
            {
              std::unique_lock lock(mutex_);
              wrote_ = true;
              changed_.notify_all();
              changed_.wait(lock, [&] { return let_go_; });
            }
            transaction.commit();
          } catch (const db::DatabaseError& error) {
            error_ = error.what();
          }
        }) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return wrote_; });
  }
  ~HeldTransaction() {
    // A test that has already called commit has joined the thread, and a second join would throw.
    if (thread_.joinable()) commit();
  }
  // Lets it commit, and waits for that; what went wrong, if anything.
  std::string commit() {
    {
      std::lock_guard lock(mutex_);
      let_go_ = true;
    }
    changed_.notify_all();
    // After the join the thread has ended, so its error can be read without the lock.
    thread_.join();
    return error_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool wrote_ = false, let_go_ = false;
  std::string error_;
  std::thread thread_;  // last: it uses the rest
};

}  // namespace

TEST(GroupCommit, TransactionsQueuedTogetherShareOneFlushAndAFailedOneUndoesOnlyItsOwn) {
  TestDatabase test;
  db::Database& db = *test.db;
  // Creating the table may already have counted, so the checks at the end compare differences.
  const auto before = db.commits();
  HeldTransaction first(db, [&](db::Transaction&) { test.insert("ann"); });
  // Queued behind the first: two that write, one whose insert breaks a
  // constraint, and one that ends without committing.
  std::vector<std::thread> queued;
  // One slot for each thread, made beforehand, so the threads write side by side without a lock.
  std::vector<std::string> errors(4);
  const std::vector<std::string> names = {"bob", "ann", "cy", "dee"};
  for (size_t i = 0; i < names.size(); ++i) {
    queued.emplace_back([&, i] {
      try {
        db::Transaction transaction(db);
        test.insert(names[i]);
        // "dee" leaves its transaction without a commit, which undoes the insert and reports no
        // error.
        if (names[i] != "dee") transaction.commit();
      } catch (const db::DatabaseError& error) {
        errors[i] = error.what();
      }
    });
  }
  while (db.commits().waiting < names.size()) std::this_thread::yield();
  // Nothing of an open batch is seen outside it.
  EXPECT_TRUE(test.names().empty());
  // Lets the first one finish only after all four are seen waiting; otherwise some could start
  // later and need a flush of their own.
  EXPECT_EQ(first.commit(), "");
  for (auto& thread : queued) thread.join();

  EXPECT_EQ(errors[0], "");
  // The first "ann" was not yet flushed when this insert ran, but it is in the same batch and so
  // already in the way.
  EXPECT_NE(errors[1].find("UNIQUE constraint failed"), std::string::npos) << errors[1];
  EXPECT_EQ(errors[2], "");
  EXPECT_EQ(errors[3], "");
  EXPECT_EQ(test.names(), (std::set<std::string>{"ann", "bob", "cy"}));
  const auto after = db.commits();
  // "ann", "bob" and "cy" count as committed; the failed and the abandoned transaction do not. One
  // flush covers all three.
  EXPECT_EQ(after.transactions - before.transactions, 3u);
  EXPECT_EQ(after.flushes - before.flushes, 1u);
}

// Foreign keys deferred by one transaction are checked at once again for the
// next one in its batch.
TEST(GroupCommit, DeferredForeignKeysStayWithTheTransactionThatDeferredThem) {
  TestDatabase test;
  db::Database& db = *test.db;
  db.exec("CREATE TABLE tags (id INTEGER PRIMARY KEY, note_id INTEGER NOT NULL REFERENCES notes(id))");
  HeldTransaction first(db, [&](db::Transaction& transaction) {
    // Without this the next insert would fail, since note 7 does not exist until the statement
    // after it.
    transaction.defer_foreign_keys();
    db.exec("INSERT INTO tags (id, note_id) VALUES (1, 7)");  // its note comes next
    db.exec("INSERT INTO notes (id, name) VALUES (7, 'ann')");
  });
  std::string insert_error;
  // This transaction does not defer anything and does not commit, so it leaves no row whatever
  // happens to the insert.
  std::thread orphan([&] {
    db::Transaction transaction(db);  // in the first one's batch
    try {
      // The error has to come from this statement and not from a later commit, which is why only
      // the insert is inside the try.
      db.exec("INSERT INTO tags (id, note_id) VALUES (2, 99)");
    } catch (const db::DatabaseError& error) {
      insert_error = error.what();
    }
  });
  while (db.commits().waiting < 1) std::this_thread::yield();
  EXPECT_EQ(first.commit(), "");
  orphan.join();
  EXPECT_NE(insert_error.find("FOREIGN KEY constraint failed"), std::string::npos) << insert_error;
  // Only tag 1 is left, so the second transaction's failure did not undo the first one's rows.
  auto tags = db.prepare("SELECT id FROM tags");
  ASSERT_TRUE(tags.step());
  EXPECT_EQ(tags.integer(0), 1);
  EXPECT_FALSE(tags.step());
}

TEST(GroupCommit, AStatementLeftUnfinishedIsResetWhenItsTransactionEnds) {
  TestDatabase test;
  db::Database& db = *test.db;
  for (const char* name : {"ann", "bob", "cy"}) test.insert(name);
  const std::string sql = "SELECT name FROM notes ORDER BY name";
  // Declared outside the block so that the handle outlives the transaction it was stepped in.
  std::optional<db::Statement> unfinished;
  {
    db::Transaction transaction(db);
    unfinished.emplace(db.prepare(sql));
    // Reads one of three rows and stops, which leaves the statement in the middle of its result
    // when the commit comes.
    ASSERT_TRUE(unfinished->step());
    transaction.commit();
  }
  // Another thread's transaction gets the same statement of the write
  // connection, read from its first row, while the old handle still lives.
  std::vector<std::string> read;
  std::thread other([&] {
    db::Transaction transaction(db);
    auto query = db.prepare(sql);
    while (query.step()) read.push_back(query.text(0));
    transaction.commit();
  });
  other.join();
  // Released only after the other thread has finished, so the old handle existed all through its
  // read.
  unfinished.reset();
  // If the statement had not been reset, the second reader would have gone on after "ann" and
  // missed it.
  EXPECT_EQ(read, (std::vector<std::string>{"ann", "bob", "cy"}));
}

TEST(GroupCommit, TheWriteGenerationMovesWithEveryCommittedWrite) {
  TestDatabase test;
  db::Database& db = *test.db;
  // The generation is optional: it has a value outside a transaction and none inside one. Each
  // later check compares with the value before it, so only the direction counts and not the size
  // of the step.
  const auto start = db.write_generation();
  ASSERT_TRUE(start);
  test.names();
  EXPECT_EQ(db.write_generation(), start) << "a read is not a write";
  test.insert("ann");  // a statement's own commit
  const auto after_insert = db.write_generation();
  ASSERT_TRUE(after_insert);
  EXPECT_GT(*after_insert, *start);
  {
    db::Transaction transaction(db);
    test.insert("bob");
    EXPECT_FALSE(db.write_generation()) << "inside a transaction its writes are not committed yet";
    transaction.commit();
  }
  const auto after_commit = db.write_generation();
  ASSERT_TRUE(after_commit);
  EXPECT_GT(*after_commit, *after_insert);
  {
    // Ends without a commit, so the insert of "cy" is undone when the block closes.
    db::Transaction transaction(db);
    test.insert("cy");
  }
  EXPECT_EQ(db.write_generation(), after_commit) << "a rolled back transaction wrote nothing";
}
