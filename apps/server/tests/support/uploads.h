#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/api.h"

namespace talvane::test {

inline constexpr size_t kPartSize = 5 * 1024 * 1024;

// `size` bytes that differ from position to position, from a seed.
std::string pattern_bytes(size_t size, unsigned seed = 1);

// The client's upload flow step by step.
class Uploader {
 public:
  Uploader(Api& api, const Account& account) : api_(api), account_(account) {}

  // C1; `fields` adds to or replaces the body's defaults. Returns the upload id.
  std::string create(const std::string& session_id, const nlohmann::json& fields = nlohmann::json::object());
  // C2: the signed link of one part.
  std::string part_link(const std::string& upload_id, int part_number);
  // C3: PUT of the bytes to the link, as a page sends them (no token).
  HttpResult put_part(const std::string& link, const std::string& bytes,
                      const std::map<std::string, std::string>& headers = {});
  // C4 with the given parts (number, ETag).
  HttpResult complete(const std::string& upload_id, const std::vector<std::pair<int, std::string>>& parts);
  // Parts of 5 MiB (one empty part for no bytes), each put and then completed;
  // fails the test on any refusal. Returns the upload id.
  std::string upload(const std::string& session_id, const std::string& bytes,
                     const nlohmann::json& fields = nlohmann::json::object());
  // C6 followed by a GET of the link without a token.
  HttpResult download(const std::string& upload_id, const std::map<std::string, std::string>& headers = {});

  // The ETag header without its quotes.
  static std::string etag_of(const HttpResult& result);

 private:
  Api& api_;
  const Account& account_;
  HttpClient storage_;
};

}  // namespace talvane::test
