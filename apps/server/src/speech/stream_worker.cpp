/*
 * Recognises one stream on a thread of its own. Callers queue samples or raw frames under the
 * mutex; run takes them in order, parses frames, feeds the transcriber and hands results to
 * deliver_ on this thread. Stopping discards whatever is still queued.
 */
#include "speech/stream_worker.h"

#include "speech/realtime_protocol.h"

namespace talvane::speech {

StreamWorker::StreamWorker(RecogniserPool& pool, double silence_threshold_seconds, Deliver deliver)
    : deliver_(std::move(deliver)) {
  // Started after deliver_ is set, since run may report a failure at once.
  thread_ = std::thread([this, &pool, silence_threshold_seconds] { run(pool, silence_threshold_seconds); });
}

StreamWorker::~StreamWorker() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void StreamWorker::push(std::vector<int16_t> samples) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queued_samples_ += samples.size();
    queue_.push_back(std::move(samples));
  }
  wake_.notify_one();
}

void StreamWorker::push_frame(std::string text) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The text is still unread, so it counts as one full chunk; run subtracts the same amount.
    queued_samples_ += kChunkSamples;
    queue_.push_back(std::move(text));
  }
  wake_.notify_one();
}

void StreamWorker::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    queued_samples_ = 0;
  }
  wake_.notify_one();
}

double StreamWorker::backlog_seconds() const {
  std::lock_guard lock(mutex_);
  return static_cast<double>(queued_samples_) / kSampleRate;
}

void StreamWorker::run(RecogniserPool& pool, double silence_threshold_seconds) {
  try {
    // May load a model, which then delays this thread alone. The lease returns the decoder when
    // the try block is left.
    auto recogniser = pool.take();
    LiveTranscriber transcriber(*recogniser, silence_threshold_seconds);
    while (true) {
      std::variant<std::vector<int16_t>, std::string> next;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Tested before the queue, which stop has emptied.
        if (stopping_) break;
        next = std::move(queue_.front());
        queue_.pop_front();
        queued_samples_ -=
            std::holds_alternative<std::string>(next) ? kChunkSamples : std::get<std::vector<int16_t>>(next).size();
      }
      if (auto* text = std::get_if<std::string>(&next)) {
        auto frame = read_client_frame(*text);
        if (auto* bad = std::get_if<BadFrame>(&frame)) {
          deliver_({{}, std::move(bad->error), std::nullopt});
          continue;
        }
        next = std::move(std::get<AudioChunk>(frame).samples);
      }
      // Runs without the lock, so pushing and stopping need not wait for recognition.
      auto events = transcriber.push(std::get<std::vector<int16_t>>(next));
      if (!events.empty()) deliver_({std::move(events), std::nullopt, std::nullopt});
    }
  } catch (const std::exception& error) {
    deliver_({{}, std::nullopt, std::string(error.what())});
  }
  // Set last, after failures too, so a join that follows has almost nothing to wait for.
  finished_ = true;
}

}  // namespace talvane::speech
