// The study agent's rules without a server: word stems, what a message asks
// for, ranking a small transcript, the answers and their sources, the
// voice-activity score, speech pieces and the conversation's frames.
#include <glib.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "agent/answer_speech.h"
#include "agent/conversation_protocol.h"
#include "agent/intents.h"
#include "agent/session_knowledge.h"
#include "agent/speech_score.h"
#include "agent/study_agent.h"
#include "agent/terms.h"
#include "agent/transcript_index.h"

using namespace talvane;
using namespace talvane::agent;

namespace {

// Sentences as the transcriber stores them (capital, full stop), each word
// 0.3 s long, starting at the given second.
RecordingText recording(const std::string& name, const std::vector<std::pair<double, std::string>>& sentences,
                        const std::string& abstract = "", std::vector<transcription::QuizItem> quiz = {}) {
  // The word list starts empty and is filled below. Name, abstract and quiz go in as they were
  // given.
  RecordingText out{name, {}, abstract, std::move(quiz)};
  for (const auto& [start, text] : sentences) {
    // Each sentence must hold at least one word, because front() and back() are used below without
    // a check.
    auto words = plain_words(text);
    words.front()[0] = static_cast<char>(std::toupper(words.front()[0]));
    words.back() += '.';
    // Each word starts 0.3 s after the one before it and ends 0.05 s before the next. The first
    // lecture sentence has eleven words from second 0, so its last word runs from 3.0 to 3.25,
    // well before the next sentence at 5. New rows need the same room, or their words would
    // overlap in time.
    double at = start;
    for (const auto& word : words) {
      out.words.push_back({word, at, at + 0.25});
      at += 0.3;
    }
  }
  return out;
}

// The position of a row is its sentence number in the ranking tests, so a row put in the middle
// shifts their expected numbers. The start times reappear in the expected answers: 65 is 1:05, 75
// is 1:15, and 3700 = 3600 + 60 + 40 is 1:01:40, which brings in the hour.
const std::vector<std::pair<double, std::string>> kLecture = {
    {0, "The committee met on tuesday to discuss the new library budget"},
    {5, "Several members argued that the reading room needs better lighting and more computers"},
    {12, "The treasurer explained that the money for repairs would come from the city council"},
    {20, "After a long debate the members agreed to postpone the decision until the spring"},
    {65, "Photosynthesis turns light water and carbon dioxide into sugar and oxygen"},
    {75, "The cell membrane controls what enters and leaves the cell"},
    {3700, "Osmosis moves water across the membrane from the weaker solution"},
};

// The abstract repeats sentences 0 and 5 of the lecture word for word, so the summary test can
// expect a time for each. The quiz items are also lecture sentences with one word cut out:
// "treasurer" from sentence 2 and "cell" from sentence 5. The closing false says that no more
// transcript is on its way; the tests without a transcript show what true changes.
SessionKnowledge lecture_knowledge() {
  return make_knowledge(
      {recording("Lecture", kLecture,
                 "The committee met on tuesday to discuss the new library budget. The cell membrane controls what "
                 "enters and leaves the cell.",
                 {{"Fill in the blank: The _____ explained that the money for repairs would come from the city "
                   "council. Choices: cell membrane, library budget, treasurer.",
                   "treasurer"},
                  {"Fill in the blank: The cell membrane controls what enters and leaves the _____.", "cell"}})},
      false);
}

// Keeps just the written form of each part, so that a whole answer can be compared in one step,
// order and length included.
std::vector<std::string> texts(const std::vector<AnswerPart>& parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.push_back(part.text);
  return out;
}

// Puts an answer on separate lines for failure messages, so that a wrong count or a wrong part
// shows the whole answer.
std::string joined(const std::vector<AnswerPart>& parts) {
  std::string out;
  for (const auto& part : parts) out += part.text + "\n";
  return out;
}

// Each word is compared with the first of its family, so the test asks for one shared stem and
// leaves its spelling open. "studies" may become any string as long as "study" becomes the same
// one.
TEST(AgentTerms, StemsMeetAcrossEndings) {
  const std::vector<std::vector<std::string>> families = {
      {"study", "studies", "studied", "studying"},
      {"run", "runs", "running"},
      {"move", "moved", "moves", "moving"},
      {"membrane", "membranes"},
      {"process", "processes"},
      {"box", "boxes"},
      {"budget", "budgets", "budget's"},
      {"stop", "stopped", "stopping"},
  };
  for (const auto& family : families)
    for (const auto& word : family) EXPECT_EQ(stem(word), stem(family.front())) << word;
  // Words that only look inflected keep what makes them words.
  for (const std::string word : {"osmosis", "class", "status", "gas", "fall"}) {
    // A stem shorter than three letters fails the first check: "gas" must not lose its s as if it
    // were a plural. The second check makes sure that a word and the same word with a letter added
    // stay apart.
    SCOPED_TRACE(word);
    EXPECT_EQ(stem(word).substr(0, 3), word.substr(0, 3));
    EXPECT_NE(stem(word), stem(word + "x"));
  }
}

TEST(AgentTerms, ContentTermsDropTheWordsOfAsking) {
  // The expected terms are themselves built with stem(), so the table fixes which words remain and
  // in what order, but not how a stem is spelled. Words such as "lecture", "professor" and
  // "session" are dropped with the words of asking, since in these messages they name the source
  // and not a topic. Greetings and empty text leave no terms at all.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"What did the lecture say about osmosis?", {stem("osmosis")}},
      {"Tell me what the professor explained about Cell Membranes!", {stem("cell"), stem("membranes")}},
      {"hello, thanks", {}},
      {"what's this session about", {}},
      {"Don't the repairs' costs matter", {stem("repairs"), stem("costs"), stem("matter")}},
      {"", {}},
  };
  for (const auto& [text, terms] : cases) EXPECT_EQ(content_terms(text), terms) << text;
}

TEST(AgentIntents, MessagesAreReadForWhatTheyAsk) {
  using Kind = Intent::Kind;
  // Near pairs mark the borders between kinds. "Summarise it" asks for a summary, but "summarise
  // what it said about osmosis" names a topic and is a question. "What does osmosis mean?" has a
  // word to define, while "what does it mean" has none and falls to chat. The third column is
  // filled just for definitions and may be two words long, as in "carbon dioxide".
  const std::tuple<std::string, Kind, std::string> cases[] = {
      {"Summarise it", Kind::Summary, ""},
      {"summarize the lecture please", Kind::Summary, ""},
      {"Can you give me a quick summary?", Kind::Summary, ""},
      {"what was the lecture about", Kind::Summary, ""},
      {"what are the main points", Kind::Summary, ""},
      {"summarise what it said about osmosis", Kind::Question, ""},
      {"Quiz me", Kind::Quiz, ""},
      {"test me on this", Kind::Quiz, ""},
      {"ask me a question", Kind::Quiz, ""},
      {"What does osmosis mean?", Kind::Define, "osmosis"},
      {"what does the word \"photosynthesis\" mean", Kind::Define, "photosynthesis"},
      {"what did she mean by carbon dioxide", Kind::Define, "carbon dioxide"},
      {"Define budget", Kind::Define, "budget"},
      {"What is the meaning of treasurer?", Kind::Define, "treasurer"},
      {"what does it mean", Kind::Chat, ""},
      {"what did the lecture say about osmosis", Kind::Question, ""},
      {"What is osmosis about?", Kind::Question, ""},
      {"hi there", Kind::Chat, ""},
      {"thanks!", Kind::Chat, ""},
      {"   ", Kind::Chat, ""},
  };
  for (const auto& [message, kind, subject] : cases) {
    SCOPED_TRACE(message);
    const auto intent = read_intent(message);
    // Compared as numbers so that a failure prints two readable values for the enumeration.
    EXPECT_EQ(static_cast<int>(intent.kind), static_cast<int>(kind));
    EXPECT_EQ(intent.subject, subject);
  }
  // A question mark is not required: "how does it work" counts by its wording. The two texts that
  // must not count are the sort of thing a person types in reply to a quiz question, where being
  // taken for a question would leave the reply unchecked.
  EXPECT_TRUE(reads_as_question("why?"));
  EXPECT_TRUE(reads_as_question("how does it work"));
  EXPECT_FALSE(reads_as_question("the treasurer"));
  EXPECT_FALSE(reads_as_question("I don't know"));
}

TEST(AgentRanking, QuestionsFindTheirSentencesOrNothing) {
  const auto knowledge = lecture_knowledge();
  // A reference into knowledge, which therefore has to stay alive for as long as index is used.
  const auto& index = knowledge.index;
  // Stops the test if sentences were split or merged, because the expected numbers below would
  // then point at other sentences.
  ASSERT_EQ(index.sentences().size(), kLecture.size());
  // The number is the sentence that must be covered, and -1 means that nothing may be found. The
  // quantum physics question shares "budget" with sentence 0 and must still find nothing, so one
  // shared word among several foreign ones is not enough. "what did the lecture say" has only
  // words of asking and leaves nothing to search for.
  const std::pair<std::string, int> cases[] = {
      {"What did the lecture say about the library budget?", 0},
      {"Which room needs better lighting?", 1},
      {"who pays for the repairs", 2},
      {"When will the members postpone the decision?", 3},
      {"Tell me about photosynthesis", 4},
      {"what controls what enters the cell", 5},
      {"How does water cross the membrane?", 6},
      {"What about the French revolution?", -1},
      {"What is the budget for quantum physics research?", -1},
      {"what did the lecture say", -1},
  };
  for (const auto& [question, expected] : cases) {
    SCOPED_TRACE(question);
    const auto found = index.find(content_terms(question), 3);
    if (expected < 0) {
      // The text after << is evaluated only when the check fails, so front() is not reached on an
      // empty result.
      EXPECT_TRUE(found.empty()) << index.sentences()[found.front().first].text;
      continue;
    }
    ASSERT_FALSE(found.empty());
    // A passage runs from first to last, both included, and may take in neighbours. The test
    // therefore asks that the best passage covers the expected sentence, not that it consists of
    // that sentence alone.
    EXPECT_LE(found.front().first, static_cast<size_t>(expected));
    EXPECT_GE(found.front().last, static_cast<size_t>(expected));
    // Passages come best first. Equal scores are allowed, and a single passage passes without a
    // comparison.
    for (size_t i = 1; i < found.size(); ++i) EXPECT_LE(found[i].score, found[i - 1].score);
  }
  // A passage takes in the neighbour that says what its sentence leaves out.
  const auto spread = index.find(content_terms("lighting and the treasurer"), 3);
  // "lighting" is said in sentence 1 and "treasurer" in sentence 2, so the best passage has to
  // span more than one sentence.
  ASSERT_FALSE(spread.empty());
  EXPECT_NE(spread.front().first, spread.front().last);
}

TEST(AgentRanking, SentencesAreFoundAgainByTextAndWord) {
  const auto knowledge = lecture_knowledge();
  const auto& index = knowledge.index;
  // The stored sentence has a capital and a full stop and the text asked for has neither, so
  // locate() must look past both.
  EXPECT_EQ(index.locate("the cell membrane controls what enters and leaves the cell"), std::optional<size_t>(5));
  // The opening words of sentence 5 are not enough: the text has to match a whole sentence.
  EXPECT_EQ(index.locate("The cell membrane."), std::nullopt);
  // "membrane" occurs in sentences 5 and 6, and the earlier one is wanted.
  EXPECT_EQ(index.first_mention({stem("membrane")}), std::optional<size_t>(5));
  EXPECT_EQ(index.first_mention({stem("carbon"), stem("dioxide")}), std::optional<size_t>(4));
  // The same two stems as in the line above, the other way round. A mention needs its terms in the
  // order given, so this finds nothing.
  EXPECT_EQ(index.first_mention({stem("dioxide"), stem("carbon")}), std::nullopt);
}

TEST(AgentTimes, ClockAndSpokenTimes) {
  // Fractions are cut off, not rounded: 12.7 gives 12 seconds. 3723 is 3600 + 2 * 60 + 3, shown as
  // 1:02:03, but the spoken form drops the seconds once there are hours. Spoken parts that are
  // zero are left out, so 600 is just "10 minutes", and one of a unit is singular, as 61 shows. A
  // negative time counts as 0.
  const std::tuple<double, std::string, std::string> cases[] = {
      {0, "0:00", "0 seconds"},          {12.7, "0:12", "12 seconds"},
      {61, "1:01", "1 minute 1 second"}, {245, "4:05", "4 minutes 5 seconds"},
      {600, "10:00", "10 minutes"},      {3723, "1:02:03", "1 hour 2 minutes"},
      {7200, "2:00:00", "2 hours"},      {-3, "0:00", "0 seconds"},
  };
  for (const auto& [seconds, clock, spoken] : cases) {
    EXPECT_EQ(clock_time(seconds), clock) << seconds;
    EXPECT_EQ(spoken_time(seconds), spoken) << seconds;
  }
}

TEST(StudyAgent, QuestionsAreAnsweredWithTheirTimesOrSaidToBeNotCovered) {
  StudyAgent agent(lecture_knowledge());
  const auto found = agent.answer("What did the lecture say about the library budget?");
  ASSERT_FALSE(found.empty());
  // The same answer exists in two forms. The written one has a clock time and quotation marks; the
  // spoken one has the time in words and a comma for the pause, and no quotation marks.
  EXPECT_EQ(found[0].text,
            "At 0:00 the session says: \"The committee met on tuesday to discuss the new library budget.\"");
  EXPECT_EQ(found[0].spoken,
            "At 0 seconds, the session says: The committee met on tuesday to discuss the new library budget.");
  const auto late = agent.answer("tell me about osmosis");
  ASSERT_FALSE(late.empty());
  EXPECT_TRUE(late[0].text.starts_with("At 1:01:40 the session says: \"Osmosis moves water")) << late[0].text;

  const auto missing = agent.answer("What did they say about the French revolution?");
  ASSERT_FALSE(missing.empty());
  // With no matching sentence the answer opens with the fixed kNotCovered text, so nothing is made
  // up about the topic.
  EXPECT_EQ(missing[0].text, kNotCovered);
}

TEST(StudyAgent, SummaryIsTheAbstractWithTheTimeOfEachSentence) {
  StudyAgent agent(lecture_knowledge());
  // Each abstract sentence carries the time at which the transcript says it: sentence 0 starts at
  // 0 s and sentence 5 at 75 s, which is 1:15. Comparing the whole list also fixes the heading,
  // the order and that no further part follows.
  EXPECT_EQ(texts(agent.answer("summarise it")),
            (std::vector<std::string>{
                "From the session's abstract:",
                "At 0:00: The committee met on tuesday to discuss the new library budget.",
                "At 1:15: The cell membrane controls what enters and leaves the cell.",
            }));
}

TEST(StudyAgent, QuizAsksInTurnAndChecksTheReply) {
  // One agent is used throughout, because it remembers the open question and the place in the
  // quiz. The four calls of "quiz me" bring up questions 1, 2, 1 and 2, so steps can't be removed
  // or reordered without changing what the later ones expect.
  StudyAgent agent(lecture_knowledge());
  const auto first = agent.answer("quiz me");
  ASSERT_EQ(first.size(), 3u) << joined(first);
  // The time is that of the lecture sentence from which the word was cut, row 2 at 12 seconds.
  EXPECT_EQ(first[0].text, "Question 1 of 2 from the session's quiz, from what was said at 0:12:");
  EXPECT_TRUE(first[1].text.starts_with("Fill in the blank: The _____ explained")) << first[1].text;
  // The run of underscores is replaced by the word "blank" for the voice.
  EXPECT_TRUE(first[1].spoken.starts_with("Fill in the blank: The blank explained")) << first[1].spoken;

  // The stored answer is "treasurer" without an article, and the reply still counts as right.
  const auto right = agent.answer("The treasurer");
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(right[0].text, "That's right: the answer is \"treasurer\".");
  EXPECT_TRUE(right[1].text.starts_with("At 0:12 the session says: \"The treasurer explained")) << joined(right);

  // The result is not needed, but the call is: it opens question 2, whose answer is "cell", for
  // the reply below.
  agent.answer("quiz me");
  EXPECT_EQ(agent.answer("membrane")[0].text, "Not quite: the answer is \"cell\".");
  // A question of its own is answered as one, and the quiz comes round again.
  agent.answer("quiz me");
  EXPECT_TRUE(agent.answer("what did they say about photosynthesis?")[0].text.starts_with("At 1:05"));
  // Question 1 was open when the photosynthesis question came in. The quiz goes on to question 2
  // and does not ask the interrupted one again.
  EXPECT_TRUE(agent.answer("quiz me")[0].text.starts_with("Question 2 of 2"));
}

TEST(StudyAgent, DefinitionsComeFromWordNetWithWhereTheSessionSaysTheWord) {
  StudyAgent agent(lecture_knowledge());
  const auto budget = agent.answer("What does budget mean?");
  // At least one meaning and, as the last part, the place where the session uses the word.
  ASSERT_GE(budget.size(), 2u) << joined(budget);
  // Only the start is compared, so the test does not depend on the dictionary's wording of the
  // meaning.
  EXPECT_TRUE(budget[0].text.starts_with("WordNet: \"budget\" (noun) means ")) << budget[0].text;
  EXPECT_EQ(budget.back().text,
            "The session says it at 0:00: \"The committee met on tuesday to discuss the new library budget.\"");

  // A word the dictionary has but the lecture lacks: the meaning still comes first, and the last
  // part says plainly that the session does not mention it.
  const auto absent = agent.answer("what does volcano mean");
  ASSERT_FALSE(absent.empty());
  EXPECT_TRUE(absent[0].text.starts_with("WordNet: \"volcano\"")) << absent[0].text;
  EXPECT_EQ(absent.back().text, "The session itself does not mention \"volcano\".");

  // A made-up word, found neither in the dictionary nor in the lecture, gets the same reply as a
  // topic that is not covered.
  const auto unknown = agent.answer("define zorblaxian");
  ASSERT_FALSE(unknown.empty());
  EXPECT_EQ(unknown[0].text, kNotCovered);
}

TEST(StudyAgent, SessionsWithoutATranscriptSaySo) {
  // Three ways to have no words: transcription still running, no recordings at all, and a
  // recording whose word list is empty. In the third case the notice stored as its abstract is
  // what the user gets to read.
  const std::pair<SessionKnowledge, std::string> cases[] = {
      {make_knowledge({}, true), "still being transcribed"},
      {make_knowledge({}, false), "has no transcript"},
      {make_knowledge({RecordingText{"Silent", {}, "No speech was recognised in this recording.", {}}}, false),
       "No speech was recognised"},
  };
  for (const auto& [knowledge, says] : cases) {
    SCOPED_TRACE(says);
    StudyAgent agent(knowledge);
    // Summary, quiz and question must each end in the notice alone. A second part would mean that
    // some branch tried to answer from nothing.
    for (const std::string message : {"summarise it", "quiz me", "what about the budget?"}) {
      const auto parts = agent.answer(message);
      ASSERT_EQ(parts.size(), 1u);
      EXPECT_NE(parts[0].text.find(says), std::string::npos) << parts[0].text;
    }
  }
  // The flag passed to make_knowledge comes back here: an agent may grow while transcription is
  // still running, and the finished lecture may not.
  EXPECT_TRUE(StudyAgent(make_knowledge({}, true)).may_grow());
  EXPECT_FALSE(StudyAgent(lecture_knowledge()).may_grow());
}

TEST(StudyAgent, SeveralRecordingsAreNamedInTheAnswer) {
  StudyAgent agent(make_knowledge({recording("Week 1", {{0, "The library opens at eight in the morning"}}),
                                   recording("Week 2", {{30, "Visitors can borrow twelve books at a time"}})},
                                  false));
  const auto parts = agent.answer("how many books can visitors borrow");
  ASSERT_FALSE(parts.empty());
  // The time counts from the start of the recording named, here 30 seconds into "Week 2". With a
  // single recording, as in the tests above, the name is left out.
  EXPECT_EQ(parts[0].text, "At 0:30 in \"Week 2\" the session says: \"Visitors can borrow twelve books at a time.\"");
}

// Low noise, then a tone, then silence: how the score moves frame by frame.
TEST(SpeechScore, RisesWithinFramesOfSpeechAndFallsAfterAPause) {
  // 16 samples per millisecond is 16 kHz. A step of 0.3 radians per sample gives a tone of about
  // 764 Hz, and the amplitude alone decides whether it stands for the room or for speech.
  auto tone = [](size_t ms, double amplitude) {
    std::vector<int16_t> samples(ms * 16);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(amplitude * std::sin(static_cast<double>(i) * 0.3));
    return samples;
  };
  // The score carries over from one push to the next, so the pushes below form one continuous
  // stream and their order matters.
  SpeechScore score;
  EXPECT_LT(score.push(tone(1000, 20)), 0.1);  // the room
  EXPECT_FALSE(score.heard_speech());
  EXPECT_GE(score.push(tone(100, 6000)), 0.9);  // five frames of speech
  EXPECT_TRUE(score.heard_speech());
  // A frame is 20 ms, so this is six quiet frames. The score may sink but must stay above 0.1,
  // otherwise each gap between words would look like the end of speech. The 300 ms further down,
  // fifteen frames, must bring it to 0.1 or lower.
  EXPECT_GT(score.push(tone(120, 20)), 0.1);  // a gap between words
  EXPECT_GE(score.push(tone(60, 6000)), 0.9);
  EXPECT_LE(score.push(tone(300, 20)), 0.1);  // the end of speech
  // Pieces shorter than a frame wait for the rest of it.
  EXPECT_LE(score.push(tone(5, 6000)), 0.1);
  // The pushes up to the pause add up to 1580 ms, exactly 79 frames, so nothing was left over. The
  // 5 ms piece completes no frame and leaves the score low; these 15 ms fill up the 20 ms and the
  // tone is scored.
  EXPECT_GT(score.push(tone(15, 6000)), 0.1);
}

TEST(AnswerSpeech, TextIsSpokenInShortPieces) {
  // A colon or full stop ends a piece only where a space or the end of the text follows, so "0:12"
  // and "3.5" stay whole. Pieces carry no spaces at their ends, and blank text gives no pieces.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"At 0:12 the session says: The committee met. It voted.",
       {"At 0:12 the session says:", "The committee met.", "It voted."}},
      {"Why? Because 3.5 is more.", {"Why?", "Because 3.5 is more."}},
      {"No stop at the end", {"No stop at the end"}},
      {"  ", {}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(speech_pieces(text), pieces) << text;
  // A long clause is cut again at a comma.
  const std::string long_text = std::string(170, 'a') + ", and then the rest.";
  // The text is 190 characters long and its only full stop is at the very end, so the second piece
  // can come only from the comma.
  EXPECT_EQ(speech_pieces(long_text).size(), 2u);
}

TEST(AnswerSpeech, FramesAreQuarterSecondsOfTheVoice) {
  const auto* voice = voices::find_reading_voice("flite-kal");
  // The voice is dereferenced below, so a missing one has to end the test here.
  ASSERT_NE(voice, nullptr);
  size_t frames = 0;
  size_t samples = 0;
  int rate = 0;
  speak(
      *voice, "Hello there. This is a test.",
      [&](int sample_rate, std::span<const int16_t> frame) {
        rate = sample_rate;
        // A quarter of a second at 16000 samples per second is 4000 samples. The bound is an upper
        // one, as the last frame of a piece may be shorter.
        EXPECT_LE(frame.size(), static_cast<size_t>(sample_rate / 4));
        samples += frame.size();
        ++frames;
      },
      [] { return true; });
  EXPECT_EQ(rate, 16000);
  EXPECT_GT(samples, static_cast<size_t>(rate));  // more than a second of speech
  EXPECT_GE(frames, 4u);
  // Nothing more is spoken once the answer is no longer wanted.
  size_t after_stop = 0;
  int pieces = 0;
  // The last argument says yes when first asked and no from then on, so just "One." may be spoken.
  // The frames are counted and compared below with those of "One." spoken alone.
  speak(
      *voice, "One. Two. Three.", [&](int, std::span<const int16_t>) { ++after_stop; }, [&] { return ++pieces <= 1; });
  // Without this check the comparison below would also pass if neither call had produced sound.
  EXPECT_GT(after_stop, 0u);
  size_t one_piece = 0;
  speak(
      *voice, "One.", [&](int, std::span<const int16_t>) { ++one_piece; }, [] { return true; });
  EXPECT_EQ(after_stop, one_piece);
}

std::string base64_of(const std::vector<int16_t>& samples) {
  // GLib allocates the encoded text, and the pointer hands it to g_free on leaving. The returned
  // std::string is a copy made before that. Each sample contributes two bytes, in the byte order
  // of the machine.
  const std::unique_ptr<gchar, decltype(&g_free)> encoded(
      g_base64_encode(reinterpret_cast<const guchar*>(samples.data()), samples.size() * 2), g_free);
  return encoded.get();
}

TEST(ConversationFrames, ClientFramesAreCheckedAndRead) {
  // Negative values and the lowest 16-bit value show that the sign and both bytes survive the way
  // through base64.
  const std::vector<int16_t> samples = {1, -1, 300, -32768};
  const auto audio =
      read_client_frame(nlohmann::json{{"type", "user_audio_chunk"}, {"audio_base_64", base64_of(samples)}}.dump());
  // std::get throws if another type is held, so the kind is asserted before it is read.
  ASSERT_TRUE(std::holds_alternative<UserAudio>(audio));
  EXPECT_EQ(std::get<UserAudio>(audio).samples, samples);

  const auto message = read_client_frame(R"({"type":"user_message","text":"  What is osmosis?  "})");
  ASSERT_TRUE(std::holds_alternative<UserMessage>(message));
  EXPECT_EQ(std::get<UserMessage>(message).text, "What is osmosis?");
  EXPECT_TRUE(std::holds_alternative<UserActivity>(read_client_frame(R"({"type":"user_activity"})")));
  EXPECT_TRUE(std::holds_alternative<UserAudioEnd>(read_client_frame(R"({"type":"user_audio_end"})")));

  // Each row breaks one rule. A text of blanks is refused because nothing remains after trimming,
  // and 2001 characters is one more than allowed, the only row with its own code. "AAAA" is valid
  // base64 but decodes to three bytes, which can't be split into 16-bit samples. 16001 samples is
  // one more than a second at 16 kHz.
  const std::pair<std::string, std::string> refused[] = {
      {"not json", "bad_message"},
      {"[1,2]", "bad_message"},
      {R"({"text":"hi"})", "bad_message"},
      {R"({"type":"shout"})", "bad_message"},
      {R"({"type":"user_message","text":"   "})", "bad_message"},
      {R"({"type":"user_message","text":7})", "bad_message"},
      {nlohmann::json{{"type", "user_message"}, {"text", std::string(2001, 'a')}}.dump(), "message_too_long"},
      {R"({"type":"user_audio_chunk","audio_base_64":"AAE"})", "bad_message"},   // not whole quads
      {R"({"type":"user_audio_chunk","audio_base_64":"AA*="})", "bad_message"},  // not the alphabet
      {R"({"type":"user_audio_chunk","audio_base_64":"AAAA"})", "bad_message"},  // three bytes: half a sample
      {R"({"type":"user_audio_chunk","audio_base_64":""})", "bad_message"},      // no samples
      {nlohmann::json{{"type", "user_audio_chunk"}, {"audio_base_64", base64_of(std::vector<int16_t>(16001))}}.dump(),
       "bad_message"},  // over a second
  };
  for (const auto& [text, code] : refused) {
    // Cut to 80 characters, since the longest rows run to thousands.
    SCOPED_TRACE(text.substr(0, 80));
    const auto frame = read_client_frame(text);
    ASSERT_TRUE(std::holds_alternative<BadFrame>(frame));
    EXPECT_EQ(std::get<BadFrame>(frame).code, code);
  }
  // Exactly 2000 characters is still accepted, the other side of the limit tested above.
  EXPECT_TRUE(std::holds_alternative<UserMessage>(
      read_client_frame(nlohmann::json{{"type", "user_message"}, {"text", std::string(2000, 'a')}}.dump())));
}

TEST(ConversationFrames, ServerFramesCarryTheirFields) {
  const auto started = nlohmann::json::parse(started_frame("c1", "flite-slt", 16000, {1800, 300}));
  EXPECT_EQ(started["type"], "conversation_started");
  EXPECT_EQ(started["agent_audio"]["sample_rate"], 16000);
  EXPECT_EQ(started["user_audio"]["sample_rate"], 16000);
  // This is the second of the two limits passed in, which fixes their order.
  EXPECT_EQ(started["limits"]["idle_timeout_seconds"], 300);
  // The score is rounded to three decimals: 0.12345 is sent as 0.123.
  EXPECT_EQ(nlohmann::json::parse(vad_frame(0.12345))["vad_score"], 0.123);
  const auto audio = nlohmann::json::parse(audio_frame(3, 22050, std::vector<int16_t>{1, -1}));
  EXPECT_EQ(audio["answer_id"], 3);
  // Sound going out is encoded just as the helper encodes sound coming in, so both directions
  // share one sample layout.
  EXPECT_EQ(audio["audio_base_64"], base64_of({1, -1}));
}

}  // namespace
