// Bodies streamed to a sink as they arrive, and files sent from disk with
// ranges, through the test controls' file routes.
#include "support/api.h"

using namespace talvane::test;

namespace {

// In KiB, as resident_kib() reports: 8192 KiB is 8 MiB, an eighth of the 64 MiB body, so holding
// the body in memory would go well past it.
constexpr long kFewMiB = 8 * 1024;

// The period, 251, is prime and so never lines up with power-of-two blocks: byte 4096 is 80, not
// 0, and a repeated or shifted block shows up in the comparison.
std::string patterned(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

class Streaming : public ServerTest {
 protected:
  HttpResult put_file(const std::string& name, const std::string& bytes) {
    return client.send("PUT", api.base() + "/__test/files/" + name, bytes,
                       {{"Content-Type", "application/octet-stream"}});
  }
  HttpResult get_file(const std::string& name, const std::string& range = {}) {
    std::map<std::string, std::string> headers;
    // Without a range the header is left out altogether, which asks for the whole file.
    if (!range.empty()) headers["Range"] = range;
    return client.send("GET", api.base() + "/__test/files/" + name, std::nullopt, headers);
  }
  HttpClient client;
};

TEST_F(Streaming, ALargeBodyGoesToItsSinkWithoutBeingHeld) {
  const std::string bytes = patterned(64 * 1024 * 1024);
  // Taken before the upload, so both checks below measure growth from the same point; the test's
  // own copy of the bytes lives in another process and does not count.
  const long before = server.resident_kib();
  const auto stored = put_file("big", bytes);
  ASSERT_EQ(stored.status, 200) << stored.body;
  EXPECT_EQ(stored.json()["data"]["size"], bytes.size());
  EXPECT_LT(server.resident_kib() - before, kFewMiB);

  const auto whole = get_file("big");
  ASSERT_EQ(whole.status, 200);
  EXPECT_EQ(whole.header("content-length").value_or(""), std::to_string(bytes.size()));
  EXPECT_EQ(whole.header("accept-ranges").value_or(""), "bytes");
  // EXPECT_TRUE rather than EXPECT_EQ, so that a mismatch does not print two 64 MiB strings.
  EXPECT_TRUE(whole.body == bytes);
  EXPECT_LT(server.resident_kib() - before, kFewMiB);
}

TEST_F(Streaming, RangesOfAStoredFile) {
  const std::string bytes = patterned(1000);
  ASSERT_EQ(put_file("small", bytes).status, 200);
  struct Case {
    const char* range;
    long status;
    size_t first, length;
  };
  // An open end runs to byte 999, "-5" means the last five bytes, and an end past the file is cut
  // to it. Several ranges, or a unit other than bytes, get the whole file with a 200.
  const Case cases[] = {
      {"bytes=10-19", 206, 10, 10},      {"bytes=990-", 206, 990, 10},    {"bytes=-5", 206, 995, 5},
      {"bytes=900-5000", 206, 900, 100}, {"bytes=0-0,5-6", 200, 0, 1000}, {"lines=1-2", 200, 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const auto answer = get_file("small", c.range);
    ASSERT_EQ(answer.status, c.status);
    EXPECT_TRUE(answer.body == bytes.substr(c.first, c.length));
    if (c.status == 206) {
      // The last position is inclusive, hence the - 1: first 10 and length 10 give "bytes
      // 10-19/1000".
      EXPECT_EQ(answer.header("content-range").value_or(""),
                "bytes " + std::to_string(c.first) + "-" + std::to_string(c.first + c.length - 1) + "/1000");
    }
  }
  // The file's bytes are 0 to 999, so 1000 is the first start that cannot be satisfied.
  const auto beyond = get_file("small", "bytes=1000-");
  EXPECT_EQ(beyond.status, 416);
  EXPECT_EQ(beyond.header("content-range").value_or(""), "bytes */1000");
  EXPECT_EQ(get_file("missing").status, 404);
}

TEST_F(Streaming, AnEmptyBodyAndAnEmptyFile) {
  // An empty string is still a body here: the optional is set, so the client sends a PUT of length
  // 0.
  ASSERT_EQ(put_file("empty", "").status, 200);
  const auto answer = get_file("empty");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.header("content-length").value_or(""), "0");
  EXPECT_TRUE(answer.body.empty());
}

}  // namespace
