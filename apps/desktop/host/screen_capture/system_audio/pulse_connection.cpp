/*
 * Turns libpulse's asynchronous interface into blocking calls. open() starts a loop thread and
 * sleeps until the context is ready. Each query then locks the loop, sends a request with a struct
 * on its own stack, and sleeps in wait_for while callbacks on the loop thread fill that struct and
 * signal. Sleeping releases the lock, which is what lets those callbacks run, so the queries must
 * not be called from the loop thread itself.
 */
#include "screen_capture/system_audio/pulse_connection.h"

#include "framework/core/callback_guard.h"

namespace talvane::screen_capture {

namespace {

struct ServerInfoQuery {
  pa_threaded_mainloop* loop;
  std::optional<std::string> default_sink;  // set once the answer came
};

// An answer without a default sink is stored as an empty string, which keeps it apart from no
// answer at all. default_output reports the first as no device and the second as an error.
void on_server_info(pa_context*, const pa_server_info* info, void* data) {
  auto* query = static_cast<ServerInfoQuery*>(data);
  // The waiter is woken whatever happens, or it would wait for ever.
  guarded("sound server info",
          [&] { query->default_sink = info && info->default_sink_name ? info->default_sink_name : ""; });
  pa_threaded_mainloop_signal(query->loop, 0);
}

struct SinkQuery {
  pa_threaded_mainloop* loop;
  std::optional<OutputDevice> device;
  bool finished = false;
};

// Called once per sink and then once more with no info and a nonzero end_of_list, which is
// negative on failure. A failed lookup therefore leaves device unset.
void on_sink_info(pa_context*, const pa_sink_info* info, int end_of_list, void* data) {
  auto* query = static_cast<SinkQuery*>(data);
  guarded("sound output info", [&] {
    if (!info) return;
    // The info belongs to the library and lasts only for this call, so the names are copied into
    // strings. A missing monitor becomes an empty name, which LoopbackStream::build refuses.
    query->device = OutputDevice{info->name, info->monitor_source_name ? info->monitor_source_name : "",
                                 AudioFormat{info->sample_spec.rate, info->sample_spec.channels}};
  });
  if (end_of_list != 0) {
    query->finished = true;
    pa_threaded_mainloop_signal(query->loop, 0);
  }
}

struct SourceQuery {
  pa_threaded_mainloop* loop;
  // Refers to the caller's string, which outlives the query because source_described_as waits
  // before returning.
  const std::string& description;
  std::vector<std::string> names;
  bool finished = false;
};

void on_source_info(pa_context*, const pa_source_info* info, int end_of_list, void* data) {
  auto* query = static_cast<SourceQuery*>(data);
  guarded("sound source info", [&] {
    if (info && info->description && query->description == info->description) query->names.emplace_back(info->name);
  });
  if (end_of_list != 0) {
    query->finished = true;
    pa_threaded_mainloop_signal(query->loop, 0);
  }
}

}  // namespace

Result<std::unique_ptr<PulseConnection>> PulseConnection::open() {
  std::unique_ptr<PulseConnection> connection(new PulseConnection());
  connection->loop_.reset(pa_threaded_mainloop_new());
  if (!connection->loop_) return error("cannot create the sound server's event loop");
  pa_threaded_mainloop_set_name(connection->loop_.get(), "talvane-loopback");
  connection->context_.reset(pa_context_new(pa_threaded_mainloop_get_api(connection->loop_.get()), "Talvane"));
  if (!connection->context_) return error("cannot create a sound server context");

  pa_context* context = connection->context_.get();
  pa_context_set_state_callback(context, &PulseConnection::on_context_state, connection.get());
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return error(connection->last_error());
  }
  // Until this point no other thread touches the context, so the setup above needs no lock.
  if (pa_threaded_mainloop_start(connection->loop_.get()) < 0) {
    return error("cannot start the sound server's event loop");
  }
  connection->loop_running_ = true;

  // Declared after connection, so an early return unlocks before the connection is destroyed. The
  // destructor joins the loop thread, which could not finish while this lock was held.
  LoopLock lock(connection->loop());
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) break;
    if (!PA_CONTEXT_IS_GOOD(state)) return error(connection->last_error());
    // A wake-up may come for any state change, such as connecting or authorizing, so the state is
    // read again each time.
    pa_threaded_mainloop_wait(connection->loop());
  }
  return connection;
}

PulseConnection::~PulseConnection() {
  // Without a context the loop was never started, and loop_ frees itself if it exists.
  if (!context_) return;
  if (loop_running_) {
    {
      LoopLock lock(loop());
      // Unhooked first, so that the state change caused by disconnecting does not call back into
      // an object being destroyed.
      pa_context_set_state_callback(context(), nullptr, nullptr);
      pa_context_disconnect(context());
    }
    stop_loop();
  } else {
    // Reached when open() failed before the thread ran or when stop_loop() was called earlier, as
    // close_record_stream does. No loop thread is left to lock out.
    pa_context_set_state_callback(context(), nullptr, nullptr);
    pa_context_disconnect(context());
  }
  // The context goes before the loop whose interface it was made with.
  context_.reset();
}

void PulseConnection::stop_loop() {
  if (!loop_running_) return;
  pa_threaded_mainloop_stop(loop());
  loop_running_ = false;
}

// The context holds just one error number, so this must be read before another call on the context
// can replace it.
std::string PulseConnection::last_error() const { return pa_strerror(pa_context_errno(context())); }

void PulseConnection::on_context_state(pa_context*, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseConnection*>(self)->loop(), 0);
}

// Takes over the caller's reference to the operation and drops it on every return path.
bool PulseConnection::wait_for(pa_operation* operation) {
  OperationHandle owned(operation);
  while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
    // A context that fails cancels its operations and wakes us through its state callback.
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context()))) return false;
    pa_threaded_mainloop_wait(loop());
  }
  // A cancelled operation has also stopped running, but it counts as a failure.
  return pa_operation_get_state(operation) == PA_OPERATION_DONE;
}

Result<std::optional<OutputDevice>> PulseConnection::default_output() {
  LoopLock lock(loop());
  ServerInfoQuery server{loop(), std::nullopt};
  pa_operation* asked = pa_context_get_server_info(context(), on_server_info, &server);
  if (!asked || !wait_for(asked) || !server.default_sink) return error(last_error());
  if (server.default_sink->empty()) return std::optional<OutputDevice>();

  SinkQuery sink{loop(), std::nullopt};
  asked = pa_context_get_sink_info_by_name(context(), server.default_sink->c_str(), on_sink_info, &sink);
  if (!asked || !wait_for(asked) || !sink.device) return error(last_error());
  return std::move(sink.device);
}

Result<std::string> PulseConnection::source_described_as(const std::string& description) {
  LoopLock lock(loop());
  SourceQuery query{loop(), description, {}};
  pa_operation* asked = pa_context_get_source_info_list(context(), on_source_info, &query);
  if (!asked || !wait_for(asked) || !query.finished) return error(last_error());
  if (query.names.empty()) return error("no microphone is called \"" + description + "\"");
  // Names are collected rather than just the first kept, so that an ambiguous description can be
  // told from a unique one.
  if (query.names.size() > 1) return error("more than one microphone is called \"" + description + "\"");
  return std::move(query.names.front());
}

}  // namespace talvane::screen_capture
