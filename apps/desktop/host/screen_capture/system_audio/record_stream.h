#pragma once
// What every record stream of ours does with the sound server: connect with short fragments,
// read what came, and close without a callback running after.
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "framework/core/result.h"
#include "screen_capture/system_audio/pulse_connection.h"

namespace talvane::screen_capture {

// Connects `stream` to `source` with fragments of about `fragment_microseconds` and waits
// until it is ready; the error text is the server's. The caller holds the loop's lock.
Status connect_record_stream(PulseConnection& pulse, pa_stream* stream, const std::string& source,
                             uint64_t fragment_microseconds, pa_stream_flags_t flags);

// Hands each readable fragment to `keep`, in order; a hole (no data) is skipped, since gaps are
// never filled with invented silence. False when the server refused a read. Runs in a read
// callback, so `keep` must not throw.
bool read_fragments(pa_stream* stream, const std::function<void(std::span<const std::byte>)>& keep);

// Unhooks and disconnects the stream, ends the loop's thread, then frees the stream before the
// connection: no callback runs after it returns.
void close_record_stream(std::unique_ptr<PulseConnection>& connection, StreamHandle& stream);

}  // namespace talvane::screen_capture
