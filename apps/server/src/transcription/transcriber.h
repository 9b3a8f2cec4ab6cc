#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/recogniser.h"
#include "speech/waveform_peaks.h"
#include "transcription/recognition_pool.h"

namespace talvane::transcription {

// Recognition itself failed (the model would not load, the decoder broke).
struct RecognitionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Transcript {
  std::vector<speech::RecognisedWord> words;  // in time order, seconds from the start
  double seconds = 0;                         // the recording's length
  bool finished = true;                       // false when stopped early
};

// Decodes the recording, cuts it at its pauses and recognises the pieces on
// the pool side by side. The same decode reads the recording's waveform,
// handed to `decoded` as soon as the whole file is decoded, while the pieces
// are still being recognised. `progress` gets whole per cents now and then;
// `keep_going` false stops early. Throws speech::DecodeError for a file
// without readable audio, RecognitionError when recognition fails.
Transcript transcribe_file(const std::string& path, RecognitionPool& pool,
                           const std::function<void(const speech::WaveformPeaks&)>& decoded,
                           const std::function<void(int)>& progress, const std::function<bool()>& keep_going);

}  // namespace talvane::transcription
