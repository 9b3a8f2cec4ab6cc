/*
 * Turns one audio file into timed words. Each decoded block of samples feeds both the waveform
 * peaks and a splitter, whose speech segments go to the pool as tasks. The tasks put their words
 * into a shared Job under its mutex and count themselves done. Once the file is decoded, the
 * caller waits for the done count to reach the submitted one, then joins the results.
 */
#include "transcription/transcriber.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "speech/audio_file_decoder.h"
#include "speech/pause_splitter.h"

namespace talvane::transcription {

namespace {

// What the segments' tasks share with the caller; it outlives a caller that stops early.
struct Job {
  std::mutex mutex;
  std::condition_variable changed;
  // One slot per segment, in the order they were cut, so the words stay in time order whichever
  // task ends first.
  std::vector<std::vector<speech::RecognisedWord>> results;
  size_t submitted = 0;
  size_t done = 0;
  double done_seconds = 0;
  std::optional<std::string> failure;
};

}  // namespace

Transcript transcribe_file(const std::string& path, RecognitionPool& pool,
                           const std::function<void(const speech::WaveformPeaks&)>& decoded,
                           const std::function<void(int)>& progress, const std::function<bool()>& keep_going) {
  speech::WaveformPeaks peaks;
  auto job = std::make_shared<Job>();
  std::optional<double> total_seconds;
  int reported = -1;
  auto report = [&](double decoded_seconds) {
    double done_seconds = 0;
    {
      std::lock_guard lock(job->mutex);
      done_seconds = job->done_seconds;
    }
    // While the length is unknown, the amount decoded so far stands in for it, so the percentage
    // can fall as that grows. With 30 s recognised out of 120 s it is 25.
    const double total = std::max(total_seconds.value_or(decoded_seconds), decoded_seconds);
    if (total <= 0) return;
    // Held at 99 because work remains after recognition; 100 is written together with the stored
    // result.
    const int percent = std::min(99, static_cast<int>(done_seconds / total * 100));
    if (percent != reported) progress(reported = percent);
  };

  speech::PauseSplitter splitter([&](speech::AudioSegment segment) {
    size_t index = 0;
    {
      std::lock_guard lock(job->mutex);
      index = job->submitted++;
      job->results.emplace_back();
    }
    const double seconds = static_cast<double>(segment.samples.size()) / speech::kSampleRate;
    // A silent segment needs no recogniser, but it must still count as done or the wait below
    // would not end. Its result slot stays empty.
    if (!segment.has_speech) {
      std::lock_guard lock(job->mutex);
      ++job->done;
      job->done_seconds += seconds;
      return;
    }
    auto shared = std::make_shared<speech::AudioSegment>(std::move(segment));
    // Captures by value, since a task may still run after a stopped transcribe_file has returned
    // and its locals are gone.
    auto finish = [job, index, seconds](std::vector<speech::RecognisedWord> words, std::optional<std::string> failure) {
      {
        std::lock_guard lock(job->mutex);
        job->results[index] = std::move(words);
        if (failure && !job->failure) job->failure = std::move(failure);
        ++job->done;
        job->done_seconds += seconds;
      }
      job->changed.notify_all();
    };
    pool.submit({[shared, finish, keep_going](speech::Recogniser& recogniser) {
                   // Work queued before a stop is dropped quickly.
                   if (!keep_going()) return finish({}, std::nullopt);
                   auto words = recogniser.recognise(shared->samples);
                   // The recogniser gets this segment's samples alone, so its times are shifted: a
                   // word at 1.5 s in a segment starting at 60 s becomes 61.5 s.
                   for (auto& word : words) {
                     word.start += shared->start;
                     word.end += shared->start;
                   }
                   finish(std::move(words), std::nullopt);
                 },
                 [finish](const std::string& error) { finish({}, error); }});
  });

  Transcript transcript;
  transcript.seconds = speech::decode_audio_file(
      path,
      [&](std::span<const int16_t> samples, const speech::DecodeProgress& decoded) {
        if (decoded.total_seconds) total_seconds = decoded.total_seconds;
        peaks.push(samples);
        splitter.push(samples);
        report(decoded.decoded_seconds);
      },
      keep_going);
  if (!keep_going()) {
    transcript.finished = false;
    return transcript;
  }
  decoded(peaks);
  // Has to come before the wait, which takes the submitted count as final.
  splitter.finish();

  std::unique_lock lock(job->mutex);
  while (job->done < job->submitted) {
    // The timeout lets a stop be noticed even when no task signals, and keeps progress reports
    // coming.
    job->changed.wait_for(lock, std::chrono::milliseconds(500));
    if (!keep_going()) {
      transcript.finished = false;
      return transcript;
    }
    const double seconds = transcript.seconds;
    // report locks the same non-recursive mutex, so calling it with the lock held would deadlock.
    lock.unlock();
    total_seconds = seconds;
    report(seconds);
    lock.lock();
  }
  // One failed segment fails the whole file, with the first error that was recorded.
  if (job->failure) throw RecognitionError("Speech recognition failed: " + *job->failure + ".");
  for (auto& words : job->results)
    transcript.words.insert(transcript.words.end(), std::make_move_iterator(words.begin()),
                            std::make_move_iterator(words.end()));
  return transcript;
}

}  // namespace talvane::transcription
