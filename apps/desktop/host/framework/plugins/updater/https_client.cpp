/*
 * Fetches one HTTPS address into memory with libcurl, blocking the calling thread until the
 * transfer ends. https_get checks the address, sets up a handle and runs it; libcurl then calls
 * back into on_data for arriving bytes and on_progress for cancellation, both working on one
 * Transfer on the caller's stack. The callbacks can only stop a transfer, so they leave the cause
 * in shared state, which https_get reads afterwards to choose the error.
 */
#include "framework/plugins/updater/https_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "framework/core/callback_guard.h"

namespace talvane::framework {
namespace {

constexpr long kConnectTimeoutSeconds = 30;
// Together with the limit of 1 byte per second set below, a transfer that stalls this long is
// dropped, while a slow but moving one may continue.
constexpr long kStallSeconds = 60;

struct CurlFree {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct HeaderListFree {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Lives on https_get's stack for the length of the transfer and borrows the request and handle.
// The too_large flag is kept because libcurl itself reports just a failed write.
struct Transfer {
  const HttpsRequest* request;
  CURL* curl;
  std::string body;
  bool started = false;
  bool too_large = false;
};

bool cancelled(const Transfer& transfer) { return transfer.request->cancelled && *transfer.request->cancelled; }

// libcurl calls this regularly even when no data arrives, so a silent server cannot hold up a
// cancellation.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return cancelled(*static_cast<Transfer*>(user)) ? 1 : 0;  // non-zero stops the transfer
}

size_t take_data(Transfer* transfer, char* data, size_t length) {
  if (cancelled(*transfer)) return 0;
  if (!transfer->started) {
    transfer->started = true;
    if (transfer->request->on_start) {
      // Stays negative when the server announces no length, which becomes an empty optional.
      curl_off_t announced = -1;
      curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      transfer->request->on_start(announced >= 0 ? std::optional<std::uint64_t>(announced) : std::nullopt);
    }
  }
  // Tested before appending, so the body never exceeds the limit. With a limit of 100 and 90 bytes
  // held, a chunk of 10 fits and one of 11 stops the transfer. The default limit of 0 refuses any
  // content.
  if (transfer->body.size() + length > transfer->request->max_bytes) {
    transfer->too_large = true;
    return 0;  // stops the transfer
  }
  transfer->body.append(data, length);
  if (transfer->request->on_chunk) transfer->request->on_chunk(length);
  return length;
}

// A chunk that cannot be taken stops the transfer (answering fewer bytes than given does).
size_t on_data(char* data, size_t size, size_t count, void* user) {
  // An exception must not unwind through libcurl's C frames, so the guard's fallback is 0 bytes
  // taken.
  return guarded_or("download", size_t{0}, [&] { return take_data(static_cast<Transfer*>(user), data, size * count); });
}

}  // namespace

Result<std::string> https_get(const HttpsRequest& request) {
  static std::once_flag initialised;
  // Must happen before the first handle is created; call_once makes simultaneous first callers
  // wait for it.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (request.url.rfind("https://", 0) != 0) return error("Only HTTPS addresses are allowed: " + request.url);

  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) return error("The HTTP client could not start");
  Transfer transfer{&request, curl.get(), {}};
  std::unique_ptr<curl_slist, HeaderListFree> headers;
  if (!request.accept.empty()) headers.reset(curl_slist_append(nullptr, ("Accept: " + request.accept).c_str()));
  char error_text[CURL_ERROR_SIZE] = {};

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (request.ca_file) curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file->c_str());
  // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Statuses from 400 up become transfer errors; other statuses than 200, such as 204, are caught
  // after the transfer.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  if (request.total_timeout_seconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, request.total_timeout_seconds);
  if (!request.user_agent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, request.user_agent.c_str());
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  if (request.cancelled) {
    // Progress reporting is off by default, and without this line on_progress would not be called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  }

  CURLcode code = curl_easy_perform(c);
  // These two come before the general code check, since a stop by our own callbacks also makes
  // libcurl report an error.
  if (cancelled(transfer)) return error("Request to " + request.url + " was cancelled");
  if (transfer.too_large) return error("The answer from " + request.url + " is too large");
  if (code != CURLE_OK) {
    std::string detail = error_text[0] ? error_text : curl_easy_strerror(code);
    return error("Request to " + request.url + " failed: " + detail);
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return error("Request to " + request.url + " answered with status " + std::to_string(status));
  // An empty body never reaches on_data, so the start is announced here.
  if (!transfer.started && request.on_start) request.on_start(std::optional<std::uint64_t>(0));
  // The body is a member rather than a local variable, so it would be copied without the explicit
  // move.
  return std::move(transfer.body);
}

}  // namespace talvane::framework
