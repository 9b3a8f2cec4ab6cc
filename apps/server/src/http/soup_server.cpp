#include "http/soup_server.h"

#include <libsoup/soup.h>

#include <memory>
#include <stdexcept>

#include "util/text.h"

namespace talvane::http {

namespace {

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

struct BytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

struct UriListFree {
  void operator()(GSList* uris) const { g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref)); }
};

void collect_header(const char* name, const char* value, gpointer target) {
  auto& headers = *static_cast<std::map<std::string, std::string>*>(target);
  const std::string key = ascii_lower(name);
  auto found = headers.find(key);
  if (found == headers.end())
    headers.emplace(key, value);
  else
    found->second += ", " + std::string(value);
}

Request read_request(SoupServerMessage* msg, GHashTable* query) {
  Request request;
  request.method = soup_server_message_get_method(msg);
  GUri* uri = soup_server_message_get_uri(msg);
  request.path = g_uri_get_path(uri);
  soup_message_headers_foreach(soup_server_message_get_request_headers(msg), collect_header, &request.headers);
  if (query != nullptr) {
    GHashTableIter iter;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&iter, query);
    while (g_hash_table_iter_next(&iter, &key, &value)) {
      request.query.emplace(static_cast<const char*>(key), value != nullptr ? static_cast<const char*>(value) : "");
    }
  }
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  std::unique_ptr<GBytes, BytesUnref> bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  if (data != nullptr && size > 0) request.body.assign(data, size);
  return request;
}

void write_response(SoupServerMessage* msg, Response response) {
  soup_server_message_set_status(msg, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  for (const auto& [name, value] : response.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  if (response.status != 204 && !response.content_type.empty()) {
    soup_message_headers_set_content_type(headers, response.content_type.c_str(), nullptr);
    // The body's bytes are handed over, not copied.
    auto* owned = new std::string(std::move(response.body));
    std::unique_ptr<GBytes, BytesUnref> bytes(g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, owned));
    soup_message_body_append_bytes(soup_server_message_get_response_body(msg), bytes.get());
  }
}

}  // namespace

void SoupHttpServer::Unref::operator()(SoupServer* server) const {
  soup_server_disconnect(server);
  g_object_unref(server);
}

namespace {

struct Job {
  SoupServerMessage* msg;  // a reference held while paused
  std::shared_ptr<Deferred> deferred;
  GMainContext* context;
};

gboolean finish_job(gpointer data) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  write_response(job->msg, job->deferred->finish());
  soup_server_message_unpause(job->msg);
  g_object_unref(job->msg);
  return G_SOURCE_REMOVE;
}

void run_job(gpointer data, gpointer) {
  auto* job = static_cast<Job*>(data);
  job->deferred->work();
  g_main_context_invoke(job->context, finish_job, job);
}

// Argon2id at the moderate limits takes 256 MiB each: two at a time at most.
constexpr int kWorkers = 2;

}  // namespace

SoupHttpServer::SoupHttpServer(Dispatch dispatch) : dispatch_(std::move(dispatch)) {
  server_.reset(soup_server_new("server-header", "talvane-server", nullptr));
  if (!server_) throw std::runtime_error("could not create the HTTP server");
  context_ = g_main_context_ref_thread_default();
  workers_ = g_thread_pool_new(run_job, nullptr, kWorkers, FALSE, nullptr);
  if (workers_ == nullptr) throw std::runtime_error("could not start the worker threads");
  auto callback = [](SoupServer*, SoupServerMessage* msg, const char*, GHashTable* query, gpointer self) {
    auto* server = static_cast<SoupHttpServer*>(self);
    Request request = read_request(msg, query);
    Response response = server->dispatch_(request);
    if (response.deferred)
      server->answer_later(msg, std::move(response.deferred));
    else
      write_response(msg, std::move(response));
  };
  soup_server_add_handler(server_.get(), nullptr, callback, this, nullptr);
}

void SoupHttpServer::answer_later(SoupServerMessage* msg, std::shared_ptr<Deferred> deferred) {
  soup_server_message_pause(msg);
  g_object_ref(msg);
  g_thread_pool_push(workers_, new Job{msg, std::move(deferred), context_}, nullptr);
}

SoupHttpServer::~SoupHttpServer() {
  // Running work ends first; queued work and unsent answers are dropped.
  if (workers_ != nullptr) g_thread_pool_free(workers_, TRUE, TRUE);
  if (context_ != nullptr) g_main_context_unref(context_);
}

int SoupHttpServer::listen(int port) {
  std::unique_ptr<GInetAddress, ObjectUnref> loopback(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
  std::unique_ptr<GSocketAddress, ObjectUnref> address(
      g_inet_socket_address_new(loopback.get(), static_cast<guint16>(port)));
  GError* raw_error = nullptr;
  const gboolean listening =
      soup_server_listen(server_.get(), address.get(), static_cast<SoupServerListenOptions>(0), &raw_error);
  std::unique_ptr<GError, ErrorFree> error(raw_error);
  if (!listening) throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + error->message);

  std::unique_ptr<GSList, UriListFree> uris(soup_server_get_uris(server_.get()));
  if (!uris) throw std::runtime_error("the server has no address after listening");
  return g_uri_get_port(static_cast<GUri*>(uris->data));
}

}  // namespace talvane::http
