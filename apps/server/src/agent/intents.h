#pragma once
#include <string>
#include <string_view>

namespace talvane::agent {

// What a message to the study agent asks for.
struct Intent {
  enum class Kind {
    Question,  // about something said in the session
    Summary,   // "summarise it"
    Quiz,      // "quiz me"
    Define,    // "what does osmosis mean": `subject` is the word or phrase
    Chat,      // nothing to look up ("hello", "thanks")
  };
  Kind kind = Kind::Question;
  std::string subject;
};

// Typed text or the recogniser's words; punctuation and case do not matter.
Intent read_intent(std::string_view message);

// Whether the message reads as a question of its own rather than a reply to
// one ("why?", "how does it work", "what about the budget").
bool reads_as_question(std::string_view message);

}  // namespace talvane::agent
