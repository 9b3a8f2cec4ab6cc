#include "podiums/recording_saver.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "folders/folder_store.h"
#include "podiums/webm_repair.h"
#include "sessions/session_store.h"
#include "uploads/media_facts.h"
#include "uploads/upload_store.h"
#include "util/log.h"
#include "util/unique_fd.h"

namespace talvane::podiums {

namespace fs = std::filesystem;

namespace {

// Long enough for encoders that fell behind on a busy machine to catch up.
constexpr std::chrono::seconds kCloseLimit{120};

// On the disk before the upload says it is stored.
void flush(const std::string& path) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0 || ::fsync(file.get()) != 0) throw std::runtime_error("cannot flush " + path);
}

bool may_file_into(db::Database& db, const std::string& folder_id, const std::string& user_id) {
  const auto folder = folders::find_folder(db, folder_id);
  if (!folder || folder->deleted_at || folder->archived_at) return false;
  const auto role = folders::role_of(db, *folder, user_id);
  return role && access::allows(*role, access::FolderNeed::FileInto);
}

}  // namespace

std::string recordings_folder(const Options& options) { return (fs::path(options.data_dir) / "podiums").string(); }

std::string recording_path(const Options& options, const std::string& session_id) {
  return (fs::path(recordings_folder(options)) / (session_id + ".webm")).string();
}

RecordingSaver::RecordingSaver(AppContext& ctx, Failure on_failure)
    : ctx_(ctx), on_failure_(std::move(on_failure)), storage_(ctx.options), thread_([this] { run(); }) {}

RecordingSaver::~RecordingSaver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void RecordingSaver::ended(std::unique_ptr<WebmRecorder> recorder, const std::string& session_id, Ending ending) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(recorder), session_id, ending, {}});
  }
  wake_.notify_one();
}

void RecordingSaver::run_later(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({nullptr, {}, Ending::Keep, std::move(work)});
  }
  wake_.notify_one();
}

void RecordingSaver::run() {
  for (;;) {
    Job job;
    bool stopping = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      stopping = stopping_;
    }
    try {
      if (job.work) {
        if (!stopping) job.work();
        continue;
      }
      close_file(job);
      // While stopping, files are only closed: their rows say what is left to do.
      if (stopping) continue;
      if (job.ending == Ending::Save) save_recording(job.session_id);
      if (job.ending == Ending::Discard) discard_recording(job.session_id);
    } catch (const std::exception& error) {
      log_line("podium: recording " + job.session_id + " could not be saved: " + error.what());
      // While stopping, whoever would be told is going too; the next start tries again.
      if (const auto recording = stopping ? std::nullopt : find_recording(ctx_.db, job.session_id))
        on_failure_(*recording, error.what());
    }
  }
}

void RecordingSaver::close_file(Job& job) {
  if (!job.recorder) return;
  if (job.ending == Ending::Discard) {
    job.recorder.reset();  // stopped where it is: nothing of it is kept
    return;
  }
  std::string error;
  const bool closed = job.recorder->finish(kCloseLimit, error);
  job.recorder.reset();
  if (closed)
    mark_file_finished(ctx_.db, job.session_id);
  else
    log_line("podium: recording " + job.session_id + " was not closed properly (" + error + "); it is rewritten");
}

void RecordingSaver::save_recording(const std::string& session_id) {
  auto recording = find_recording(ctx_.db, session_id);
  const std::string path = recording_path(ctx_.options, session_id);
  std::error_code ignored;
  if (!recording) {
    fs::remove(path, ignored);  // its rows were deleted (the test controls' reset)
    return;
  }
  if (recording->state != "ended") return;

  if (!recording->upload_id) {
    if (!fs::exists(path) || fs::file_size(path, ignored) == 0) {
      log_line("podium: recording " + session_id + " has nothing recorded");
      fs::remove(path, ignored);
      set_recording_state(ctx_.db, session_id, "empty");
      // No session will come of it: whoever waits for one is told.
      on_failure_(*recording, "Nothing was recorded.");
      return;
    }
    if (!recording->file_finished) {
      // Cut off by a stop: the frames are written again into a file that is closed properly.
      const std::string rewritten = path + ".rewritten";
      std::string error;
      if (rewrite_webm(path, rewritten, error))
        fs::rename(rewritten, path);
      else
        log_line("podium: recording " + session_id + " is kept as it was cut off: " + error);
      fs::remove(rewritten, ignored);
      mark_file_finished(ctx_.db, session_id);
    }
    const auto facts = uploads::read_media_facts(path);
    db::Transaction transaction(ctx_.db);
    const auto owner = sessions::session_owner(ctx_.db, session_id);
    if (owner && *owner != recording->user_id) throw std::runtime_error("its session id belongs to someone else");
    if (!owner) sessions::insert_session(ctx_.db, session_id, recording->user_id, recording->title);
    if (recording->folder_id && may_file_into(ctx_.db, *recording->folder_id, recording->user_id))
      sessions::update_session(ctx_.db, session_id, recording->title, recording->folder_id);
    uploads::NewUpload upload;
    upload.session_id = session_id;
    upload.user_id = recording->user_id;
    upload.type = "qv-video";
    upload.filename = "recording.webm";
    upload.mime_type = "video/webm";
    upload.size_bytes = static_cast<int64_t>(fs::file_size(path));
    if (facts) upload.duration_ms = facts->duration_ms;
    upload.file_extension = "webm";
    recording->upload_id = uploads::insert_upload(ctx_.db, upload);
    set_recording_upload(ctx_.db, session_id, *recording->upload_id);
    transaction.commit();
  }

  const std::string& upload_id = *recording->upload_id;
  const std::string stored = storage_.files.file_path(upload_id);
  if (fs::exists(path)) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);  // a rewritten file came from GStreamer
    flush(path);
    fs::rename(path, stored);
  }
  if (!fs::exists(stored)) throw std::runtime_error("its file is missing");
  const auto upload = uploads::find_upload(ctx_.db, upload_id);
  if (!upload) throw std::runtime_error("its upload is gone");
  {
    // Read before the transaction: probing the file may take seconds on a busy machine,
    // and the write lock would hold up every other writer meanwhile.
    uploads::StoredFacts facts;
    if (upload->storage_state != "stored") {
      facts.size_bytes = static_cast<int64_t>(fs::file_size(stored));
      if (const auto media = uploads::read_media_facts(stored)) {
        facts.duration_ms = media->duration_ms;
        facts.media_type = media->container;
      }
    }
    // Stored and its transcription queued together, as every completed upload is.
    db::Transaction transaction(ctx_.db);
    if (upload->storage_state != "stored") uploads::mark_stored(ctx_.db, upload_id, facts);
    ctx_.upload_events.publish(
        uploads::CompletedUpload{upload_id, session_id, recording->user_id, "qv-video", "video/webm", stored});
    transaction.commit();
  }
  ctx_.upload_events.committed();
  set_recording_state(ctx_.db, session_id, "saved");
  log_line("podium: recording " + session_id + " saved");
}

void RecordingSaver::discard_recording(const std::string& session_id) {
  const std::string path = recording_path(ctx_.options, session_id);
  std::error_code ignored;
  fs::remove(path, ignored);
  fs::remove(path + ".rewritten", ignored);
}

}  // namespace talvane::podiums
