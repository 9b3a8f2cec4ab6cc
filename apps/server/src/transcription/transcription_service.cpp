#include "transcription/transcription_service.h"

#include <chrono>
#include <cmath>

#include "speech/audio_file_decoder.h"
#include "speech/waveform_peaks.h"
#include "transcription/sentences.h"
#include "transcription/study_aids.h"
#include "transcription/transcriber.h"
#include "transcription/transcription_store.h"
#include "transcription/waveform_store.h"
#include "uploads/media_facts.h"
#include "util/log.h"

namespace talvane::transcription {

namespace {

// A recording that brought the server down this often is not tried again.
constexpr int64_t kMaxAttempts = 3;
// Decoders cost about 90 MB each: kept while recordings come, freed once
// none has come for this long.
constexpr auto kDecoderIdleLifetime = std::chrono::minutes(10);
// Waveforms of older recordings waiting for their decode; more are asked for again later.
constexpr size_t kWaveformQueueLength = 64;

double round_ms(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

constexpr int kOnlySpeaker = 0;

// `TranscriptWord`s: text, start and end in seconds, and the speaker.
std::string words_json(const std::vector<std::vector<speech::RecognisedWord>>& sentences) {
  nlohmann::json words = nlohmann::json::array();
  for (const auto& sentence : sentences)
    for (const auto& word : sentence)
      // The recogniser does not tell voices apart: every word is the one speaker's.
      words.push_back({{"text", word.text},
                       {"start", round_ms(word.start)},
                       {"end", round_ms(word.end)},
                       {"speaker_id", kOnlySpeaker}});
  return words.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The waveform comes with the decode: failing to store it fails nothing else.
void keep_waveform(db::Database& db, const std::string& upload_id, const speech::WaveformPeaks& peaks) {
  try {
    save_waveform(db, upload_id, peaks.peaks(), static_cast<double>(peaks.samples()) / speech::kSampleRate);
  } catch (const std::exception& error) {
    log_line(std::string("error: storing a waveform: ") + error.what());
  }
}

void keep_waveform_failure(db::Database& db, const std::string& upload_id, const std::string& reason) {
  try {
    save_waveform_failure(db, upload_id, reason);
  } catch (const std::exception& error) {
    log_line(std::string("error: storing why a recording has no waveform: ") + error.what());
  }
}

}  // namespace

TranscriptionService::TranscriptionService(db::Database& db, uploads::UploadEvents& events,
                                           speech::RecogniserPool& recognisers, size_t threads)
    : db_(db),
      inbox_(std::make_shared<Inbox>()),
      recognisers_(recognisers),
      pool_(recognisers, threads),
      waveforms_(1, kWaveformQueueLength) {
  // Queued even while the service stops: the queue is what the next start takes up.
  events.subscribe(
      [&db](const uploads::CompletedUpload& upload) {
        if (uploads::is_media_upload(upload.type, upload.mime_type))
          enqueue_transcription(db, upload.upload_id, upload.path);
      },
      [inbox = inbox_] {
        {
          std::lock_guard lock(inbox->mutex);
          inbox->woken = true;
        }
        inbox->wake.notify_one();
      });
}

void TranscriptionService::start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

TranscriptionService::~TranscriptionService() {
  stopping_ = true;
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->closed = true;
  }
  inbox_->wake.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TranscriptionService::run() {
  auto last_work = std::chrono::steady_clock::now();
  while (!stopping_) {
    std::optional<PendingTranscription> next;
    {
      std::unique_lock lock(inbox_->mutex);
      if (inbox_->closed) return;
      inbox_->woken = false;
      try {
        next = next_transcription(db_);
      } catch (const std::exception& error) {
        log_line(std::string("error: reading the transcription queue: ") + error.what());
      }
      if (!next) {
        if (std::chrono::steady_clock::now() - last_work > kDecoderIdleLifetime) recognisers_.drop_idle();
        // Woken once a stored upload's transaction has committed; looking
        // again now and then costs little.
        inbox_->wake.wait_for(lock, std::chrono::seconds(2), [this] { return inbox_->woken || inbox_->closed; });
        continue;
      }
    }
    transcribe(next->upload_id, next->media_path, next->attempts);
    last_work = std::chrono::steady_clock::now();
  }
}

void TranscriptionService::read_waveform(const std::string& upload_id, const std::string& media_path) {
  {
    std::lock_guard lock(waveforms_mutex_);
    if (!waveforms_waiting_.insert(upload_id).second) return;
  }
  const bool queued = waveforms_.try_push([this, upload_id, media_path] {
    decode_waveform(upload_id, media_path);
    std::lock_guard lock(waveforms_mutex_);
    waveforms_waiting_.erase(upload_id);
  });
  if (queued) return;
  std::lock_guard lock(waveforms_mutex_);
  waveforms_waiting_.erase(upload_id);
}

void TranscriptionService::decode_waveform(const std::string& upload_id, const std::string& media_path) {
  speech::WaveformPeaks peaks;
  try {
    speech::decode_audio_file(
        media_path, [&](std::span<const int16_t> samples, const speech::DecodeProgress&) { peaks.push(samples); },
        [this] { return !stopping_; });
  } catch (const speech::DecodeError& error) {
    keep_waveform_failure(db_, upload_id, error.what());
    return;
  } catch (const std::exception& error) {
    log_line(std::string("error: reading a waveform: ") + error.what());
    return;
  }
  // Cut short by a stop: read again when next asked for.
  if (!stopping_) keep_waveform(db_, upload_id, peaks);
}

void TranscriptionService::transcribe(const std::string& upload_id, const std::string& media_path, int64_t attempts) {
  auto record_failure = [&](const std::string& reason) {
    log_line(std::string("transcription failed: ") + reason);
    try {
      fail_transcription(db_, upload_id, reason);
    } catch (const std::exception& error) {
      log_line(std::string("error: recording a failed transcription: ") + error.what());
    }
  };
  if (attempts >= kMaxAttempts) {
    record_failure("Transcription was interrupted too often and was given up.");
    return;
  }
  try {
    start_transcription(db_, upload_id);
    // The page can draw the waveform while the words are still being recognised.
    const auto transcript = transcribe_file(
        media_path, pool_, [&](const speech::WaveformPeaks& peaks) { keep_waveform(db_, upload_id, peaks); },
        [&](int percent) { set_transcription_progress(db_, upload_id, percent); }, [this] { return !stopping_; });
    if (!transcript.finished) {
      // Stopped by a shutdown, not by the file: the next start tries again.
      requeue_transcription(db_, upload_id);
      return;
    }
    const auto sentences = group_sentences(transcript.words);
    std::vector<Sentence> shaped;
    for (const auto& sentence : sentences) shaped.push_back(make_sentence(sentence));
    const auto aids = make_study_aids(shaped);
    const auto json = words_json(sentences);
    complete_transcription(db_, upload_id, json, aids);
    log_line(std::string("transcription complete: ") + std::to_string(static_cast<int>(transcript.seconds)) +
             " s of audio, " + std::to_string(transcript.words.size()) + " words");
  } catch (const speech::DecodeError& error) {
    keep_waveform_failure(db_, upload_id, error.what());
    record_failure(error.what());
  } catch (const RecognitionError& error) {
    record_failure(error.what());
  } catch (const std::exception& error) {
    log_line(std::string("error: transcription: ") + error.what());
    record_failure("The recording could not be transcribed on this computer.");
  }
}

}  // namespace talvane::transcription
