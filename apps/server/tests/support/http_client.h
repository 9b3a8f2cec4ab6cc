#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace talvane::test {

struct HttpResult {
  long status = 0;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case

  // The body parsed; a JSON null when it is empty or not JSON.
  nlohmann::json json() const;
  std::optional<std::string> header(const std::string& lower_name) const;
};

// A libcurl client; one connection reused across calls.
class HttpClient {
 public:
  HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

  HttpResult send(const std::string& method, const std::string& url,
                  const std::optional<std::string>& body = std::nullopt,
                  const std::map<std::string, std::string>& headers = {});

 private:
  void* curl_;
};

}  // namespace talvane::test
