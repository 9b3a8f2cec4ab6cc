#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

typedef struct ps_decoder_s ps_decoder_t;

namespace talvane::speech {

inline constexpr int kSampleRate = 16000;

// One recognised word; times in seconds from the start of the audio fed.
struct RecognisedWord {
  std::string text;
  double start = 0;
  double end = 0;
};

// A PocketSphinx decoder with the English model. Not thread-safe: one thread
// uses it at a time. Loading the model takes about half a second, so
// decoders are kept in a RecogniserPool and reused.
class Recogniser {
 public:
  Recogniser();
  Recogniser(const Recogniser&) = delete;
  Recogniser& operator=(const Recogniser&) = delete;
  ~Recogniser();

  // One utterance at a time: begin, feed 16 kHz mono samples, end.
  void begin();
  void feed(std::span<const int16_t> samples);
  // The best guess so far, as plain lower-case words.
  std::string partial_text();
  std::vector<RecognisedWord> end();

  // A whole utterance in one call.
  std::vector<RecognisedWord> recognise(std::span<const int16_t> samples);

 private:
  ps_decoder_t* decoder_ = nullptr;
  bool in_utterance_ = false;
};

// Idle decoders, handed out and taken back; at most `keep` are kept idle.
class RecogniserPool {
 public:
  explicit RecogniserPool(size_t keep) : keep_(keep) {}

  struct Lease {
    RecogniserPool* pool;
    std::unique_ptr<Recogniser> recogniser;
    Lease(RecogniserPool* pool, std::unique_ptr<Recogniser> recogniser)
        : pool(pool), recogniser(std::move(recogniser)) {}
    Lease(Lease&&) = default;
    Lease(const Lease&) = delete;
    ~Lease() {
      if (recogniser) pool->give_back(std::move(recogniser));
    }
    Recogniser& operator*() const { return *recogniser; }
    Recogniser* operator->() const { return recogniser.get(); }
  };

  // An idle decoder, or a new one (loaded on the calling thread).
  Lease take();
  // Frees the idle decoders (about 90 MB each).
  void drop_idle();

 private:
  void give_back(std::unique_ptr<Recogniser> recogniser);

  size_t keep_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Recogniser>> idle_;
};

}  // namespace talvane::speech
