/*
 * Makes the agent's answers from one session's transcripts, abstracts and quizzes, as parts that
 * hold a written text and a version to be read aloud. answer() is the way in: it reads the intent,
 * settles whether the message replies to an open quiz question, and hands over to the method for
 * that kind. ask_quiz leaves the number of its question in pending_quiz_, and the next call to
 * answer() either checks the reply against it or drops it. refresh() swaps in new knowledge and
 * keeps the place in the quiz if the number of questions is unchanged.
 */
#include "agent/study_agent.h"

#include <algorithm>
#include <set>

#include "agent/intents.h"
#include "agent/terms.h"
#include "transcription/study_aids.h"
#include "writing/word_net.h"

namespace talvane::agent {

namespace {

constexpr size_t kMaxPassages = 3;
// quiz_sentence takes a stored question apart with these three, so they must match the wording of
// the questions, spaces included.
constexpr std::string_view kBlank = "_____";
constexpr std::string_view kQuizPrefix = "Fill in the blank: ";
constexpr std::string_view kQuizChoices = " Choices: ";

// The text as it is read aloud: quotation marks are not spoken, a blank is.
std::string for_the_ear(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kBlank.size()) == kBlank) {
      out += "blank";
      i += kBlank.size() - 1;
    } else if (text[i] != '"') {
      out += text[i];
    }
  }
  return out;
}

AnswerPart line(std::string text) {
  // The spoken form is made first because the text is moved away in the next line.
  std::string spoken = for_the_ear(text);
  return {std::move(text), std::move(spoken)};
}

// The written version takes its time from clock_time, the spoken one from spoken_time. The place
// follows the time directly and the spoken pause comes after it, as in "in Biology, the session
// says".
AnswerPart timed_line(const std::string& lead, double seconds, const std::string& place, const std::string& rest) {
  // A pause after the time, unless the text goes on with one of its own.
  const std::string pause = rest.starts_with(":") ? "" : ",";
  return {lead + clock_time(seconds) + place + rest, for_the_ear(lead + spoken_time(seconds) + place + pause + rest)};
}

std::string with_full_stop(std::string text) {
  if (!text.empty() && text.back() != '.' && text.back() != '?' && text.back() != '!') text += '.';
  return text;
}

}  // namespace

StudyAgent::StudyAgent(SessionKnowledge knowledge) { refresh(std::move(knowledge)); }

void StudyAgent::refresh(SessionKnowledge knowledge) {
  knowledge_ = std::move(knowledge);
  std::vector<QuizEntry> quiz;
  for (size_t r = 0; r < knowledge_.recordings.size(); ++r)
    for (const auto& item : knowledge_.recordings[r].quiz) quiz.push_back({r, item});
  // pending_quiz_ and next_quiz_ are positions in quiz_. With the count unchanged they stay in
  // range, and a refresh between a question and its reply leaves the question open; when it
  // changes, say from 3 to 5, asking starts over at the first question.
  if (quiz.size() != quiz_.size()) {
    next_quiz_ = 0;
    pending_quiz_.reset();
  }
  quiz_ = std::move(quiz);
}

bool StudyAgent::may_grow() const { return knowledge_.transcribing || knowledge_.recordings.empty(); }

std::vector<AnswerPart> StudyAgent::answer(std::string_view message) {
  const Intent intent = read_intent(message);
  // Chat counts as a possible reply because a short answer may hold no content terms. A message
  // that reads as a question, or asks for a summary, quiz or definition, is handled as such
  // instead.
  const bool reply_to_quiz = pending_quiz_ && !reads_as_question(message) &&
                             (intent.kind == Intent::Kind::Question || intent.kind == Intent::Kind::Chat);
  if (reply_to_quiz) return check_quiz_answer(message);
  // Any other message closes the open question: after "why?" a later "osmosis" is looked up in the
  // session and not checked as an answer.
  pending_quiz_.reset();
  switch (intent.kind) {
    case Intent::Kind::Chat:
      return {
          line("Ask me about something said in this session, say \"summarise it\" for its abstract or \"quiz "
               "me\" for a question from its quiz, or ask what a word means.")};
    case Intent::Kind::Define:
      return define(intent.subject);
    default:
      break;
  }
  // Chat and definitions are answered above because they can do without a transcript.
  if (auto missing = without_transcript()) return *missing;
  if (intent.kind == Intent::Kind::Summary) return summarise();
  if (intent.kind == Intent::Kind::Quiz) return ask_quiz();
  return answer_question(message);
}

std::optional<std::vector<AnswerPart>> StudyAgent::without_transcript() const {
  if (!knowledge_.index.empty()) return std::nullopt;
  // Asked before the recordings are, so that a finished one without speech does not give the "no
  // speech" answer while another is still being transcribed.
  if (knowledge_.transcribing)
    return std::vector{
        line("This session's recording is still being transcribed, so there is nothing in it to "
             "answer from yet. Ask again once its transcript is ready.")};
  if (!knowledge_.recordings.empty())
    return std::vector{
        line("No speech was recognised in this session's recording, so there is nothing in it to answer from.")};
  return std::vector{line("This session has no transcript, so there is nothing in it to answer from.")};
}

std::string StudyAgent::where(size_t recording) const {
  if (knowledge_.recordings.size() < 2) return {};
  return " in \"" + knowledge_.recordings[recording].name + "\"";
}

std::vector<AnswerPart> StudyAgent::answer_question(std::string_view message) const {
  const auto& index = knowledge_.index;
  const auto passages = index.find(content_terms(message), kMaxPassages);
  if (passages.empty())
    return {line(kNotCovered), line("Ask about something said in it, or say \"summarise it\" or \"quiz me\".")};
  std::vector<AnswerPart> parts;
  for (size_t p = 0; p < passages.size(); ++p) {
    const auto& first = index.sentences()[passages[p].first];
    std::string quote;
    for (size_t s = passages[p].first; s <= passages[p].last; ++s)
      quote += (quote.empty() ? "" : " ") + index.sentences()[s].text;
    const char* lead = p == 0 ? "At " : (p == 1 ? "It comes up again at " : "And at ");
    parts.push_back(timed_line(lead, first.start, where(first.recording),
                               (p == 0 ? " the session says: \"" : ": \"") + quote + "\""));
  }
  return parts;
}

std::vector<AnswerPart> StudyAgent::summarise() const {
  const auto& index = knowledge_.index;
  std::vector<AnswerPart> parts;
  for (size_t r = 0; r < knowledge_.recordings.size(); ++r) {
    const auto& abstract = knowledge_.recordings[r].abstract;
    if (abstract.empty() || abstract == transcription::kNoSpeechAbstract) continue;
    parts.push_back(line(knowledge_.recordings.size() > 1
                             ? "From the abstract of \"" + knowledge_.recordings[r].name + "\":"
                             : std::string("From the session's abstract:")));
    // The abstract is made of whole sentences of the transcript: each is found again for its time.
    std::string pending;
    // "A b. C d." is cut into "A b." and "C d.". A piece that the index cannot locate stays in
    // pending and is tried again joined to the next one; what is still unplaced at the end goes
    // out without a time.
    size_t at = 0;
    while (at < abstract.size()) {
      size_t end = abstract.find(". ", at);
      end = end == std::string::npos ? abstract.size() : end + 1;
      pending += (pending.empty() ? "" : " ") + abstract.substr(at, end - at);
      at = end;
      while (at < abstract.size() && abstract[at] == ' ') ++at;
      if (const auto found = index.locate(pending)) {
        parts.push_back(timed_line("At ", index.sentences()[*found].start, "", ": " + pending));
        pending.clear();
      }
    }
    if (!pending.empty()) parts.push_back(line(pending));
  }
  if (parts.empty())
    return {line("This session's abstract is empty, so there is nothing to summarise."),
            line("Ask about something said in it instead.")};
  return parts;
}

std::optional<size_t> StudyAgent::quiz_sentence(const QuizEntry& entry) const {
  std::string_view text = entry.item.question;
  // "Fill in the blank: Water moves by _____. Choices: osmosis, diffusion" with the answer
  // "osmosis" becomes "Water moves by osmosis.", which is then looked up in the index.
  if (text.starts_with(kQuizPrefix)) text.remove_prefix(kQuizPrefix.size());
  if (const size_t choices = text.find(kQuizChoices); choices != std::string_view::npos) text = text.substr(0, choices);
  std::string sentence(text);
  if (const size_t blank = sentence.find(kBlank); blank != std::string::npos)
    sentence.replace(blank, kBlank.size(), entry.item.answer);
  const auto found = knowledge_.index.locate(sentence);
  // ask_quiz puts the name of the entry's recording next to this sentence's time, so a match in
  // another recording would pair the time with the wrong name.
  if (found && knowledge_.index.sentences()[*found].recording != entry.recording) return std::nullopt;
  return found;
}

std::vector<AnswerPart> StudyAgent::ask_quiz() {
  if (quiz_.empty())
    return {line("This session has no quiz questions: its transcript is too short to make any."),
            line("Ask about something said in it instead.")};
  // With three questions next_quiz_ is 3 after the last one, and 3 % 3 starts again at 0.
  const size_t number = next_quiz_ % quiz_.size();
  next_quiz_ = number + 1;
  pending_quiz_ = number;
  const auto& entry = quiz_[number];
  std::string heading =
      "Question " + std::to_string(number + 1) + " of " + std::to_string(quiz_.size()) + " from the session's quiz";
  std::vector<AnswerPart> parts;
  if (const auto sentence = quiz_sentence(entry))
    parts.push_back(timed_line(heading + ", from what was said at ", knowledge_.index.sentences()[*sentence].start,
                               where(entry.recording), ":"));
  else
    parts.push_back(line(heading + ":"));
  parts.push_back(line(entry.item.question));
  parts.push_back(line("Say or type your answer."));
  return parts;
}

std::vector<AnswerPart> StudyAgent::check_quiz_answer(std::string_view reply) {
  // A question must be open when this is called. The entry lives in quiz_, so it stays valid when
  // its number is cleared below.
  const auto& entry = quiz_[*pending_quiz_];
  pending_quiz_.reset();
  const auto said = content_terms(reply);
  const std::set<std::string> heard(said.begin(), said.end());
  const auto wanted = content_terms(entry.item.answer);
  // Every term of the answer must be in the reply, in any order and among any other words. An
  // answer without terms is not counted as right, though all_of is true for an empty list.
  const bool right = !wanted.empty() && std::all_of(wanted.begin(), wanted.end(),
                                                    [&](const std::string& term) { return heard.count(term) > 0; });
  std::vector<AnswerPart> parts;
  parts.push_back(line(right ? "That's right: the answer is \"" + entry.item.answer + "\"."
                             : "Not quite: the answer is \"" + entry.item.answer + "\"."));
  if (const auto found = quiz_sentence(entry)) {
    const auto& sentence = knowledge_.index.sentences()[*found];
    parts.push_back(
        timed_line("At ", sentence.start, where(sentence.recording), " the session says: \"" + sentence.text + "\""));
  }
  parts.push_back(line("Say \"quiz me\" for another question."));
  return parts;
}

std::vector<AnswerPart> StudyAgent::define(const std::string& subject) const {
  const auto definition = writing::WordNet::shared().define(subject);
  const auto& index = knowledge_.index;
  const auto stems = content_terms(subject);
  // When content_terms keeps nothing of the subject, the stem of the subject itself is searched
  // for, so the search is not made with an empty list.
  const auto mention = index.first_mention(stems.empty() ? std::vector<std::string>{stem(subject)} : stems);
  std::vector<AnswerPart> parts;
  if (!definition && !mention) {
    parts.push_back(line(kNotCovered));
    parts.push_back(line("WordNet has no entry for \"" + subject + "\", and nothing said in the session mentions it."));
    return parts;
  }
  if (definition) {
    const auto& senses = definition->definitions;
    const auto first = senses.find("1");
    parts.push_back(line("WordNet: \"" + definition->input + "\" (" + definition->type + ") means " +
                         with_full_stop(first != senses.end() ? first->second : std::string())));
    if (const auto second = senses.find("2"); second != senses.end())
      parts.push_back(line("It can also mean " + with_full_stop(second->second)));
  } else {
    parts.push_back(line("WordNet has no entry for \"" + subject + "\"."));
  }
  if (mention) {
    const auto& sentence = index.sentences()[*mention];
    parts.push_back(timed_line("The session says it at ", sentence.start, where(sentence.recording),
                               ": \"" + sentence.text + "\""));
  } else if (auto missing = without_transcript()) {
    // Separates a session with nothing to search from one searched in vain. without_transcript
    // answers with a single part, so front() is all of it.
    parts.push_back(missing->front());
  } else {
    parts.push_back(line("The session itself does not mention \"" + subject + "\"."));
  }
  return parts;
}

}  // namespace talvane::agent
