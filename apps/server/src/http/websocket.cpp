/*
 * Upgrades requests to libsoup WebSockets and puts a stream of its own between each one and its
 * socket, where frames can be counted, held, dropped or changed. A request passes the Origin
 * check, the caller's check and the handshake; once the 101 is written, the connection is taken
 * over and wrapped. Incoming bytes go from `unread` through a sift into `ready`, which libsoup
 * reads; outgoing frames are followed as the socket takes them. The stream's three objects share
 * one State per connection, which has no lock, so calls for a connection belong on its loop's
 * thread.
 */
#include "http/websocket.h"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "http/response.h"
#include "util/log.h"

namespace talvane::http::websocket {

namespace {

// Read from the socket at a time.
constexpr size_t kReadChunk = 16 * 1024;
// Reads that find only frames to drop before the loop gets its turn back.
constexpr int kReadsAtOnce = 16;

struct FrameHeader {
  bool fin = false;
  uint8_t opcode = 0;
  uint64_t length = 0;  // of the payload
  size_t size = 0;      // of the header itself, with its mask
};

// The frame header at the start of `bytes`; nullopt while it is not all there.
std::optional<FrameHeader> read_header(std::string_view bytes) {
  // Two bytes are the least a header can have; they tell how long the rest of it is.
  if (bytes.size() < 2) return std::nullopt;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  FrameHeader header;
  header.fin = (byte(0) & 0x80) != 0;
  header.opcode = byte(0) & 0x0f;
  header.length = byte(1) & 0x7f;
  header.size = 2;
  // A 7-bit length of 126 or 127 is a marker: the real length follows in 2 or 8 bytes, high byte
  // first. The bytes 81 FE 01 00 give width 2, length 256 and, with the 4 mask bytes counted
  // below, a header of 8 bytes.
  if (header.length >= 126) {
    const size_t width = header.length == 126 ? 2 : 8;
    if (bytes.size() < 2 + width) return std::nullopt;
    header.length = 0;
    for (size_t i = 0; i < width; ++i) header.length = (header.length << 8) | byte(2 + i);
    header.size += width;
  }
  // The mask key counts as part of the header, so that what follows a header is exactly `length`
  // bytes of payload.
  if ((byte(1) & 0x80) != 0) header.size += 4;
  if (bytes.size() < header.size) return std::nullopt;
  return header;
}

// Opcodes with the 0x08 bit (close, ping, pong) may come between the fragments of a message, so
// they must not count toward its size.
bool is_control(uint8_t opcode) { return (opcode & 0x08) != 0; }
constexpr uint8_t kCloseOpcode = 0x08;

// Whether libsoup sends this close code as it is.
bool soup_sends(gushort code) {
  switch (code) {
    case 1000:
    case 1001:
    case 1002:
    case 1003:
    case 1007:
    case 1008:
    case 1009:
    case 1011:
      return true;
    default:
      // 3000 to 4999 are the codes left to libraries and applications. For a code refused here,
      // such as 1012, close() has libsoup send another and Outgoing puts the real one in.
      return code >= 3000 && code < 5000;
  }
}

// The connection's socket, under the stream libsoup wraps it in; -1 when there is none.
int socket_of(GIOStream* stream) {
  if (G_IS_SOCKET_CONNECTION(stream))
    return g_socket_get_fd(g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream)));
  // Asking g_object_get for a property the class lacks would log a GLib warning, so the property
  // is looked up first. One layer of wrapping is looked through, no more.
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(stream), "base-iostream") == nullptr) return -1;
  GIOStream* base = nullptr;
  g_object_get(stream, "base-iostream", &base, nullptr);
  const int fd =
      G_IS_SOCKET_CONNECTION(base) ? g_socket_get_fd(g_socket_connection_get_socket(G_SOCKET_CONNECTION(base))) : -1;
  // g_object_get returned a reference of its own. The descriptor still belongs to the socket and
  // is not to be closed by whoever gets it from here.
  if (base != nullptr) g_object_unref(base);
  return fd;
}

// The frames libsoup writes, followed as they go out: how much of what we
// sent has been written, and where the code of a close frame is.
struct Outgoing {
  std::string header;  // of the frame under way, while it is not all there
  uint64_t left = 0;   // of its payload
  uint64_t at = 0;     // of its payload, written so far
  uint8_t opcode = 0;
  uint64_t data_written = 0;      // payload of data frames
  unsigned short close_code = 0;  // what the next close frame carries in place of libsoup's

  // Follows `size` bytes; with `patch`, a copy of them, writes the close code there.
  void walk(const char* bytes, size_t size, char* patch) {
    // A write can end anywhere, even inside a header, so the position is kept across calls. Header
    // bytes are gathered one at a time until read_header can make sense of them; payload is
    // skipped in one step, as far as this piece reaches.
    for (size_t i = 0; i < size;) {
      if (left == 0) {
        header += bytes[i++];
        if (const auto read = read_header(header)) {
          opcode = read->opcode;
          left = read->length;
          at = 0;
          header.clear();
        }
        continue;
      }
      const auto take = static_cast<size_t>(std::min<uint64_t>(left, size - i));
      // The code is the first two payload bytes of a close frame, high byte first, and a server's
      // frames are not masked, so the bytes can be replaced directly: 1012 becomes 03 F4. `at`
      // keeps this right when the two bytes go out in separate writes.
      if (opcode == kCloseOpcode && close_code != 0) {
        for (size_t k = 0; k < take && at + k < 2; ++k)
          if (patch != nullptr) patch[i + k] = static_cast<char>(at + k == 0 ? close_code >> 8 : close_code & 0xff);
        // Once both bytes have passed, the code is used up and later writes need no patched copy.
        if (at + take >= 2) close_code = 0;
      }
      // Control frames are left out because `queued` does not count them either; backlog()
      // compares the two.
      if (!is_control(opcode)) data_written += take;
      at += take;
      left -= take;
      i += take;
    }
  }
};

// What the stream of one WebSocket knows, shared by its parts.
struct State : std::enable_shared_from_this<State> {
  std::string path;
  Limits limits;
  GIOStream* base = nullptr;  // the upgraded connection, a reference
  int fd = -1;
  // Weak, since the WebSocket holds the stream and the stream holds this State: a strong reference
  // would make a cycle that is never freed.
  GWeakRef connection;  // the WebSocket over this stream
  // Cancelled when reading may go on past a frame held for accept().
  GCancellable* wake = g_cancellable_new();

  // Coming in.
  std::string unread;          // read from the socket, not looked at yet
  // Reading from the socket goes on only once this is empty, which keeps both buffers small
  // however much the peer sends.
  std::string ready;           // looked at, for libsoup
  uint64_t payload_left = 0;   // of the frame under way
  bool passing = true;         // whether that frame goes to libsoup
  uint64_t message_bytes = 0;  // of the message under way, over its fragments so far
  // Payload of the data frames let through before accept(), over all messages together; it may not
  // pass `limits.message_bytes`.
  uint64_t taken_before_accept = 0;
  bool accepted = false;
  bool waiting = false;  // a data frame waits for accept()
  bool closing = false;  // data frames are dropped

  // Going out.
  uint64_t queued = 0;  // payload of the data frames handed to libsoup
  Outgoing out;

  // Takes over the caller's reference to `base_`. Without `accept_later` the connection counts as
  // accepted from the start and no frame is ever held.
  State(std::string path_, Limits limits_, GIOStream* base_)
      : path(std::move(path_)), limits(limits_), base(base_), fd(socket_of(base_)), accepted(!limits_.accept_later) {
    g_weak_ref_init(&connection, nullptr);
  }
  // A copy would release `base` and `wake` twice, and GLib knows the weak reference by its
  // address.
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    g_weak_ref_clear(&connection);
    g_object_unref(wake);
    g_object_unref(base);
  }

  GPollableInputStream* base_input() const { return G_POLLABLE_INPUT_STREAM(g_io_stream_get_input_stream(base)); }
  GPollableOutputStream* base_output() const { return G_POLLABLE_OUTPUT_STREAM(g_io_stream_get_output_stream(base)); }

  // Reading goes on, data frames or not.
  void go_on() {
    // Callers set `accepted` or `closing` first. Either one keeps sift() from waiting again, so
    // `wake`, which stays cancelled, is needed just once.
    waiting = false;
    g_cancellable_cancel(wake);
  }

  // Moves what was read to `ready`: whole frames and their headers, but
  // those past the limits, which are dropped. Stops at a data frame that
  // must wait for accept().
  void sift() {
    // A close begun by either side, or by libsoup for a fault, ends what is taken.
    if (!closing && !socket_open()) closing = true;
    size_t at = 0;
    while (at < unread.size()) {
      // Payload of a frame already judged is passed or dropped as it comes, without waiting for
      // the whole frame.
      if (payload_left > 0) {
        const auto take = static_cast<size_t>(std::min<uint64_t>(payload_left, unread.size() - at));
        if (passing) ready.append(unread, at, take);
        at += take;
        payload_left -= take;
        continue;
      }
      const auto header = read_header(std::string_view(unread).substr(at));
      // The start of a header stays in `unread` until more bytes arrive.
      if (!header) break;
      // Judged by the header alone, before any of the payload is kept.
      bool pass = header->length <= limits.message_bytes;
      if (!is_control(header->opcode)) {
        // Control frames still pass while closing, so the peer's close frame can reach libsoup.
        if (closing) {
          // The header is not consumed: after accept() the same frame is read again from its
          // start. With a limit of 1000, frames of 600 and 500 bytes let the first through and
          // hold the second. A single frame over the limit is also held here and is judged as too
          // big only after accept().
          pass = false;
        } else if (!accepted && taken_before_accept + header->length > limits.message_bytes) {
          waiting = true;
          break;
        } else if (message_bytes + header->length > limits.message_bytes) {
          pass = false;
          too_big();
        } else {
          // Fragments add up until one with `fin` ends the message. With a limit of 1000,
          // fragments of 600 and 300 pass and bring the sum to 900; one of 200 more is then
          // dropped and closes the connection with 1009.
          message_bytes = header->fin ? 0 : message_bytes + header->length;
          if (!accepted) taken_before_accept += header->length;
        }
      } else if (!pass) {
        too_big();
      }
      if (pass) ready.append(unread, at, header->size);
      at += header->size;
      payload_left = header->length;
      // Remembered for the payload, which may be spread over several later reads.
      passing = pass;
    }
    // Removed once at the end, so that many small frames do not each shift the rest of the buffer.
    unread.erase(0, at);
  }

  bool socket_open() {
    auto* socket = static_cast<SoupWebsocketConnection*>(g_weak_ref_get(&connection));
    if (socket == nullptr) return true;  // not made yet
    const bool open = soup_websocket_connection_get_state(socket) == SOUP_WEBSOCKET_STATE_OPEN;
    g_object_unref(socket);
    return open;
  }

  // Called while libsoup reads: the close waits for the loop's next turn.
  void too_big() {
    // Set at once, not in the idle callback, so that data frames left in the same buffer are
    // dropped too.
    closing = true;
    // The callback holds its own share of the State, since the stream may be gone by the time it
    // runs; the weak reference then tells whether there is still a WebSocket to close.
    auto* self = new std::shared_ptr<State>(shared_from_this());
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          const auto& state = *static_cast<std::shared_ptr<State>*>(data);
          if (auto* socket = static_cast<SoupWebsocketConnection*>(g_weak_ref_get(&state->connection))) {
            log_line("WS " + state->path + " 1009 (a message over " + std::to_string(state->limits.message_bytes) +
                     " bytes)");
            close(socket, SOUP_WEBSOCKET_CLOSE_TOO_BIG, "Message too big");
            g_object_unref(socket);
          }
          return G_SOURCE_REMOVE;
        },
        self, [](gpointer data) { delete static_cast<std::shared_ptr<State>*>(data); });
  }
};

// The three GObjects of the stream libsoup is given: its input, its output,
// and the two together.

struct TalvaneSocketInput {
  GInputStream parent_instance;
  // GObject allocates instances as plain memory and runs no C++ constructors, so the shared_ptr
  // lives on the heap and is deleted in finalize.
  std::shared_ptr<State>* state;
};
struct TalvaneSocketInputClass {
  GInputStreamClass parent_class;
};
struct TalvaneSocketOutput {
  GOutputStream parent_instance;
  std::shared_ptr<State>* state;
};
struct TalvaneSocketOutputClass {
  GOutputStreamClass parent_class;
};
struct TalvaneSocketStream {
  GIOStream parent_instance;
  std::shared_ptr<State>* state;
  GInputStream* input;
  GOutputStream* output;
};
struct TalvaneSocketStreamClass {
  GIOStreamClass parent_class;
};

void talvane_socket_input_pollable_init(GPollableInputStreamInterface* iface);
void talvane_socket_output_pollable_init(GPollableOutputStreamInterface* iface);

// The macros define the `_get_type` functions and the `_parent_class` pointers used below, and
// expect the `_init` and `_class_init` functions under these exact names.
G_DEFINE_TYPE_WITH_CODE(TalvaneSocketInput, talvane_socket_input, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_INPUT_STREAM, talvane_socket_input_pollable_init))
G_DEFINE_TYPE_WITH_CODE(TalvaneSocketOutput, talvane_socket_output, G_TYPE_OUTPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_OUTPUT_STREAM, talvane_socket_output_pollable_init))
G_DEFINE_TYPE(TalvaneSocketStream, talvane_socket_stream, G_TYPE_IO_STREAM)

State& input_state(gpointer stream) { return **reinterpret_cast<TalvaneSocketInput*>(stream)->state; }
State& output_state(gpointer stream) { return **reinterpret_cast<TalvaneSocketOutput*>(stream)->state; }

gssize not_blocking_only(GError** error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "A WebSocket's stream does not block");
  return -1;
}

gssize would_block(GError** error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK, "Nothing to read now");
  return -1;
}

// Gives libsoup sifted bytes, reading the socket only when none are left over. Frames ahead of a
// held one are still handed out; after them, the answer is "would block" until accept() or
// close().
gssize input_read_nonblocking(GPollableInputStream* stream, void* buffer, gsize count, GError** error) {
  State& state = input_state(stream);
  for (int reads = 0;; ++reads) {
    if (!state.waiting) state.sift();
    if (!state.ready.empty()) break;
    // A peer sending nothing but dropped frames could keep this loop busy for good; after 16 reads
    // of 16 KiB, 256 KiB in all, the other connections get their turn.
    if (state.waiting || reads == kReadsAtOnce) return would_block(error);
    char chunk[kReadChunk];
    const gssize got =
        g_pollable_input_stream_read_nonblocking(state.base_input(), chunk, sizeof chunk, nullptr, error);
    // Zero is the end of the stream and -1 an error, "would block" among them; both go to libsoup
    // as they are.
    if (got <= 0) return got;
    state.unread.append(chunk, static_cast<size_t>(got));
  }
  const size_t given = std::min(count, state.ready.size());
  std::memcpy(buffer, state.ready.data(), given);
  state.ready.erase(0, given);
  return static_cast<gssize>(given);
}

// May be true when the socket holds only frames that will be dropped; the read that follows then
// reports "would block".
gboolean input_is_readable(GPollableInputStream* stream) {
  const State& state = input_state(stream);
  return !state.ready.empty() || (!state.waiting && g_pollable_input_stream_is_readable(state.base_input()));
}

GSource* input_create_source(GPollableInputStream* stream, GCancellable* cancellable) {
  const State& state = input_state(stream);
  // What to wait for depends on the state now. Sifted bytes are ready without the socket, so a
  // timeout of 0 fires on the next turn. While a frame is held, polling the socket would wake the
  // loop again and again for data nobody may take, so `wake` is awaited instead.
  GSource* child = !state.ready.empty() ? g_timeout_source_new(0)
                   : state.waiting      ? g_cancellable_source_new(state.wake)
                                        : g_pollable_input_stream_create_source(state.base_input(), cancellable);
  GSource* source = g_pollable_source_new_full(stream, child, cancellable);
  // The pollable source keeps its own reference to the child.
  g_source_unref(child);
  return source;
}

gboolean can_poll(gpointer) { return TRUE; }

gssize output_write_nonblocking(GPollableOutputStream* stream, const void* buffer, gsize count, GError** error) {
  State& state = output_state(stream);
  const auto* bytes = static_cast<const char*>(buffer);
  std::string patched;
  // The socket may take fewer bytes than offered, so the patching walks a copy of the position.
  // The real one moves below, by what was written; bytes not taken are offered again by libsoup
  // and patched again.
  if (state.out.close_code != 0) {
    patched.assign(bytes, count);
    Outgoing ahead = state.out;
    ahead.walk(bytes, count, patched.data());
    bytes = patched.data();
  }
  const gssize wrote = g_pollable_output_stream_write_nonblocking(state.base_output(), bytes, count, nullptr, error);
  if (wrote > 0) state.out.walk(bytes, static_cast<size_t>(wrote), nullptr);
  return wrote;
}

gboolean output_is_writable(GPollableOutputStream* stream) {
  return g_pollable_output_stream_is_writable(output_state(stream).base_output());
}

GSource* output_create_source(GPollableOutputStream* stream, GCancellable* cancellable) {
  GSource* child = g_pollable_output_stream_create_source(output_state(stream).base_output(), cancellable);
  GSource* source = g_pollable_source_new_full(stream, child, cancellable);
  g_source_unref(child);
  return source;
}

void talvane_socket_input_init(TalvaneSocketInput* self) { self->state = nullptr; }
void talvane_socket_input_finalize(GObject* object) {
  delete reinterpret_cast<TalvaneSocketInput*>(object)->state;
  G_OBJECT_CLASS(talvane_socket_input_parent_class)->finalize(object);
}
void talvane_socket_input_class_init(TalvaneSocketInputClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = talvane_socket_input_finalize;
  // GInputStream's blocking calls end up here and fail, as there is no blocking path through the
  // sift.
  G_INPUT_STREAM_CLASS(klass)->read_fn = [](GInputStream*, void*, gsize, GCancellable*, GError** error) {
    return not_blocking_only(error);
  };
}
void talvane_socket_input_pollable_init(GPollableInputStreamInterface* iface) {
  iface->can_poll = [](GPollableInputStream* stream) { return can_poll(stream); };
  iface->is_readable = input_is_readable;
  iface->create_source = input_create_source;
  iface->read_nonblocking = input_read_nonblocking;
}

void talvane_socket_output_init(TalvaneSocketOutput* self) { self->state = nullptr; }
void talvane_socket_output_finalize(GObject* object) {
  delete reinterpret_cast<TalvaneSocketOutput*>(object)->state;
  G_OBJECT_CLASS(talvane_socket_output_parent_class)->finalize(object);
}
void talvane_socket_output_class_init(TalvaneSocketOutputClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = talvane_socket_output_finalize;
  G_OUTPUT_STREAM_CLASS(klass)->write_fn = [](GOutputStream*, const void*, gsize, GCancellable*, GError** error) {
    return not_blocking_only(error);
  };
}
void talvane_socket_output_pollable_init(GPollableOutputStreamInterface* iface) {
  iface->can_poll = [](GPollableOutputStream* stream) { return can_poll(stream); };
  iface->is_writable = output_is_writable;
  iface->create_source = output_create_source;
  iface->write_nonblocking = output_write_nonblocking;
}

State& stream_state(gpointer stream) { return **reinterpret_cast<TalvaneSocketStream*>(stream)->state; }

void talvane_socket_stream_init(TalvaneSocketStream* self) {
  self->state = nullptr;
  self->input = nullptr;
  self->output = nullptr;
}
void talvane_socket_stream_finalize(GObject* object) {
  auto* self = reinterpret_cast<TalvaneSocketStream*>(object);
  // The stream owns its two halves. Each holds a share of the State, so the connection underneath
  // is released only when the last of the three, and any pending idle callback, is gone.
  g_clear_object(&self->input);
  g_clear_object(&self->output);
  delete self->state;
  G_OBJECT_CLASS(talvane_socket_stream_parent_class)->finalize(object);
}
void talvane_socket_stream_class_init(TalvaneSocketStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = talvane_socket_stream_finalize;
  auto* io = G_IO_STREAM_CLASS(klass);
  io->get_input_stream = [](GIOStream* stream) { return reinterpret_cast<TalvaneSocketStream*>(stream)->input; };
  io->get_output_stream = [](GIOStream* stream) { return reinterpret_cast<TalvaneSocketStream*>(stream)->output; };
  // Closing closes the upgraded connection underneath.
  io->close_fn = [](GIOStream* stream, GCancellable* cancellable, GError** error) {
    return g_io_stream_close(stream_state(stream).base, cancellable, error);
  };
  io->close_async = [](GIOStream* stream, int priority, GCancellable* cancellable, GAsyncReadyCallback callback,
                       gpointer data) {
    // The task keeps the stream alive while the connection closes. Its reference travels as the
    // callback's data and is dropped there, after the result has been passed on.
    GTask* task = g_task_new(stream, cancellable, callback, data);
    g_io_stream_close_async(
        stream_state(stream).base, priority, cancellable,
        [](GObject* base, GAsyncResult* result, gpointer task) {
          GError* error = nullptr;
          if (g_io_stream_close_finish(G_IO_STREAM(base), result, &error))
            g_task_return_boolean(G_TASK(task), TRUE);
          else
            g_task_return_error(G_TASK(task), error);
          g_object_unref(task);
        },
        task);
  };
  io->close_finish = [](GIOStream*, GAsyncResult* result, GError** error) {
    return g_task_propagate_boolean(G_TASK(result), error);
  };
}

GIOStream* new_stream(const std::shared_ptr<State>& state) {
  auto* input = static_cast<TalvaneSocketInput*>(g_object_new(talvane_socket_input_get_type(), nullptr));
  input->state = new std::shared_ptr<State>(state);
  auto* output = static_cast<TalvaneSocketOutput*>(g_object_new(talvane_socket_output_get_type(), nullptr));
  output->state = new std::shared_ptr<State>(state);
  auto* stream = static_cast<TalvaneSocketStream*>(g_object_new(talvane_socket_stream_get_type(), nullptr));
  stream->state = new std::shared_ptr<State>(state);
  // The references from g_object_new pass to the stream, so they are not released here.
  stream->input = G_INPUT_STREAM(input);
  stream->output = G_OUTPUT_STREAM(output);
  return G_IO_STREAM(stream);
}

// Null for a WebSocket over some other stream; callers then go without counting, holding or
// patching. The pointer is borrowed and lasts as long as the connection keeps its stream.
State* state_of(SoupWebsocketConnection* connection) {
  GIOStream* stream = soup_websocket_connection_get_io_stream(connection);
  if (!G_TYPE_CHECK_INSTANCE_TYPE(stream, talvane_socket_stream_get_type())) return nullptr;
  return &stream_state(stream);
}

struct Route {
  std::string path;
  Limits limits;
  Origins origins;
  Check check;
  Opened opened;
  void* data;
};

void switched(SoupServerMessage* msg, gpointer data) {
  // The signal comes for every 1xx answer, so a 100 Continue must not be taken for the upgrade.
  if (soup_server_message_get_status(msg) != SOUP_STATUS_SWITCHING_PROTOCOLS) return;
  g_signal_handlers_disconnect_by_func(msg, reinterpret_cast<gpointer>(switched), data);
  const auto& route = *static_cast<Route*>(data);
  // From here the connection is no longer the server's; the State made next takes over the
  // reference.
  GIOStream* taken = soup_server_message_steal_connection(msg);
  if (taken == nullptr) return;
  const auto state = std::make_shared<State>(route.path, route.limits, taken);
  GIOStream* stream = new_stream(state);
  const char* origin = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Origin");
  SoupWebsocketConnection* connection = soup_websocket_connection_new(
      stream, soup_server_message_get_uri(msg), SOUP_WEBSOCKET_CONNECTION_SERVER, origin, nullptr, nullptr);
  // The WebSocket has its own reference to the stream.
  g_object_unref(stream);
  // Set before `opened` runs, so that sift() and too_big() can find the WebSocket from its first
  // message on.
  g_weak_ref_set(&state->connection, connection);
  route.opened(msg, connection, route.data);
  // `opened` has to take a reference of its own if the WebSocket is to outlive this call.
  g_object_unref(connection);
}

bool origin_allowed(SoupServerMessage* msg, const Origins& origins) {
  const char* origin = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Origin");
  // A request without an Origin is refused too, and the header has to equal an entry in full,
  // scheme and port included.
  return origin != nullptr &&
         std::find(origins.allowed.begin(), origins.allowed.end(), origin) != origins.allowed.end();
}

void upgrade(SoupServer* server, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer data) {
  const auto& route = *static_cast<Route*>(data);
  if (!origin_allowed(msg, route.origins)) {
    log_line("GET " + route.path + " 403 (origin not allowed)");
    refuse(msg, 403, route.origins.refusal, "forbidden");
    return;
  }
  if (route.check != nullptr) route.check(server, msg, path, query, route.data);
  // A status other than 0 means the check has already answered, for instance through refuse(), and
  // the handshake must not overwrite that.
  if (soup_server_message_get_status(msg) != 0) return;
  // On failure libsoup has put its own error answer on the message. On success the 101 is merely
  // prepared; the connection can be taken only after it is written, hence the signal.
  if (soup_websocket_server_process_handshake(msg, nullptr, nullptr, nullptr, nullptr))
    g_signal_connect(msg, "wrote-informational", G_CALLBACK(switched), data);
}

}  // namespace

void refuse(SoupServerMessage* msg, int status, const std::string& message, const std::string& code) {
  const auto answer = error_response(status, message, code);
  // This fills in the answer without sending it. The body is copied because `answer` ends with
  // this function.
  soup_server_message_set_status(msg, static_cast<guint>(status), nullptr);
  soup_server_message_set_response(msg, answer.content_type.c_str(), SOUP_MEMORY_COPY, answer.body.data(),
                                   answer.body.size());
}

void serve(SoupServer* server, const char* path, Limits limits, Origins origins, Check check, Opened opened,
           void* data) {
  // The server owns the Route and deletes it with the handler, while `data` stays the caller's and
  // must live as long. libsoup also calls a handler for paths below its own, so the log shows the
  // registered path, not the one asked for.
  soup_server_add_handler(server, path, upgrade, new Route{path, limits, std::move(origins), check, opened, data},
                          [](gpointer route) { delete static_cast<Route*>(route); });
}

bool is_open(SoupWebsocketConnection* connection) {
  return soup_websocket_connection_get_state(connection) == SOUP_WEBSOCKET_STATE_OPEN;
}

void send_text(SoupWebsocketConnection* connection, const std::string& text) {
  if (!is_open(connection)) return;
  // Counted before the hand-over, so that `data_written` cannot run ahead of `queued`.
  if (State* state = state_of(connection)) state->queued += text.size();
  // Wraps `text` without copying it. The length goes along, so a zero byte inside does not cut the
  // message short.
  GBytes* bytes = g_bytes_new_static(text.data(), text.size());
  soup_websocket_connection_send_message(connection, SOUP_WEBSOCKET_DATA_TEXT, bytes);
  g_bytes_unref(bytes);
}

void send_binary(SoupWebsocketConnection* connection, std::string_view bytes) {
  if (!is_open(connection)) return;
  if (State* state = state_of(connection)) state->queued += bytes.size();
  soup_websocket_connection_send_binary(connection, bytes.data(), bytes.size());
}

void close(SoupWebsocketConnection* connection, unsigned short code, const char* reason) {
  // Makes a second close harmless: the first code and reason stand.
  if (!is_open(connection)) return;
  State* state = state_of(connection);
  if (state != nullptr) {
    // The peer's reply to the close is read past whatever it still sends.
    state->closing = true;
    // Without this, a held data frame would block reading and the peer's close frame behind it
    // would not be seen.
    state->go_on();
  }
  if (!soup_sends(code)) {
    // libsoup sends a stand-in of the same size; the code is put in as it goes out.
    if (state != nullptr) state->out.close_code = code;
    // Whatever the code, it takes two bytes, so the frame's length stays right when 1012 replaces
    // 1008. Over a stream that is not ours nothing is patched and the peer gets 1008.
    code = SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION;
  }
  soup_websocket_connection_close(connection, code, reason);
}

void accept(SoupWebsocketConnection* connection) {
  if (State* state = state_of(connection)) {
    // Set before reading resumes, or the held frame would be held again. Calling this twice does
    // no harm.
    state->accepted = true;
    state->go_on();
  }
}

// Bytes on their way to the peer: payload libsoup has not written yet, plus what the kernel still
// holds unsent or unacknowledged. With 100000 queued, 60000 written and 20000 in the kernel it
// returns 60000. If the socket cannot be asked, the first part alone counts.
size_t backlog(SoupWebsocketConnection* connection) {
  const State* state = state_of(connection);
  if (state == nullptr) return 0;
  int in_kernel = 0;
  if (state->fd < 0 || ioctl(state->fd, SIOCOUTQ, &in_kernel) != 0) in_kernel = 0;
  return static_cast<size_t>(state->queued - std::min(state->queued, state->out.data_written)) +
         static_cast<size_t>(std::max(in_kernel, 0));
}

// True once the backlog passes half of the send buffer as reported by the kernel; Linux reports
// double the size that was set, to cover its own bookkeeping. At 87040 the threshold is 43520
// bytes. A socket that cannot be measured counts as not congested, so its sender is not held back.
bool congested(SoupWebsocketConnection* connection) {
  const State* state = state_of(connection);
  if (state == nullptr || state->fd < 0) return false;
  int buffer = 0;
  socklen_t length = sizeof buffer;
  if (getsockopt(state->fd, SOL_SOCKET, SO_SNDBUF, &buffer, &length) != 0) return false;
  return backlog(connection) > static_cast<size_t>(buffer / 2);
}

}  // namespace talvane::http::websocket
