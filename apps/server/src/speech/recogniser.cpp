#include "speech/recogniser.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <stdexcept>

namespace talvane::speech {

namespace {

constexpr const char* kModelDir = "/usr/share/pocketsphinx/model/en-us";

// Loading writes the library's globals (its log setting, the front end's
// warping parameters): one load at a time.
std::mutex& load_mutex() {
  static std::mutex mutex;
  return mutex;
}

// "on(2)" names the second pronunciation of "on"; fillers such as "<sil>"
// and "[NOISE]" are not words at all.
bool clean_word(const char* raw, std::string& out) {
  if (raw == nullptr || raw[0] == '\0' || raw[0] == '<' || raw[0] == '[' || raw[0] == '+') return false;
  out = raw;
  if (const auto paren = out.find('('); paren != std::string::npos && paren > 0) out.resize(paren);
  return !out.empty();
}

}  // namespace

Recogniser::Recogniser() {
  const std::string dir(kModelDir);
  const std::string hmm = dir + "/en-us";
  const std::string lm = dir + "/en-us.lm.bin";
  const std::string dict = dir + "/cmudict-en-us.dict";
  std::lock_guard lock(load_mutex());
  // The library logs every step of every utterance to stderr otherwise.
  err_set_logfp(nullptr);
  // The decoder's own silence removal misplaces word times after a pause
  // (measured: 15 s late after 10 s of speech); pauses are found before it.
  // Capping the active models and words per frame saves about a third of
  // the time with the same words on our test speech.
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                                 dict.c_str(), "-remove_silence", "no", "-maxhmmpf", "3000", "-maxwpf", "5", nullptr);
  if (config == nullptr) throw std::runtime_error("the speech model's settings were refused");
  decoder_ = ps_init(config);
  cmd_ln_free_r(config);  // the decoder holds its own reference
  if (decoder_ == nullptr)
    throw std::runtime_error(std::string("the English speech model could not be loaded from ") + kModelDir);
}

Recogniser::~Recogniser() {
  if (in_utterance_) ps_end_utt(decoder_);
  ps_free(decoder_);
}

void Recogniser::begin() {
  if (in_utterance_) ps_end_utt(decoder_);
  // Word times count from the start of the stream: each utterance starts one.
  if (ps_start_stream(decoder_) < 0 || ps_start_utt(decoder_) < 0)
    throw std::runtime_error("the recogniser could not start an utterance");
  in_utterance_ = true;
}

void Recogniser::feed(std::span<const int16_t> samples) {
  if (!in_utterance_) begin();
  if (samples.empty()) return;
  if (ps_process_raw(decoder_, samples.data(), samples.size(), FALSE, FALSE) < 0)
    throw std::runtime_error("the recogniser failed on the audio");
}

std::string Recogniser::partial_text() {
  if (!in_utterance_) return {};
  int32 score = 0;
  const char* hyp = ps_get_hyp(decoder_, &score);
  return hyp != nullptr ? hyp : "";
}

std::vector<RecognisedWord> Recogniser::end() {
  std::vector<RecognisedWord> words;
  if (!in_utterance_) return words;
  in_utterance_ = false;
  if (ps_end_utt(decoder_) < 0) throw std::runtime_error("the recogniser could not finish the utterance");
  const double frame_rate = cmd_ln_int32_r(ps_get_config(decoder_), "-frate");
  for (ps_seg_t* seg = ps_seg_iter(decoder_); seg != nullptr; seg = ps_seg_next(seg)) {
    RecognisedWord word;
    if (!clean_word(ps_seg_word(seg), word.text)) continue;
    int start_frame = 0;
    int end_frame = 0;
    ps_seg_frames(seg, &start_frame, &end_frame);
    word.start = start_frame / frame_rate;
    // The end frame is the word's last frame, inclusive.
    word.end = (end_frame + 1) / frame_rate;
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<RecognisedWord> Recogniser::recognise(std::span<const int16_t> samples) {
  begin();
  feed(samples);
  return end();
}

RecogniserPool::Lease RecogniserPool::take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto recogniser = std::move(idle_.back());
      idle_.pop_back();
      return Lease(this, std::move(recogniser));
    }
  }
  return Lease(this, std::make_unique<Recogniser>());
}

void RecogniserPool::drop_idle() {
  std::vector<std::unique_ptr<Recogniser>> idle;
  {
    std::lock_guard lock(mutex_);
    idle.swap(idle_);
  }
}

void RecogniserPool::give_back(std::unique_ptr<Recogniser> recogniser) {
  std::lock_guard lock(mutex_);
  if (idle_.size() < keep_) idle_.push_back(std::move(recogniser));
}

}  // namespace talvane::speech
