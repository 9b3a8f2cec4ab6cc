// The speech helpers without a server: stream settings and frames, live
// tokens, voice activity and pause cuts, waveform peaks, sentences, and the
// extractive summaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "db/database.h"
#include "db/migrations.h"
#include "speech/live_tokens.h"
#include "speech/live_transcriber.h"
#include "speech/pause_splitter.h"
#include "speech/realtime_protocol.h"
#include "speech/sentence_text.h"
#include "speech/waveform_peaks.h"
#include "support/speech_clips.h"
#include "transcription/key_phrases.h"
#include "transcription/sentences.h"
#include "transcription/study_aids.h"
#include "transcription/text_rank.h"
#include "util/clock.h"

using namespace talvane;
using speech::RecognisedWord;

namespace {

// Packs three bytes into a 24-bit number and writes it as four 6-bit digits. The bytes 01 00 FF
// give 0x0100FF, whose digits 0, 16, 3 and 63 are "AQD/". A last group of one byte ends in "==",
// one of two bytes in "=".
std::string base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to uint8_t comes first because char may be signed: 0xFF would otherwise widen to -1
    // and set every higher bit of the triple.
    uint32_t triple = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) triple |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) triple |= static_cast<uint8_t>(bytes[i + 2]);
    out += digits[(triple >> 18) & 63];
    out += digits[(triple >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(triple >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[triple & 63] : '=';
  }
  return out;
}

// Builds a client audio frame around `bytes` bytes of PCM. `extra` is pasted straight after the
// closing quote of the audio, so it has to begin with its own comma. Nothing checks the size here,
// which lets the tests ask for wrong ones.
std::string audio_frame(size_t bytes, const std::string& extra = "") {
  std::string pcm(bytes, '\0');
  // Samples are 16-bit with the low byte first: 01 00 reads as 1 and FF FF as -1. A reader that
  // swapped the bytes would turn the 1 into 256.
  if (bytes >= 4) {
    pcm[0] = '\x01';  // sample 0 = 1
    pcm[2] = '\xff';  // sample 1 = -1
    pcm[3] = '\xff';
  }
  return R"({"message_type":"input_audio_chunk","audio_base_64":")" + base64(pcm) + "\"" + extra + "}";
}

TEST(StreamSettings, QueryIsCheckedAndDefaulted) {
  struct Case {
    std::map<std::string, std::string> query;
    double threshold;  // < 0: refused
  };
  // An empty query is accepted with 1.5 s. A key that is present but empty is refused instead of
  // defaulted, "1.5s" shows that the whole value has to be a number, and 0 and 4 both lie outside
  // the accepted range.
  const Case cases[] = {
      {{}, 1.5},
      {{{"vad_silence_threshold_secs", "0.8"}, {"audio_format", "pcm_16000"}, {"commit_strategy", "vad"}}, 0.8},
      {{{"vad_silence_threshold_secs", "0"}}, -1},
      {{{"vad_silence_threshold_secs", "4"}}, -1},
      {{{"vad_silence_threshold_secs", "1.5s"}}, -1},
      {{{"vad_silence_threshold_secs", ""}}, -1},
      {{{"audio_format", "pcm_44100"}}, -1},
      {{{"commit_strategy", "manual"}}, -1},
  };
  for (const auto& c : cases) {
    const auto settings = speech::read_stream_settings(c.query);
    if (c.threshold < 0) {
      EXPECT_TRUE(std::holds_alternative<std::string>(settings));
    } else {
      // The message reads the refusal text out of the variant. That is sound because the streamed
      // part runs only when the assertion has failed, when the string is what the variant holds.
      ASSERT_TRUE(std::holds_alternative<speech::StreamSettings>(settings)) << std::get<std::string>(settings);
      EXPECT_DOUBLE_EQ(std::get<speech::StreamSettings>(settings).silence_threshold_seconds, c.threshold);
    }
  }
}

TEST(StreamFrames, OnlyWholeChunksOfPcmAreTaken) {
  const auto good = speech::read_client_frame(audio_frame(8192, R"(,"sample_rate":16000)"));
  ASSERT_TRUE(std::holds_alternative<speech::AudioChunk>(good));
  // Two bytes make a sample, so the 8192 bytes of the frame come back as 4096 samples. The size
  // check is an ASSERT because the lines after it index into the vector.
  const auto& samples = std::get<speech::AudioChunk>(good).samples;
  ASSERT_EQ(samples.size(), 4096u);
  EXPECT_EQ(samples[0], 1);
  EXPECT_EQ(samples[1], -1);

  struct Case {
    std::string frame;
    const char* says;
  };
  // The chunk size is exact: 8190 bytes are whole samples and 16384 are two full chunks, yet both
  // are refused. The last three cases break Base64 in different ways: padding before the end, a
  // length that is not a multiple of four, and a line break, which the JSON parser makes out of
  // the \n that the raw string leaves as two characters.
  const Case bad[] = {
      {audio_frame(8190), "8190 bytes"},
      {audio_frame(16384), "16384 bytes"},
      {audio_frame(8192, R"(,"sample_rate":44100)"), "16000 Hz"},
      {"{not json", "not JSON"},
      {"[1, 2]", "JSON objects"},
      {R"({"audio_base_64":"AAAA"})", "no message_type"},
      {R"({"message_type":"end_of_stream"})", "Unknown message type \"end_of_stream\""},
      {R"({"message_type":"input_audio_chunk"})", "no audio_base_64"},
      {R"({"message_type":"input_audio_chunk","audio_base_64":"AA=A"})", "not valid Base64"},
      {R"({"message_type":"input_audio_chunk","audio_base_64":"AAA"})", "not valid Base64"},
      {R"({"message_type":"input_audio_chunk","audio_base_64":"AA\nA"})", "not valid Base64"},
  };
  for (const auto& c : bad) {
    const auto frame = speech::read_client_frame(c.frame);
    ASSERT_TRUE(std::holds_alternative<speech::BadFrame>(frame)) << c.frame;
    // Looks for a fragment only, so the rest of the wording can change without breaking the test.
    EXPECT_NE(std::get<speech::BadFrame>(frame).error.find(c.says), std::string::npos)
        << std::get<speech::BadFrame>(frame).error;
  }
}

TEST(StreamFrames, CommittedFrameCarriesWordsInSecondsAndEnglish) {
  // Times are written in seconds rounded to three decimals: 0.12345 becomes 0.123 and 0.98765
  // becomes 0.988, so the last one is rounded up and not cut off.
  const auto frame = nlohmann::json::parse(
      speech::committed_frame("Hello there.", {{"Hello", 0.12345, 0.5}, {"there.", 0.5, 0.98765}}));
  EXPECT_EQ(frame["message_type"], "committed_transcript_with_timestamps");
  EXPECT_EQ(frame["language_code"], "en");
  EXPECT_EQ(frame["text"], "Hello there.");
  EXPECT_DOUBLE_EQ(frame["words"][0]["start"].get<double>(), 0.123);
  EXPECT_DOUBLE_EQ(frame["words"][1]["end"].get<double>(), 0.988);
  EXPECT_EQ(frame["words"][1]["type"], "word");
  // An error frame has no separate code field: the code itself is the message_type, and the text
  // goes under "error".
  const auto error = nlohmann::json::parse(speech::error_frame("rate_limited", "Too many."));
  EXPECT_EQ(error["message_type"], "rate_limited");
  EXPECT_EQ(error["error"], "Too many.");
}

// Tone bursts of `speech` seconds between silences of `pause` seconds.
std::vector<int16_t> bursts(int count, double speech, double pause) {
  std::vector<int16_t> out;
  for (int b = 0; b < count; ++b) {
    // The phase starts again at zero with each burst, so the first sample of a burst is 0, like
    // the silence before it.
    for (int i = 0; i < static_cast<int>(speech * 16000); ++i)
      out.push_back(static_cast<int16_t>(6000 * std::sin(i * 2 * M_PI * 220 / 16000)));
    // The pause follows every burst, the last one included, so the audio ends in silence unless
    // `pause` is 0.
    out.insert(out.end(), static_cast<size_t>(pause * 16000), 0);
  }
  return out;
}

// Feeds the samples in pieces of `piece` samples, the last one shorter if need be, and collects
// what the splitter hands to its callback. `piece` must be above 0, or the loop never advances.
std::vector<speech::AudioSegment> split(const std::vector<int16_t>& samples, size_t piece) {
  std::vector<speech::AudioSegment> segments;
  speech::PauseSplitter splitter([&](speech::AudioSegment segment) { segments.push_back(std::move(segment)); });
  for (size_t at = 0; at < samples.size(); at += piece)
    splitter.push(std::span<const int16_t>(samples.data() + at, std::min(piece, samples.size() - at)));
  // Has to come before the return: the audio after the last cut is handed over only when the
  // splitter is told that the stream has ended.
  splitter.finish();
  return segments;
}

TEST(PauseSplitter, CutsInPausesAndKeepsEverySample) {
  // Six bursts of 3 s, each with 0.5 s of silence after it, make 21 s or 336000 samples.
  const auto samples = bursts(6, 3.0, 0.5);  // 21 s
  const auto segments = split(samples, 4096);
  ASSERT_GE(segments.size(), 2u);
  size_t total = 0;
  double start = 0;
  // `start` adds up the lengths of the segments so far, so each reported start must match the end
  // of the segment before it. Together with the total at the end this shows that no audio is
  // dropped or repeated between segments.
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_NEAR(segments[i].start, start, 1e-9);
    EXPECT_LE(segments[i].samples.size(), 30u * 16000);
    if (i + 1 < segments.size()) {
      // A cut never splits a burst: the audio on both sides of it is silent.
      EXPECT_EQ(segments[i].samples.back(), 0);
      EXPECT_EQ(segments[i + 1].samples.front(), 0);
    }
    // Only the last segment may be without speech, since a cut inside the final pause can leave
    // nothing but silence behind it.
    EXPECT_TRUE(segments[i].has_speech || i + 1 == segments.size());
    total += segments[i].samples.size();
    start += static_cast<double>(segments[i].samples.size()) / 16000;
  }
  EXPECT_EQ(total, samples.size());
}

TEST(PauseSplitter, SpeechWithoutPausesIsCutByLengthAndSilenceIsMarked) {
  // 70 s of tone with no pause to cut in: with at most 30 s a segment, at least three are needed,
  // for example 30 + 30 + 10.
  const auto unbroken = split(bursts(1, 70.0, 0), 16000);
  ASSERT_GE(unbroken.size(), 3u);
  for (const auto& segment : unbroken) EXPECT_LE(segment.samples.size(), 30u * 16000);
  // Silence still comes out as segments, marked as having no speech, so a caller can skip them
  // without losing its place in time.
  const auto silent = split(std::vector<int16_t>(16000 * 25, 0), 4096);
  ASSERT_FALSE(silent.empty());
  for (const auto& segment : silent) EXPECT_FALSE(segment.has_speech);
}

// Pushes the samples in pieces and returns the peaks. The piece size must be above 0 and should
// not affect the result, so the tests pick sizes that do not line up with the bins.
std::vector<uint16_t> peaks_of(const std::vector<int16_t>& samples, size_t piece) {
  speech::WaveformPeaks peaks;
  for (size_t at = 0; at < samples.size(); at += piece)
    peaks.push(std::span<const int16_t>(samples.data() + at, std::min(piece, samples.size() - at)));
  EXPECT_EQ(peaks.samples(), samples.size());
  return peaks.peaks();
}

TEST(WaveformPeaks, ShortAudioTakesOneSampleABinAndLeavesTheRestFlat) {
  // The peak of -32768 is 32768, which does not fit in an int16_t: the peaks are uint16_t, and the
  // sign has to be dropped in a wider type. Pieces of two split the five samples into 2, 2 and 1.
  std::vector<int16_t> samples = {0, 100, -200, 32767, -32768};
  const auto peaks = peaks_of(samples, 2);
  ASSERT_EQ(peaks.size(), speech::kWaveformBins);
  EXPECT_EQ(std::vector<uint16_t>(peaks.begin(), peaks.begin() + 5),
            (std::vector<uint16_t>{0, 100, 200, 32767, 32768}));
  EXPECT_TRUE(std::all_of(peaks.begin() + 5, peaks.end(), [](uint16_t peak) { return peak == 0; }));
}

TEST(WaveformPeaks, EachBinIsTheLoudestSampleOfItsStretch) {
  // Two samples a bin, the second of each pair the louder; the odd sample at
  // the end is past the last whole stretch.
  std::vector<int16_t> samples;
  // bin % 100 is never above bin % 1000, as in bin 234 with 34 and -234, so the expected peak
  // comes from the negative sample. Code that forgot the absolute value would report 34.
  for (size_t bin = 0; bin < speech::kWaveformBins; ++bin) {
    samples.push_back(static_cast<int16_t>(bin % 100));
    samples.push_back(static_cast<int16_t>(-static_cast<int>(bin % 1000)));
  }
  // Louder than all the samples before it, so it would show at once if it were counted in the last
  // bin.
  samples.push_back(30000);
  // An odd piece size makes pushes end between the two samples of a pair, so a bin has to carry
  // its peak over from one push to the next.
  const auto peaks = peaks_of(samples, 777);
  for (size_t bin = 0; bin < speech::kWaveformBins; ++bin)
    ASSERT_EQ(peaks[bin], std::max(bin % 100, bin % 1000)) << bin;
}

TEST(WaveformPeaks, ALongRecordingKeepsEachSoundInItsOwnBin) {
  // Twenty minutes of silence with a click in the middle of a few stretches:
  // the blocks are joined many times over, and each click still lands in its bin alone.
  const size_t total = 20 * 60 * 16000 + 123;
  // Whole-number division: the samples left over after the last full stretch belong to no bin.
  const size_t stretch = total / speech::kWaveformBins;
  std::vector<int16_t> samples(total, 0);
  const std::map<size_t, int16_t> clicks = {{0, 1000}, {1234, -20000}, {4000, 300}, {7999, 32767}};
  // The middle of the stretch is the point farthest from both neighbours, so the click tests which
  // bin it lands in and not how an edge is rounded.
  for (const auto& [bin, value] : clicks) samples[bin * stretch + stretch / 2] = value;
  const auto peaks = peaks_of(samples, 4096);
  for (size_t bin = 0; bin < speech::kWaveformBins; ++bin) {
    const auto click = clicks.find(bin);
    const int expected = click == clicks.end() ? 0 : std::abs(static_cast<int>(click->second));
    ASSERT_EQ(peaks[bin], expected) << bin;
  }
}

// Lays the words out one every `step` seconds, each ending 0.02 s before the next begins. With the
// default step from 0 the first two run from 0 to 0.28 and from 0.30 to 0.58. A gap that small
// does not count as a pause.
std::vector<RecognisedWord> timed(const std::vector<std::string>& texts, double from, double step = 0.3) {
  std::vector<RecognisedWord> words;
  for (const auto& text : texts) {
    words.push_back({text, from, from + step - 0.02});
    from += step;
  }
  return words;
}

TEST(Sentences, PausesEndSentencesAndLongRunsSplitAtTheLongestPause) {
  // "so" ends at 0.88 s and "then" starts at 2.0 s, so the gap is 1.12 s against 0.02 s between
  // the other words.
  auto words = timed({"i", "think", "so"}, 0);
  const auto more = timed({"then", "we", "left"}, 2.0);
  words.insert(words.end(), more.begin(), more.end());
  const auto sentences = transcription::group_sentences(words);
  ASSERT_EQ(sentences.size(), 2u);
  EXPECT_EQ(transcription::make_sentence(sentences[0]).text(), "I think so.");
  EXPECT_EQ(transcription::make_sentence(sentences[1]).text(), "Then we left.");
  // The terms stay in lower case and without the full stop, though the text of the same sentence
  // has gained both a capital and a stop.
  EXPECT_EQ(transcription::make_sentence(sentences[1]).terms, (std::vector<std::string>{"then", "we", "left"}));

  // 40 words without a real pause: cut where the gap is longest.
  std::vector<std::string> texts(40, "word");
  auto run = timed(texts, 0, 0.2);
  // Moving every word from index 25 on by 0.15 s widens one gap only, the one between words 24 and
  // 25, from 0.02 to 0.17 s. The run is therefore cut into 25 and 15 words.
  for (size_t i = 25; i < run.size(); ++i) {
    run[i].start += 0.15;
    run[i].end += 0.15;
  }
  const auto pieces = transcription::group_sentences(run);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 25u);
  EXPECT_EQ(pieces[0].back().text, "word.");
}

// Turns plain lines into timed, shaped sentences. The lines must have single blanks between words,
// as a double blank would add an empty word.
std::vector<transcription::Sentence> sentences_of(const std::vector<std::string>& texts) {
  std::vector<transcription::Sentence> out;
  double at = 0;
  for (const auto& text : texts) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (from < text.size()) {
      const size_t blank = text.find(' ', from);
      parts.push_back(text.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
      from = blank == std::string::npos ? text.size() : blank + 1;
    }
    auto words = timed(parts, at);
    // Shapes the words in place, so it has to run before the sentence is made from them.
    speech::shape_sentence(words);
    out.push_back(transcription::make_sentence(words));
    // Each sentence starts 20 s after the one before. The longest line of kMeeting has 12 words
    // and takes about 3.6 s, so they cannot overlap.
    at += 20;
  }
  return out;
}

const std::vector<std::string> kMeeting = {
    "the committee discussed the library budget on tuesday",
    "members agreed the library budget must cover computers for the reading room",
    "the weather was cold",
    "the reading room also needs better computers and lighting",
    "everyone went home after the meeting",
};

TEST(StudyAids, AbstractKeywordsAndQuizComeFromTheBestSentences) {
  const auto sentences = sentences_of(kMeeting);
  std::vector<std::vector<std::string>> terms;
  for (const auto& sentence : sentences) terms.push_back(sentence.terms);
  // The second sentence shares words with the first and the fourth, which share
  // nothing with each other: it is the centre, the fourth (three words shared) next.
  const auto scores = transcription::text_rank(terms);
  EXPECT_EQ(transcription::top_sentences(scores, 2), (std::vector<size_t>{1, 3}));

  const auto keywords = transcription::key_phrases(terms, 8);
  // These two phrases each occur in two sentences of kMeeting.
  for (const char* repeated : {"library budget", "reading room"})
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), repeated), keywords.end()) << repeated;
  // The blanks added around both the phrase and the stop word make this a search for whole words:
  // "for" would be found inside "before" otherwise.
  for (const auto& keyword : keywords)
    for (const char* stop : {"the", "for", "on", "must", "also"})
      EXPECT_EQ((" " + keyword + " ").find(std::string(" ") + stop + " "), std::string::npos) << keyword;

  const auto aids = transcription::make_study_aids(sentences);
  EXPECT_EQ(aids.abstract, sentences[1].text() + " " + sentences[3].text());
  EXPECT_EQ(aids.keywords, keywords);
  ASSERT_FALSE(aids.quiz.empty());
  // The first card blanks a key phrase out of the best sentence.
  std::string blanked = sentences[1].text();
  const auto& answer = aids.quiz[0].answer;
  // Has to stop the test here: without a match, the replace below would be given npos as its
  // position and throw.
  ASSERT_NE(blanked.find(answer), std::string::npos) << answer;
  blanked.replace(blanked.find(answer), answer.size(), "_____");
  // rfind with position 0 can only match at the very start, so this checks the beginning of the
  // question and leaves the choices after it open.
  EXPECT_EQ(aids.quiz[0].question.rfind("Fill in the blank: " + blanked + " Choices: ", 0), 0u)
      << aids.quiz[0].question;
  std::set<std::string> answers;
  for (const auto& item : aids.quiz) {
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), item.answer), keywords.end());
    EXPECT_NE(item.question.find(item.answer), std::string::npos);  // among the choices
    // insert reports false in `second` when the answer is already in the set, which is how a
    // repeated card is caught.
    EXPECT_TRUE(answers.insert(item.answer).second) << "asked twice: " << item.answer;
  }
}

// A speaker whose pauses are all shorter than the silence threshold: the line is committed at a
// pause once it is long, not after a minute.
TEST(LiveTranscriber, SpeechWithShortPausesIsCommittedAtAPauseOnceTheLineIsLong) {
  test::TempFolder folder;
  const std::vector<std::string> sentences = {
      "The library opens at eight in the morning and closes at ten at night.",
      "Visitors can borrow up to twelve books at a time for three weeks.",
      "The reading room on the second floor is kept quiet for study.",
      "Computers near the entrance can be booked for an hour.",
      "Printing costs ten pence a page in black and white.",
      "Lost cards are replaced at the front desk for a small fee.",
      "Group rooms on the third floor hold up to eight people.",
      "The cafe beside the main doors sells coffee and sandwiches.",
      "Books that are late cost twenty pence a day.",
      "The archive in the basement opens on weekday afternoons.",
  };
  // The 0.6 is the pause between the sentences, well below the 1.5 s of silence that the
  // transcriber is given further down. Silence alone therefore does not end a line between two
  // sentences.
  const auto samples = test::read_samples(folder, test::speak(folder, sentences, 0.6));
  const double seconds = static_cast<double>(samples.size()) / speech::kSampleRate;
  // Guards the test itself: with too little audio, the lines might never grow long enough to be
  // committed early.
  ASSERT_GT(seconds, 35.0);

  speech::Recogniser recogniser;
  speech::LiveTranscriber transcriber(recogniser, 1.5);
  // Holds only the lines committed during push. They are kept apart from those that finish brings
  // out, since a transcriber that held everything back to the end would still return all the text.
  std::vector<speech::LiveEvent> while_heard;
  for (size_t at = 0; at < samples.size(); at += 4096) {
    const std::span<const int16_t> chunk(samples.data() + at, std::min<size_t>(4096, samples.size() - at));
    for (auto& event : transcriber.push(chunk))
      if (event.kind == speech::LiveEvent::Kind::Committed) while_heard.push_back(std::move(event));
  }
  // A copy, taken before finish adds its lines, so that the count of early lines checked below
  // stays as it was.
  auto lines = while_heard;
  for (auto& event : transcriber.finish())
    if (event.kind == speech::LiveEvent::Kind::Committed) lines.push_back(std::move(event));

  ASSERT_GE(while_heard.size(), 2u) << "the lines waited for the end of the stream";
  double previous_end = 0;
  for (const auto& line : lines) {
    // Stops the test on an empty line, because front and back of an empty vector are undefined.
    ASSERT_FALSE(line.words.empty());
    const double start = line.words.front().start;
    const double end = line.words.back().end;
    // Lines may touch but not overlap; the 1e-6 only absorbs rounding in the times.
    EXPECT_GE(start + 1e-6, previous_end) << line.text;
    // At most the long line's 15 s, the sentence under way when it was reached, and its pause.
    EXPECT_LT(end - start, 23.0) << line.text;
    previous_end = end;
  }
}

TEST(StudyAids, NothingHeardSaysSo) {
  const auto aids = transcription::make_study_aids({});
  EXPECT_EQ(aids.abstract, "No speech was recognised in this recording.");
  EXPECT_TRUE(aids.keywords.empty());
  EXPECT_TRUE(aids.quiz.empty());
}

TEST(LiveTokens, EachOpensOneConnectionWithinItsMinute) {
  test::TempFolder folder;
  db::Database db(folder.file("talvane.sqlite3"));
  db::apply_migrations(db, db::embedded_migrations());
  const std::string now = now_iso();
  // Two accounts that differ only in the deleted flag. ?1 is used three times in the statement, so
  // the id also serves as the name and as the first part of the address.
  for (const std::string id : {"ann", "gone"})
    db.prepare(
          "INSERT INTO users (id, email, full_name, location, deleted, created_at, updated_at) "
          "VALUES (?1, ?1 || '@example.com', ?1, 'GB', ?2, ?3, ?3)")
        .bind_all(id, id == "gone" ? 1 : 0, now)
        .run();

  // The first use gives back the id of the token's owner and uses the token up; the same string
  // then gives nothing, though its time has not run out.
  const auto fresh = speech::create_live_token(db, "ann");
  EXPECT_EQ(speech::consume_live_token(db, fresh), std::optional<std::string>("ann"));
  EXPECT_EQ(speech::consume_live_token(db, fresh), std::nullopt) << "a token opens one connection only";

  // Expired a moment ago.
  const auto expired = speech::create_live_token(db, "ann");
  // Moves the expiry to a millisecond before now instead of waiting for it. The condition on
  // used_at limits this to tokens not yet used, so the refusal that follows comes from the time
  // and not from an earlier use.
  db.prepare("UPDATE live_caption_tokens SET expires_at = ? WHERE used_at IS NULL").bind_all(now_ms() - 1).run();
  EXPECT_EQ(speech::consume_live_token(db, expired), std::nullopt);

  // A token can be created for the deleted account without an error; it is at its use that the
  // account is turned down.
  EXPECT_EQ(speech::consume_live_token(db, speech::create_live_token(db, "gone")), std::nullopt)
      << "a deleted account's token opens nothing";
  EXPECT_EQ(speech::consume_live_token(db, "made-up"), std::nullopt);
}

}  // namespace
