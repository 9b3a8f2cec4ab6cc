/*
 * Sends blocking HTTP requests through one libcurl handle and gathers each answer into an
 * HttpResult. While a transfer runs, libcurl calls the two collect functions, which fill the
 * result's body and header map through the pointers send() gave them. A transport failure throws,
 * while an HTTP error status is an ordinary result. The handle is state shared by successive
 * calls, so one client must not be used from two threads at once.
 */
#include "support/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

namespace talvane::test {

namespace {
// May be called many times for one body, so it appends; returning anything but the full byte count
// would make libcurl abort the transfer.
size_t collect_body(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Called once per header line. The status line and the closing blank line hold no colon and are
// passed over; "Content-Length: 42\r\n" is stored as "content-length" and "42". A repeated header
// keeps its last value.
size_t collect_header(char* data, size_t size, size_t count, void* target) {
  const std::string line(data, size * count);
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of("\r\n ") + 1);
    (*static_cast<std::map<std::string, std::string>*>(target))[name] = value;
  }
  return size * count;
}

// Frees the list on every way out of send(), the throw included; libcurl does not copy it, so it
// must outlive the transfer.
struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
};
}  // namespace

nlohmann::json HttpResult::json() const {
  // With exceptions turned off, bad input gives a "discarded" value, which is then turned into a
  // null.
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
}

std::optional<std::string> HttpResult::header(const std::string& lower_name) const {
  auto found = headers.find(lower_name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

HttpClient::HttpClient() : curl_(curl_easy_init()) {
  if (curl_ == nullptr) throw std::runtime_error("curl_easy_init failed");
}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpResult HttpClient::send(const std::string& method, const std::string& url, const std::optional<std::string>& body,
                            const std::map<std::string, std::string>& headers) {
  CURL* curl = static_cast<CURL*>(curl_);
  // Clears the last call's options, such as a body or HEAD's NOBODY, but keeps the open connection
  // for reuse.
  curl_easy_reset(curl);
  HttpResult result;
  HeaderList list;
  for (const auto& [name, value] : headers) list.list = curl_slist_append(list.list, (name + ": " + value).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  // CUSTOMREQUEST changes just the method's word; without NOBODY libcurl would wait for a body
  // that a HEAD answer never has.
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    // The explicit size lets a body hold zero bytes, where libcurl would otherwise stop at the
    // first one. POSTFIELDS keeps a pointer, not a copy, so the body must stay alive until the
    // transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
  // Generous: an answer may wait behind slow password hashing on a machine under full load.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 240L);
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) throw std::runtime_error(std::string("request failed: ") + curl_easy_strerror(code));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}

}  // namespace talvane::test
