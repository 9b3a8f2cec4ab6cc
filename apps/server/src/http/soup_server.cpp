#include "http/soup_server.h"

#include <libsoup/soup.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>

#include "http/request_checks.h"
#include "http/router.h"
#include "util/log.h"
#include "util/text.h"

namespace talvane::http {

namespace {

constexpr const char* kStateKey = "talvane-request";
constexpr const char* kFileKey = "talvane-file-body";
constexpr const char* kPiecesKey = "talvane-streamed-body";
constexpr size_t kFileChunk = 64 * 1024;

// libsoup knows no phrase for some statuses the server uses.
const char* reason_phrase(int status) {
  switch (status) {
    case 421:
      return "Misdirected Request";
    case 429:
      return "Too Many Requests";
    default:
      return soup_status_get_phrase(static_cast<guint>(status));
  }
}

struct BytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

// What is known of one request between its headers and its handler.
struct MessageState {
  Request head;
  size_t limit = 0;
  size_t received = 0;
  bool answered = false;  // answered from its headers; the body is dropped
  bool cut = false;       // answered and its connection taken over
  std::unique_ptr<BodySink> sink;
};

MessageState* state_of(SoupServerMessage* msg) {
  return static_cast<MessageState*>(g_object_get_data(G_OBJECT(msg), kStateKey));
}

void collect_header(const char* name, const char* value, gpointer target) {
  auto& headers = *static_cast<std::map<std::string, std::string>*>(target);
  const std::string key = ascii_lower(name);
  auto found = headers.find(key);
  if (found == headers.end())
    headers.emplace(key, value);
  else
    found->second += ", " + std::string(value);
}

std::string address_text(GSocketAddress* address) {
  if (address == nullptr || !G_IS_INET_SOCKET_ADDRESS(address)) return {};
  gchar* text = g_inet_address_to_string(g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(address)));
  std::string result = text;
  g_free(text);
  return result;
}

Request read_head(SoupServerMessage* msg, GHashTable* query) {
  Request request;
  request.method = soup_server_message_get_method(msg);
  request.path = g_uri_get_path(soup_server_message_get_uri(msg));
  request.segments = split_path(request.path);
  request.remote_address = address_text(soup_server_message_get_remote_address(msg));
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
  return request;
}

// A file body goes out a piece at a time, each read as the one before has
// been written.
struct FileStream {
  std::shared_ptr<FileBody> file;
  int64_t position = 0;
  int64_t remaining = 0;
};

void append_file_piece(SoupServerMessage* msg, FileStream& stream) {
  SoupMessageBody* body = soup_server_message_get_response_body(msg);
  if (stream.remaining <= 0) {
    soup_message_body_complete(body);
    return;
  }
  const size_t want = static_cast<size_t>(std::min<int64_t>(stream.remaining, kFileChunk));
  auto* piece = static_cast<char*>(g_malloc(want));
  const ssize_t got = ::pread(stream.file->fd, piece, want, stream.position);
  if (got <= 0) {
    g_free(piece);
    // The file shrank under us: end short, and the client sees a cut answer.
    log_line("error: a stored file ended before its answer did");
    stream.remaining = 0;
    soup_message_body_complete(body);
    return;
  }
  stream.position += got;
  stream.remaining -= got;
  std::unique_ptr<GBytes, BytesUnref> bytes(g_bytes_new_take(piece, static_cast<gsize>(got)));
  soup_message_body_append_bytes(body, bytes.get());
}

// A streamed body: a timer on the loop appends the next piece and wakes the
// writer, which pauses itself again once it has sent what it has. The state
// lives as long as the message; `over` is set when the client has gone or
// the answer is out, and the timer then stops touching the message.
struct PieceStream {
  std::shared_ptr<StreamedBody> streamed;
  size_t next = 0;
  bool over = false;
  GSource* timer = nullptr;  // a reference while it runs

  void stop_timer() {
    if (timer == nullptr) return;
    g_source_destroy(timer);
    g_source_unref(timer);
    timer = nullptr;
  }
};

gboolean append_next_piece(gpointer data) {
  auto* msg = static_cast<SoupServerMessage*>(data);
  auto* stream = static_cast<PieceStream*>(g_object_get_data(G_OBJECT(msg), kPiecesKey));
  if (stream == nullptr || stream->over) {
    if (stream != nullptr) stream->stop_timer();
    return G_SOURCE_REMOVE;
  }
  SoupMessageBody* body = soup_server_message_get_response_body(msg);
  const auto& pieces = stream->streamed->pieces;
  if (stream->next < pieces.size()) {
    const std::string& piece = pieces[stream->next++];
    soup_message_body_append(body, SOUP_MEMORY_COPY, piece.data(), piece.size());
  }
  const bool last = stream->next >= pieces.size();
  if (last) soup_message_body_complete(body);
  soup_server_message_unpause(msg);
  if (!last) return G_SOURCE_CONTINUE;
  stream->stop_timer();
  return G_SOURCE_REMOVE;
}

void start_piece_stream(SoupServerMessage* msg, std::shared_ptr<StreamedBody> streamed) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  soup_message_body_set_accumulate(soup_server_message_get_response_body(msg), FALSE);
  auto* stream = new PieceStream{std::move(streamed)};
  g_object_set_data_full(G_OBJECT(msg), kPiecesKey, stream,
                         [](gpointer data) { delete static_cast<PieceStream*>(data); });
  auto stop = +[](SoupServerMessage* ended, gpointer) {
    auto* state = static_cast<PieceStream*>(g_object_get_data(G_OBJECT(ended), kPiecesKey));
    if (state == nullptr) return;
    state->over = true;
    state->stop_timer();
  };
  g_signal_connect(msg, "finished", G_CALLBACK(stop), nullptr);
  g_signal_connect(msg, "disconnected", G_CALLBACK(stop), nullptr);
  // The first piece goes out with the headers; the timer, on the message's
  // own loop, holds a reference of its own so the message outlives it.
  append_next_piece(msg);
  if (stream->next < stream->streamed->pieces.size()) {
    const auto interval = static_cast<guint>(std::max<int64_t>(1, stream->streamed->interval.count()));
    stream->timer = g_timeout_source_new(interval);
    g_source_set_callback(stream->timer, append_next_piece, g_object_ref(msg), g_object_unref);
    g_source_attach(stream->timer, g_main_context_get_thread_default());
  }
}

void write_response(SoupServerMessage* msg, Response response) {
  soup_server_message_set_status(msg, static_cast<guint>(response.status), reason_phrase(response.status));
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  for (const auto& [name, value] : response.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  if (response.status == 204 || response.content_type.empty()) return;
  soup_message_headers_set_content_type(headers, response.content_type.c_str(), nullptr);
  if (response.streamed) {
    start_piece_stream(msg, std::move(response.streamed));
    return;
  }
  SoupMessageBody* body = soup_server_message_get_response_body(msg);
  if (response.file) {
    soup_message_headers_set_content_length(headers, response.file->length);
    soup_message_body_set_accumulate(body, FALSE);  // what is written is let go
    auto* stream = new FileStream{response.file, response.file->offset, response.file->length};
    g_object_set_data_full(G_OBJECT(msg), kFileKey, stream,
                           [](gpointer data) { delete static_cast<FileStream*>(data); });
    g_signal_connect(msg, "wrote-chunk", G_CALLBACK(+[](SoupServerMessage* written, gpointer data) {
                       append_file_piece(written, *static_cast<FileStream*>(data));
                     }),
                     stream);
    append_file_piece(msg, *stream);
    return;
  }
  // The body's bytes are handed over, not copied.
  auto* owned = new std::string(std::move(response.body));
  std::unique_ptr<GBytes, BytesUnref> bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, owned));
  soup_message_body_append_bytes(body, bytes.get());
}

// The whole answer as bytes, for a connection taken over from libsoup.
std::string answer_bytes(const Response& response) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason_phrase(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) {
    if (ascii_lower(name) != "connection") out += name + ": " + value + "\r\n";
  }
  out += "Content-Type: " + response.content_type + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += response.body;
  return out;
}

}  // namespace

// A request handed to the workers, paused on the loop until its answer is back.
struct SoupHttpServer::Pending {
  Loop* loop;
  SoupServerMessage* msg;  // a reference held while paused
  Request request;
  Response answer;
};

namespace {
struct ServerUnref {
  void operator()(SoupServer* server) const {
    soup_server_disconnect(server);
    g_object_unref(server);
  }
};
}  // namespace

// A GLib loop with a libsoup server of its own; everything of the server's
// runs on it.
struct SoupHttpServer::Loop {
  SoupHttpServer* owner = nullptr;
  GMainContext* context = nullptr;  // a reference
  std::unique_ptr<SoupServer, ServerUnref> server;
  std::unique_ptr<Connections> connections;
  GMainLoop* running = nullptr;  // a loop of its own thread
  std::thread thread;

  // Ends the loop's thread, which lets its server go first.
  void stop() {
    if (!thread.joinable()) return;
    g_main_context_invoke(
        context,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        running);
    thread.join();
  }

  ~Loop() {
    stop();
    connections.reset();
    server.reset();
    if (running != nullptr) g_main_loop_unref(running);
    if (context != nullptr) g_main_context_unref(context);
  }
};

SoupHttpServer::SoupHttpServer(Service& service, Settings settings)
    : service_(service),
      settings_(settings),
      main_(std::make_unique<Loop>()),
      workers_(settings.workers, settings.waiting_requests),
      general_(settings.general.threads, settings.general.waiting, settings.general.bound, settings.general.yield),
      password_hashing_(settings.password_hashing.threads, settings.password_hashing.waiting,
                        settings.password_hashing.bound, settings.password_hashing.yield),
      speech_(settings.speech.threads, settings.speech.waiting, settings.speech.bound, settings.speech.yield) {
  main_->context = g_main_context_ref_thread_default();
  serve(*main_);
  for (size_t i = 0; i < std::max<size_t>(settings_.request_loops, 1); ++i) {
    request_loops_.push_back(std::make_unique<Loop>());
    start_request_loop(*request_loops_.back());
  }
}

SoupHttpServer::~SoupHttpServer() {
  // The loops stop before the workers, which then hand what they finish to
  // queues no longer run; the loops themselves go after the workers.
  for (auto& loop : request_loops_) loop->stop();
}

void SoupHttpServer::serve(Loop& loop) {
  loop.owner = this;
  loop.server.reset(soup_server_new("server-header", "talvane-server", nullptr));
  if (!loop.server) throw std::runtime_error("could not create the HTTP server");
  SoupServer* server = loop.server.get();
  loop.connections = std::make_unique<Connections>(server, settings_.idle_timeout);
  // permessage-deflate inflates a message whole before any size limit sees
  // it: a frame of 60 KB becomes 60 MB. No WebSocket route takes it.
  soup_server_remove_websocket_extension(server, SOUP_TYPE_WEBSOCKET_EXTENSION_DEFLATE);

  soup_server_add_early_handler(
      server, nullptr,
      [](SoupServer*, SoupServerMessage* msg, const char*, GHashTable* query, gpointer data) {
        auto& on = *static_cast<Loop*>(data);
        on.owner->on_headers(on, msg, query);
      },
      &loop, nullptr);
  soup_server_add_handler(
      server, nullptr,
      [](SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer data) {
        auto& on = *static_cast<Loop*>(data);
        on.owner->on_request(on, msg);
      },
      &loop, nullptr);
  auto ended =
      +[](SoupServer*, SoupServerMessage* msg, gpointer data) { static_cast<Loop*>(data)->connections->ended(msg); };
  g_signal_connect(server, "request-finished", G_CALLBACK(ended), &loop);
  g_signal_connect(server, "request-aborted", G_CALLBACK(ended), &loop);
}

void SoupHttpServer::start_request_loop(Loop& loop) {
  loop.context = g_main_context_new();
  loop.running = g_main_loop_new(loop.context, FALSE);
  std::promise<void> ready;
  loop.thread = std::thread([this, &loop, &ready] {
    g_main_context_push_thread_default(loop.context);
    bool serving = false;
    try {
      serve(loop);
      serving = true;
      ready.set_value();
    } catch (...) {
      ready.set_exception(std::current_exception());
    }
    if (serving) g_main_loop_run(loop.running);
    loop.connections.reset();
    loop.server.reset();
    g_main_context_pop_thread_default(loop.context);
  });
  try {
    ready.get_future().get();
  } catch (...) {
    loop.thread.join();
    throw;
  }
}

SoupServer* SoupHttpServer::native() const { return main_->server.get(); }

int SoupHttpServer::listen(int port) {
  return main_->connections->listen(port,
                                    [this](GSocketConnection* connection, bool plain) { place(connection, plain); });
}

void SoupHttpServer::place(GSocketConnection* connection, bool plain) {
  // WebSockets, and whatever cannot be told yet, stay with the main loop.
  if (!plain) {
    main_->connections->adopt(connection);
    return;
  }
  Loop& loop = *request_loops_[next_loop_++ % request_loops_.size()];
  struct Handover {
    Loop* loop;
    GSocketConnection* connection;  // a reference
  };
  g_main_context_invoke_full(
      loop.context, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto& handed = *static_cast<Handover*>(data);
        handed.loop->connections->adopt(handed.connection);
        return G_SOURCE_REMOVE;
      },
      new Handover{&loop, G_SOCKET_CONNECTION(g_object_ref(connection))},
      [](gpointer data) {
        auto* handed = static_cast<Handover*>(data);
        g_object_unref(handed->connection);
        delete handed;
      });
}

void SoupHttpServer::on_headers(Loop& loop, SoupServerMessage* msg, void* query) {
  loop.connections->began(msg);
  auto* state = new MessageState;
  g_object_set_data_full(G_OBJECT(msg), kStateKey, state,
                         [](gpointer data) { delete static_cast<MessageState*>(data); });
  state->head = read_head(msg, static_cast<GHashTable*>(query));

  Admission admission;
  if (&loop != main_.get() && is_websocket_upgrade(state->head)) {
    // Browsers open each WebSocket on a connection of its own, which the main
    // loop keeps; this one began with plain requests, and this loop has no
    // WebSocket handlers.
    admission.answer = service_.refuse(state->head, 400, "Open a WebSocket on a new connection.", "upgrade-refused");
    admission.answer->headers["Connection"] = "close";
  } else {
    try {
      admission = service_.admit(state->head);
    } catch (const std::exception& error) {
      log_line(std::string("error: admitting ") + state->head.method + " request: " + error.what());
      admission.answer = service_.refuse(state->head, 500, "Something went wrong on the server.", "internal");
    }
  }

  SoupMessageHeaders* headers = soup_server_message_get_request_headers(msg);
  const bool sized = soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH;
  const auto declared = static_cast<uint64_t>(soup_message_headers_get_content_length(headers));
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  auto count_chunks = [&loop, msg] {
    g_signal_connect(msg, "got-chunk", G_CALLBACK(+[](SoupServerMessage* chunked, GBytes* chunk, gpointer on) {
                       gsize size = 0;
                       const auto* data = static_cast<const char*>(g_bytes_get_data(chunk, &size));
                       auto& of = *static_cast<Loop*>(on);
                       of.owner->on_chunk(of, chunked, data, size);
                     }),
                     &loop);
  };

  if (admission.answer) {
    // Answered from the headers: the body is read and dropped, up to the
    // usual limit, keeping the connection for the next request.
    state->answered = true;
    state->limit = kJsonBodyLimit;
    soup_message_body_set_accumulate(body, FALSE);
    if (sized && declared > state->limit) {
      state->cut = true;
      loop.connections->answer_and_close(msg, answer_bytes(*admission.answer));
      return;
    }
    // A client that waits to be told to send its body will not send it now;
    // one that sends it all the same must not have it read as a request.
    if (soup_message_headers_get_expectations(headers) & SOUP_EXPECTATION_CONTINUE)
      admission.answer->headers["Connection"] = "close";
    write_response(msg, std::move(*admission.answer));
    if (!sized) count_chunks();
    return;
  }
  state->limit = admission.body_limit;
  if (sized && declared > state->limit) {
    cut_short(loop, msg, 413, "The request body is too large.", "body-too-large");
    return;
  }
  if (admission.sink) {
    state->sink = std::move(admission.sink);
    soup_message_body_set_accumulate(body, FALSE);
  }
  if (!sized || state->sink) count_chunks();
}

void SoupHttpServer::on_chunk(Loop& loop, SoupServerMessage* msg, const char* data, size_t size) {
  MessageState* state = state_of(msg);
  if (state == nullptr || state->cut) return;
  state->received += size;
  if (state->received > state->limit) {
    cut_short(loop, msg, 413, "The request body is too large.", "body-too-large");
    return;
  }
  if (!state->sink || state->answered) return;
  try {
    state->sink->write(std::string_view(data, size));
  } catch (const HttpError& error) {
    cut_short(loop, msg, error.status, error.what(), error.code);
  } catch (const std::exception& error) {
    log_line(std::string("error: storing a request body: ") + error.what());
    cut_short(loop, msg, 500, "Something went wrong on the server.", "internal");
  }
}

void SoupHttpServer::cut_short(Loop& loop, SoupServerMessage* msg, int status, const std::string& message,
                               const std::string& code) {
  MessageState* state = state_of(msg);
  state->cut = true;
  state->sink.reset();  // what it took so far is thrown away
  const Response answer = service_.refuse(state->head, status, message, code);
  loop.connections->answer_and_close(msg, answer_bytes(answer));
}

void SoupHttpServer::on_request(Loop& loop, SoupServerMessage* msg) {
  MessageState* state = state_of(msg);
  if (state == nullptr || state->answered || state->cut) return;
  auto pending = std::make_shared<Pending>();
  pending->loop = &loop;
  pending->msg = msg;
  pending->request = std::move(state->head);
  if (state->sink) {
    pending->request.body_sink = std::shared_ptr<BodySink>(std::move(state->sink));
  } else {
    std::unique_ptr<GBytes, BytesUnref> bytes(soup_message_body_flatten(soup_server_message_get_request_body(msg)));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    if (data != nullptr && size > 0) pending->request.body.assign(data, size);
  }
  soup_server_message_pause(msg);
  g_object_ref(msg);
  if (!workers_.try_push([this, pending] { run(pending); })) {
    Response busy = service_.refuse(pending->request, 503, "The server is busy. Try again in a moment.", "busy");
    busy.headers["Retry-After"] = "1";
    pending->answer = std::move(busy);
    write_response(msg, std::move(pending->answer));
    soup_server_message_unpause(msg);
    g_object_unref(msg);
  }
}

void SoupHttpServer::run(const std::shared_ptr<Pending>& pending) {
  Response response;
  try {
    response = service_.handle(pending->request);
  } catch (const std::exception& error) {
    log_line(std::string("error: handling a request: ") + error.what());
    response = service_.refuse(pending->request, 500, "Something went wrong on the server.", "internal");
  }
  if (!response.deferred) {
    deliver(pending, std::move(response));
    return;
  }
  auto deferred = response.deferred;
  const bool queued =
      lane(deferred->lane)
          .try_push([deferred] { deferred->work(); },
                    [this, pending, deferred] {
                      workers_.push_first([this, pending, deferred] { deliver(pending, deferred->finish()); });
                    });
  if (!queued) {
    // As a rate limit answers: the client may come back shortly.
    Response busy =
        service_.refuse(pending->request, 429, "Too many requests are waiting. Try again in a moment.", "busy");
    busy.headers["Retry-After"] = "1";
    deliver(pending, std::move(busy));
  }
}

WorkerPool& SoupHttpServer::lane(SlowLane lane) {
  switch (lane) {
    case SlowLane::PasswordHashing:
      return password_hashing_;
    case SlowLane::Speech:
      return speech_;
    case SlowLane::General:
      break;
  }
  return general_;
}

void SoupHttpServer::deliver(const std::shared_ptr<Pending>& pending, Response response) {
  pending->answer = std::move(response);
  // Always through the loop's own queue, even when the loop has stopped
  // (then never): the message may only be touched there.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        Pending& answered = **static_cast<std::shared_ptr<Pending>*>(data);
        write_response(answered.msg, std::move(answered.answer));
        soup_server_message_unpause(answered.msg);
        g_object_unref(answered.msg);
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Pending>(pending),
      [](gpointer data) { delete static_cast<std::shared_ptr<Pending>*>(data); });
  g_source_attach(source, pending->loop->context);
  g_source_unref(source);
}

}  // namespace talvane::http
