#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace talvane::agent {

// The words of a text in lower case: runs of letters, digits and inner
// apostrophes; everything else separates them ("Osmosis?" gives "osmosis").
std::vector<std::string> plain_words(std::string_view text);

// A lower-case word's stem, for matching a question to what was said: the
// usual English endings come off, so "studies", "studied" and "studying" all
// give the stem of "study". The same word always gives the same stem; the
// stems need not be words.
std::string stem(std::string_view word);

// Whether the word only frames a question about the session ("what did the
// lecturer say about"): function words, the words of asking and telling, and
// greetings and thanks.
bool is_framing_word(std::string_view word);

// The stems of the words that carry the text's topic, in order, framing
// words left out.
std::vector<std::string> content_terms(std::string_view text);

}  // namespace talvane::agent
