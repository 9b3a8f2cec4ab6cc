/*
 * Turns the text of a page's call into an Envelope or one fixed error. The text is scanned for
 * nesting depth before it is parsed, and each field's type is checked before its value is taken
 * out.
 */
#include "framework/core/envelope.h"

namespace talvane::framework {
namespace {

// How deeply arrays and objects nest, counted outside strings.
bool nests_within(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[1]]" passes and "[[[1]]]" stops at its third bracket.
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closer without an opener is skipped so the unsigned depth cannot wrap; the parser
      // rejects such text later.
      --depth;
    }
  }
  return true;
}

}  // namespace

Result<Envelope> parse_envelope(std::string_view message) {
  if (!nests_within(message, kMaxCallDepth)) return error(kMalformedCall);
  auto parsed = nlohmann::json::parse(message, nullptr, false);
  // With exceptions off, a syntax error gives a discarded value, which is no object either.
  if (!parsed.is_object()) return error(kMalformedCall);
  auto token = parsed.find("token");
  auto command = parsed.find("command");
  auto args = parsed.find("args");
  if (token == parsed.end() || !token->is_string() || command == parsed.end() || !command->is_string())
    return error(kMalformedCall);
  Envelope envelope;
  envelope.token = token->get<std::string>();
  envelope.command = command->get<std::string>();
  if (args != parsed.end() && !args->is_null()) {
    if (!args->is_object()) return error(kMalformedCall);
    envelope.args = std::move(*args);
  }
  return envelope;
}

}  // namespace talvane::framework
