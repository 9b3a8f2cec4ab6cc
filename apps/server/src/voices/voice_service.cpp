/*
 * Makes reading voices on a small pool of threads and keeps the MP3 files on disk. A processing
 * row handed to generate is queued; make then reads the upload's transcript, writes the audio and
 * marks the row ready or failed. The stopping flag is shared with those threads: once it is set,
 * jobs end early and leave their rows processing, which is how resume finds them at the next
 * start. Sample clips bypass the pool and are made on first request.
 */
#include "voices/voice_service.h"

#include <filesystem>
#include <fstream>

#include "util/crypto.h"
#include "util/log.h"
#include "voices/voice_generator.h"

namespace talvane::voices {

namespace fs = std::filesystem;

namespace {

// Two threads: one flite and one espeak-ng voice can be made side by side.
constexpr size_t kGenerationThreads = 2;
constexpr size_t kQueueLength = 1024;

// What the sample clips say.
const char* const kSampleTexts[kSampleCount] = {
    "Hello, this is how I sound when I read your sessions aloud.",
    "Let's go over the main points of today's lecture together.",
    "The mitochondria is often called the powerhouse of the cell.",
    "Here is a quick summary of what we covered this week.",
    "Photosynthesis turns light, water and carbon dioxide into sugar.",
    "I can read your notes to you while you review the slides.",
    "The French Revolution began in seventeen eighty nine.",
    "Take a moment to think about the question before you answer.",
    "A prime number has exactly two different divisors.",
    "Let me read the next section of the transcript for you.",
    "Water boils at one hundred degrees Celsius at sea level.",
    "Good study habits start with short, regular sessions.",
    "The speed of light is about three hundred thousand kilometres a second.",
    "Shakespeare wrote plays, poems and a great many sonnets.",
    "Listening again is a good way to remember what you heard.",
    "An atom is made of protons, neutrons and electrons.",
    "Pause me at any time, and carry on when you are ready.",
    "Thank you for listening. I hope this helps you learn.",
};

}  // namespace

VoiceService::VoiceService(AppContext& ctx)
    : ctx_(ctx),
      storage_(ctx.options),
      root_((fs::path(ctx.options.data_dir) / "voices").string()),
      pool_(kGenerationThreads, kQueueLength) {
  // Creates the parent folder too, so root_ exists before any voice is written.
  fs::create_directories(fs::path(root_) / "samples");
}

// The flag is set before any member is destroyed. The pool goes first, so jobs not yet begun
// return at once and a running one stops at its next piece.
VoiceService::~VoiceService() { stopping_ = true; }

void VoiceService::resume() {
  // Meant to be called once, before requests are served: a voice queued since the start is
  // processing too and would be queued twice.
  for (const auto& record : reading_voices_in_progress(ctx_.db)) generate(record);
}

void VoiceService::generate(const VoiceRow& record) {
  // The record is copied into the job, since the caller's row may be gone when it runs.
  pool_.push([this, record] { make(record); });
}

std::string VoiceService::audio_path(const std::string& record_id) const {
  return (fs::path(root_) / (record_id + ".mp3")).string();
}

// n must be from 0 to 17, as it indexes the texts unchecked. A file under the final name is taken
// as finished, because clips arrive there only by rename.
std::string VoiceService::sample_path(const ReadingVoice& voice, int n) const {
  const std::string path = (fs::path(root_) / "samples" / (voice.id + "-" + std::to_string(n) + ".mp3")).string();
  if (fs::exists(path)) return path;
  const std::string clip = read_aloud_clip(voice, kSampleTexts[n]);
  // Two first requests at once each write their own file; the rename keeps one whole.
  const std::string partial = path + "." + new_uuid() + ".partial";
  {
    // The inner block closes the stream, and so writes out its buffer, before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(clip.data(), static_cast<std::streamsize>(clip.size()));
    if (!out) throw std::runtime_error("cannot write the sample clip " + partial);
  }
  fs::rename(partial, path);
  return path;
}

void VoiceService::make(const VoiceRow& record) {
  if (stopping_) return;
  const ReadingVoice* voice = find_reading_voice(record.voice_id);
  try {
    // Thrown inside the try so that a row whose voice is no longer in the catalogue ends as failed
    // instead of staying in progress.
    if (voice == nullptr) throw std::runtime_error("This server has no voice " + record.voice_id + ".");
    const auto transcript = find_voice(ctx_.db, record.upload_id, kDefaultVoiceId);
    if (!transcript || transcript->status != "ready") throw std::runtime_error("The upload has no transcript to read.");
    const auto words = nlohmann::json::parse(transcript->alignment_json);
    // The file gets its final name before the row turns ready, so a client told that the voice is
    // ready can fetch it.
    const auto timed = read_aloud_to_file(*voice, words, audio_path(record.id), stopping_);
    finish_reading_voice(ctx_.db, record.id, timed.dump());
    log_line("voices: made " + record.voice_id + " for upload " + record.upload_id);
  } catch (const std::exception& error) {
    if (stopping_) return;  // made again at the next start
    log_line("voices: " + record.voice_id + " for upload " + record.upload_id + " failed: " + error.what());
    fail_reading_voice(ctx_.db, record.id, error.what());
  }
}

}  // namespace talvane::voices
