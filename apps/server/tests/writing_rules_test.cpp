// The writing tools' rules on their own: sentences, phrase tables, rewrites,
// the choice among spelling suggestions and the pieces of a streamed answer.
#include <gtest/gtest.h>

#include "writing/phrases.h"
#include "writing/rewrites.h"
#include "writing/sentences.h"
#include "writing/spelling.h"
#include "writing/writing_routes.h"

using namespace talvane::writing;

// The stops in "Dr.", "e.g." and the initial "J." end nothing, nor does the one inside 3.14. A
// closing quote stays with its sentence, the spaces between sentences are dropped, and a last
// sentence without a stop still counts.
TEST(WritingRules, SentencesEndAtStopsButNotAtAbbreviations) {
  const auto sentences = split_sentences("Dr. Smith arrived (e.g. at noon). Was he late? \"Yes!\"  J. Doe left");
  ASSERT_EQ(sentences.size(), 4u);
  EXPECT_EQ(sentences[0], "Dr. Smith arrived (e.g. at noon).");
  EXPECT_EQ(sentences[1], "Was he late?");
  EXPECT_EQ(sentences[2], "\"Yes!\"");
  EXPECT_EQ(sentences[3], "J. Doe left");
  EXPECT_TRUE(split_sentences("   ").empty());
  EXPECT_EQ(split_sentences("Pi is 3.14 today.").size(), 1u);
}

TEST(WritingRules, PhrasesMatchWholeWordsAndKeepACapital) {
  const PhraseTable table = {{"do not", "don't"}, {"it is", "it's"}};
  EXPECT_EQ(replace_phrases("Do not go; it is late. Editing is fine.", table), "Don't go; it's late. Editing is fine.");
  // "bit is" ends in the letters of "it is", so a match that ignored where words begin would give
  // "bit's".
  EXPECT_EQ(replace_phrases("bit is", table), "bit is");
  // The three bytes are U+2019, the curly apostrophe in UTF-8; the phrase tables here are written
  // with the ASCII one.
  EXPECT_EQ(plain_apostrophes("don\xE2\x80\x99t"), "don't");
}

TEST(WritingRules, RewritesByTone) {
  struct Case {
    // A plain function pointer, so a rewrite listed below must take a string_view and return a
    // string.
    std::string (*rewrite)(std::string_view);
    const char* text;
    const char* expected;
  };
  // Capitals follow the place in the sentence: "kids" becomes "Children" after a stop, and "We"
  // becomes "we" behind "In addition,".
  const Case cases[] = {
      {formal, "we don't know. kids love it.", "We do not know. Children love it."},
      {formal, "It\xE2\x80\x99s gonna rain.", "It is going to rain."},
      {casual, "We do not know. Perhaps it is late.", "We don't know. Maybe it's late."},
      {longer, "It's late. We left.", "It is late. In addition, we left."},
      {longer, "Bring fruit, e.g. apples.", "Bring fruit, for example apples."},
      {clearer, "In order to pass, study.", "To pass, study."},
      {shorter, "It was very (as noted) really good.", "It was good."},
      {shorter, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.rewrite(c.text), c.expected);
  }
  // Lines stay lines.
  EXPECT_EQ(formal("we don't.\n\nthey can't."), "We do not.\n\nThey cannot.");
}

TEST(WritingRules, ShorterKeepsTheTopRankedHalf) {
  const std::string text =
      "Photosynthesis turns light into chemical energy. Plants use photosynthesis to make sugar from light. "
      "The weather was nice. Chemical energy from photosynthesis feeds the plant.";
  const std::string result = shorter(text);
  // Half of four sentences is two. The one on the weather shares no subject with the rest and has
  // to go.
  EXPECT_EQ(split_sentences(result).size(), 2u);
  EXPECT_EQ(result.find("weather"), std::string::npos);
  EXPECT_EQ(result.find("Photosynthesis turns"), 0u);  // the order of the text is kept
}

TEST(WritingRules, ClearerSplitsLongSentences) {
  const std::string text =
      "The students who had been waiting in the hall for a long time finally entered the room, and the teacher "
      "began the lecture about the history of the region without any further delay.";
  const auto sentences = split_sentences(clearer(text));
  ASSERT_EQ(sentences.size(), 2u);
  // Searching backwards from position 0 can match only there, so this asks how the second sentence
  // begins: the joining "and" is gone and "the" has its capital.
  EXPECT_EQ(sentences[1].rfind("The teacher began", 0), 0u);
}

TEST(WritingRules, SimplifyTakesPlainerWordsWhereOffered) {
  // Knows the lower-case word only, so "Commence" must be looked up in lower case and the capital
  // put back on "start".
  auto plainer = [](const std::string& word) -> std::optional<std::string> {
    if (word == "commence") return "start";
    return std::nullopt;
  };
  EXPECT_EQ(simplify("Commence the work. Do not commence twice; café stays.", plainer),
            "Start the work. Do not start twice; café stays.");
}

TEST(WritingRules, TheSlipThatSwapsLettersIsPreferred) {
  // "The" is listed last and still wins, as swapping two neighbouring letters of "Teh" gives it.
  EXPECT_EQ(best_suggestion("Teh", {"Te", "Th", "Eh", "T eh", "The"}), "The");
  EXPECT_EQ(best_suggestion("recieved", {"received", "relieved"}), "received");
  // Here "cat" changes one letter and "cast" adds one; the changed letter wins although it is
  // listed second.
  EXPECT_EQ(best_suggestion("cst", {"cast", "cat"}), "cat");
  EXPECT_EQ(best_suggestion("zzz", {}), "zzz");
}

TEST(WritingRules, StreamPiecesCoverTheTextInOrder) {
  const std::string text(1000, 'x');
  const auto pieces = stream_pieces(text, 24);
  EXPECT_GE(pieces.size(), 20u);
  std::string joined;
  for (const auto& piece : pieces) joined += piece;
  EXPECT_EQ(joined, text);
  EXPECT_EQ(stream_pieces("short", 24).size(), 1u);
  // Empty text gives no pieces at all, not one empty piece.
  EXPECT_TRUE(stream_pieces("", 24).empty());
}
