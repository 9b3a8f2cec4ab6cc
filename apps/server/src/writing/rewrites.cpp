/*
 * Rewrites text by fixed rules to make it shorter, longer, clearer, more formal, more casual or
 * simpler. Each rewrite first runs the text through some of the phrase tables. Most then go line
 * by line through per_line, which splits a line into sentences, lets a rule change the list and
 * joins the result. The order of steps matters, because the tables match only plain apostrophes
 * and single blanks. simplify builds on clearer and then swaps long words through a lookup given
 * by its caller.
 */
#include "writing/rewrites.h"

#include <glib.h>

#include <algorithm>
#include <vector>

#include "util/text.h"
#include "writing/phrases.h"
#include "writing/sentences.h"

namespace talvane::writing {

namespace {

const PhraseTable kExpandContractions = {
    {"can't", "cannot"},     {"won't", "will not"},     {"shan't", "shall not"},     {"don't", "do not"},
    {"doesn't", "does not"}, {"didn't", "did not"},     {"isn't", "is not"},         {"aren't", "are not"},
    {"wasn't", "was not"},   {"weren't", "were not"},   {"haven't", "have not"},     {"hasn't", "has not"},
    {"hadn't", "had not"},   {"wouldn't", "would not"}, {"shouldn't", "should not"}, {"couldn't", "could not"},
    {"mustn't", "must not"}, {"it's", "it is"},         {"that's", "that is"},       {"there's", "there is"},
    {"what's", "what is"},   {"here's", "here is"},     {"let's", "let us"},         {"i'm", "I am"},
    {"you're", "you are"},   {"we're", "we are"},       {"they're", "they are"},     {"i've", "I have"},
    {"you've", "you have"},  {"we've", "we have"},      {"they've", "they have"},    {"i'll", "I will"},
    {"you'll", "you will"},  {"we'll", "we will"},      {"they'll", "they will"},    {"it'll", "it will"},
    {"he'll", "he will"},    {"she'll", "she will"},    {"i'd", "I would"},          {"you'd", "you would"},
    {"we'd", "we would"},    {"they'd", "they would"},  {"he's", "he is"},           {"she's", "she is"},
};

// Not an exact mirror of the table above: "cannot" and "can not" both give "can't", and some pairs
// are missing, so expanding and contracting again may not restore a text.
const PhraseTable kMakeContractions = {
    {"cannot", "can't"},       {"can not", "can't"},        {"will not", "won't"},     {"do not", "don't"},
    {"does not", "doesn't"},   {"did not", "didn't"},       {"is not", "isn't"},       {"are not", "aren't"},
    {"was not", "wasn't"},     {"were not", "weren't"},     {"have not", "haven't"},   {"has not", "hasn't"},
    {"would not", "wouldn't"}, {"should not", "shouldn't"}, {"could not", "couldn't"}, {"it is", "it's"},
    {"that is", "that's"},     {"there is", "there's"},     {"let us", "let's"},       {"i am", "I'm"},
    {"you are", "you're"},     {"we are", "we're"},         {"they are", "they're"},   {"i will", "I'll"},
    {"we will", "we'll"},      {"they will", "they'll"},
};

// The dots are part of each phrase and go with it: "e.g. cats" becomes "for example cats".
const PhraseTable kAbbreviations = {
    {"e.g.", "for example"},      {"i.e.", "that is"}, {"etc.", "and so on"},
    {"approx.", "approximately"}, {"vs.", "versus"},
};

const PhraseTable kWordy = {
    {"due to the fact that", "because"},
    {"in order to", "to"},
    {"at this point in time", "now"},
    {"in the event that", "if"},
    {"a number of", "several"},
    {"prior to", "before"},
    {"subsequent to", "after"},
    {"in spite of the fact that", "although"},
    {"with regard to", "about"},
    {"utilize", "use"},
    {"utilise", "use"},
    {"in close proximity to", "near"},
    {"for the purpose of", "for"},
};

const PhraseTable kFormalWords = {
    {"gonna", "going to"},     {"wanna", "want to"},
    {"gotta", "have to"},      {"kids", "children"},
    {"lots of", "many"},       {"a lot of", "a great deal of"},
    {"yeah", "yes"},           {"buy", "purchase"},
    {"find out", "determine"}, {"get rid of", "eliminate"},
    {"big", "large"},          {"maybe", "perhaps"},
    {"anyway", "in any case"}, {"really", "truly"},
    {"stuff", "material"},     {"kind of", "somewhat"},
    {"sort of", "somewhat"},
};

const PhraseTable kCasualWords = {
    {"children", "kids"},       {"purchase", "buy"},     {"obtain", "get"},        {"assist", "help"},
    {"approximately", "about"}, {"perhaps", "maybe"},    {"therefore", "so"},      {"however", "but"},
    {"in order to", "to"},      {"utilize", "use"},      {"commence", "start"},    {"sufficient", "enough"},
    {"require", "need"},        {"demonstrate", "show"}, {"numerous", "lots of"},  {"regarding", "about"},
    {"furthermore", "also"},    {"moreover", "also"},    {"additionally", "also"},
};

// An empty partner removes the word but not the blanks around it: "a very big dog" turns into "a
// big dog" with two blanks, so collapse_blanks has to follow.
const PhraseTable kFillers = {
    {"very", ""},  {"really", ""}, {"just", ""},      {"actually", ""}, {"basically", ""},
    {"quite", ""}, {"simply", ""}, {"literally", ""}, {"totally", ""},
};

const std::vector<std::string> kConnectives = {"In addition, ", "Furthermore, ", "Moreover, ", "Also, "};
// Tried in this order, not by place in the sentence: a semicolon within range wins over an earlier
// ", and ".
const std::vector<std::string> kSplitPoints = {"; ", ", and ", ", but ", ", which ", ", so "};
constexpr size_t kLongSentenceWords = 20;

// Each line's sentences through `rule`, joined again with one blank.
template <typename Rule>
std::string per_line(std::string_view text, Rule rule) {
  // Lines are handled one at a time, so paragraphs stay apart and blank lines pass through
  // untouched. A rule may return more or fewer sentences than it was given; empty ones are left
  // out of the join.
  std::vector<std::string> lines = split_lines(text);
  for (auto& line : lines) {
    if (trim(line).empty()) continue;
    const std::vector<std::string> sentences = rule(split_sentences(line));
    std::string joined;
    for (const auto& sentence : sentences) {
      if (sentence.empty()) continue;
      if (!joined.empty()) joined += ' ';
      joined += sentence;
    }
    line = joined;
  }
  return join_lines(lines);
}

// First shrinks runs of blanks to one, then removes a blank before a punctuation mark, as is left
// when the word in between was dropped. Line breaks and tabs are not touched.
std::string collapse_blanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  for (const char* gap : {" ,", " .", " ;", " :", " !", " ?"}) {
    size_t at = 0;
    while ((at = out.find(gap, at)) != std::string::npos) out.erase(at, 1);
  }
  return out;
}

// Drops asides in brackets: "(as noted above)".
std::string without_asides(std::string_view text) {
  // The depth lets brackets nest: "a (b (c) d) e" becomes "a e". A closing bracket without an
  // opening one is kept. If a bracket is never closed, the text is returned unchanged, as
  // otherwise all that follows it would be lost.
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (depth == 0) out += c;
    if (c == ')' && depth > 0) --depth;
  }
  return depth == 0 ? collapse_blanks(out) : std::string(text);
}

// Gives the full stop a sentence needs, or nothing when it already ends in ASCII punctuation.
std::string ending_of(const std::string& sentence) {
  return sentence.empty() || !g_ascii_ispunct(sentence.back()) ? "." : "";
}

// A long sentence split at its first usual joint past a few words.
std::vector<std::string> split_long(const std::string& sentence) {
  // A sentence of 20 words stays whole; one of 21 is looked at for a joint.
  if (lower_words(sentence).size() <= kLongSentenceWords) return {sentence};
  for (const auto& point : kSplitPoints) {
    // The joint must lie between a quarter and three quarters of the length, so neither part is a
    // mere scrap: in 200 bytes, from 50 to 150. Only the first find after the quarter is tested;
    // if it is too late, the next kind of joint is tried.
    const size_t at = sentence.find(point, sentence.size() / 4);
    if (at == std::string::npos || at > sentence.size() * 3 / 4) continue;
    std::string first = trim(sentence.substr(0, at));
    std::string rest = trim(sentence.substr(at + point.size()));
    // The cut removes the joint with its word, so words that carry meaning are put back in front:
    // ", but it rained" becomes "But it rained", and ", which helped" becomes "This helped". After
    // "; " and ", and " only the capital is needed.
    if (point == ", but ")
      rest = "But " + rest;
    else if (point == ", so ")
      rest = "So " + rest;
    else if (point == ", which ")
      rest = "This " + rest;
    else
      rest = with_capital(rest);
    first += ending_of(first);
    std::vector<std::string> parts = {first};
    // The rest may still be too long and is split again. This ends because each rest is shorter
    // than the sentence it came from.
    for (auto& part : split_long(rest)) parts.push_back(part);
    return parts;
  }
  return {sentence};
}

// Returns the opening connective, or empty text for none; longer uses it to avoid adding a second
// one.
std::string starts_with_connective(const std::string& sentence) {
  for (const auto& connective : kConnectives)
    if (sentence.starts_with(connective)) return connective;
  return {};
}

}  // namespace

std::string shorter(std::string_view text) {
  // The blanks are collapsed before the wordy phrases are looked up, since those match single
  // blanks only: "prior just to" becomes "prior to", which then becomes "before".
  const std::string trimmed = collapse_blanks(replace_phrases(without_asides(text), kFillers));
  const std::string plain = replace_phrases(trimmed, kWordy);
  return per_line(plain, [](const std::vector<std::string>& sentences) {
    if (sentences.size() < 2) return sentences;
    std::vector<std::string> kept;
    // Keeps half of the line's sentences, rounded up: 3 of 5, or 1 of 2. A line with a single
    // sentence was returned whole above.
    for (size_t index : top_sentences(sentences, (sentences.size() + 1) / 2)) kept.push_back(sentences[index]);
    return kept;
  });
}

std::string longer(std::string_view text) {
  const std::string spelt =
      replace_phrases(replace_phrases(plain_apostrophes(text), kExpandContractions), kAbbreviations);
  return per_line(spelt, [](std::vector<std::string> sentences) {
    // Starts at 1 because a line's first sentence has nothing before it to connect to.
    for (size_t i = 1; i < sentences.size(); ++i) {
      std::string& sentence = sentences[i];
      if (!starts_with_connective(sentence).empty() || sentence.size() < 2 || !g_ascii_isupper(sentence[0])) continue;
      // "I" and names keep their capital; other first words lose it.
      const bool keeps_capital = sentence.starts_with("I ") || g_ascii_isupper(sentence[1]);
      // Takes the connectives in turn: the second sentence of a line gets "In addition, ", the
      // third "Furthermore, ", and the sixth "In addition, " again. So "The cat sat." becomes "In
      // addition, the cat sat."
      sentence = kConnectives[(i - 1) % kConnectives.size()] + (keeps_capital ? sentence : without_capital(sentence));
    }
    return sentences;
  });
}

// Unlike shorter, it drops no sentence: it swaps wordy phrases and abbreviations, then cuts long
// sentences into several.
std::string clearer(std::string_view text) {
  const std::string plain = replace_phrases(replace_phrases(text, kWordy), kAbbreviations);
  return per_line(collapse_blanks(plain), [](const std::vector<std::string>& sentences) {
    std::vector<std::string> parts;
    for (const auto& sentence : sentences)
      for (auto& part : split_long(sentence)) parts.push_back(std::move(part));
    return parts;
  });
}

std::string formal(std::string_view text) {
  const std::string spelt = replace_phrases(plain_apostrophes(text), kExpandContractions);
  return per_line(replace_phrases(spelt, kFormalWords), [](std::vector<std::string> sentences) {
    // Also gives a capital to sentences that were typed without one.
    for (auto& sentence : sentences) sentence = with_capital(sentence);
    return sentences;
  });
}

// Works on the text as a whole, without per_line, so its blanks and line breaks stay as they were.
std::string casual(std::string_view text) {
  return replace_phrases(replace_phrases(plain_apostrophes(text), kCasualWords), kMakeContractions);
}

std::string simplify(std::string_view text, const PlainerWord& plainer) {
  const std::string clear = clearer(text);
  std::string out;
  std::string word;
  // Ends the word gathered so far and writes it out, swapped or as it was. With no word waiting it
  // does nothing, so it can be called at every separator.
  auto flush = [&] {
    if (word.empty()) return;
    std::optional<std::string> plain;
    const bool ascii = std::all_of(word.begin(), word.end(), [](char c) { return g_ascii_isalpha(c); });
    // Only words of eight or more ASCII letters are looked up, in lower case; no result keeps the
    // word. A leading capital is carried over to the replacement.
    if (ascii && word.size() >= 8) plain = plainer(ascii_lower(word));
    out += plain ? (g_ascii_isupper(word[0]) ? with_capital(*plain) : *plain) : word;
    word.clear();
  };
  for (char c : clear) {
    // Bytes of non-ASCII characters join the word, so one with an accent stays whole and is left
    // alone, rather than having its ASCII parts looked up as words.
    if (g_ascii_isalpha(c) || static_cast<unsigned char>(c) >= 0x80) {
      word += c;
    } else {
      flush();
      out += c;
    }
  }
  // A text that ends in a letter has no separator to trigger this, and its last word would be
  // lost.
  flush();
  return out;
}

}  // namespace talvane::writing
