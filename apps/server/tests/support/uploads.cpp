/*
 * Drives a multipart upload through the API and through the storage links that the API hands out.
 * An upload is created first, its id then yields a link for each part, the bytes go to those
 * links, and the collected part numbers and ETags complete it. Calls to the API carry the
 * account's access token, while the PUT and GET on links go through a separate client without it.
 * Creating an upload and asking for a link throw on refusal, but put_part and complete hand back
 * the raw answer so that a test can examine one.
 */
#include "support/uploads.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace talvane::test {

// The generator starts afresh from the seed on each call, so equal arguments give equal bytes and
// a test can rebuild what it sent.
std::string pattern_bytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

std::string Uploader::create(const std::string& session_id, const nlohmann::json& fields) {
  nlohmann::json body = {{"sessionId", session_id}, {"type", "qv-supplementary"},
                         {"duration", nullptr},     {"mimeType", "application/octet-stream"},
                         {"fileExtension", "bin"},  {"multipart", true}};
  // Replaces whole top-level values and adds keys that are not there yet, so a caller can turn any
  // default into another value or null.
  body.update(fields);
  const auto result = api_.post("/self/uploads", body, account_.access_token);
  if (result.status != 201) throw std::runtime_error("upload creation failed: " + result.body);
  return result.json()["data"]["id"];
}

std::string Uploader::part_link(const std::string& upload_id, int part_number) {
  const auto result = api_.post("/self/uploads/" + upload_id + "/create-multipart-upload-url",
                                {{"partNumber", part_number}}, account_.access_token);
  if (result.status != 200) throw std::runtime_error("no part link: " + result.body);
  return result.json()["data"];
}

HttpResult Uploader::put_part(const std::string& link, const std::string& bytes,
                              const std::map<std::string, std::string>& headers) {
  return storage_.send("PUT", link, bytes, headers);
}

HttpResult Uploader::complete(const std::string& upload_id, const std::vector<std::pair<int, std::string>>& parts) {
  // Starts as an array so that an empty list of parts is sent as [] and not as null.
  nlohmann::json listed = nlohmann::json::array();
  for (const auto& [number, etag] : parts) listed.push_back({{"partNumber", number}, {"eTag", etag}});
  return api_.post("/self/uploads/" + upload_id + "/complete-multipart-upload",
                   {{"parts", listed}, {"compressed", false}}, account_.access_token);
}

std::string Uploader::etag_of(const HttpResult& result) {
  std::string etag = result.header("etag").value_or("");
  etag.erase(std::remove(etag.begin(), etag.end(), '"'), etag.end());
  return etag;
}

std::string Uploader::upload(const std::string& session_id, const std::string& bytes, const nlohmann::json& fields) {
  const std::string id = create(session_id, fields);
  // Rounds up: 5 MiB and one byte make two parts. No bytes would round to zero, hence the floor of
  // one.
  const size_t total = std::max<size_t>(1, (bytes.size() + kPartSize - 1) / kPartSize);
  std::vector<std::pair<int, std::string>> parts;
  for (size_t n = 1; n <= total; ++n) {
    // For 10 MiB and one byte, part 3 starts at 10485760 and min leaves it a single byte.
    const size_t from = (n - 1) * kPartSize;
    const auto result =
        put_part(part_link(id, static_cast<int>(n)), bytes.substr(from, std::min(kPartSize, bytes.size() - from)));
    if (result.status != 200) throw std::runtime_error("part upload failed: " + result.body);
    parts.emplace_back(static_cast<int>(n), etag_of(result));
  }
  const auto done = complete(id, parts);
  if (done.status != 200) throw std::runtime_error("completion failed: " + done.body);
  return id;
}

HttpResult Uploader::download(const std::string& upload_id, const std::map<std::string, std::string>& headers) {
  const auto link = api_.get("/self/uploads/" + upload_id + "/get-presigned-url", account_.access_token);
  if (link.status != 200) throw std::runtime_error("no download link: " + link.body);
  return storage_.send("GET", link.json()["data"], std::nullopt, headers);
}

}  // namespace talvane::test
