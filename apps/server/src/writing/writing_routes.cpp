/*
 * Serves the writing tools over HTTP: simplify, define, proofread and five changes of tone, each a
 * POST route for signed-in users. A handler takes its input through selected_text, which checks
 * the "text" field, and passes it to the rewrites, the spelling checker or WordNet. Apart from
 * define, which answers with a JSON entry, the results go through text_answer, which sends either
 * one JSON field or a body cut up by stream_pieces. The spelling checker and WordNet are shared
 * instances that do their own locking.
 */
#include "writing/writing_routes.h"

#include <glib.h>

#include "http/json_fields.h"
#include "util/text.h"
#include "writing/rewrites.h"
#include "writing/spelling.h"
#include "writing/word_net.h"

namespace talvane::writing {

using http::Access;
using http::Request;
using http::Response;

namespace {

// Longest selection taken, in characters.
constexpr size_t kMaxTextLength = 20000;
// A streamed answer comes in about this many pieces, one every interval.
constexpr size_t kPieceCount = 24;
// Keeps a short result from being cut into tiny pieces; it wins over the piece count.
constexpr size_t kSmallestPiece = 8;
// With about 24 pieces, a streamed answer is spread over some 0.6 seconds whatever its length.
constexpr std::chrono::milliseconds kPieceInterval{25};

// The text comes back untrimmed, so blanks around the selection reach the rewrites; define_route
// trims its own copy.
std::string selected_text(const Request& request) {
  const std::string text = http::required_text(request.json_object(), "text", kMaxTextLength);
  if (trim(text).empty()) http::fail_bad_request("The field \"text\" must not be empty.");
  return text;
}

// Only the exact value "true" turns streaming on; anything else gives JSON.
bool wants_stream(const Request& request) { return request.query_value("stream").value_or("") == "true"; }

// The result as the envelope's one field, or as streamed plain text.
Response text_answer(const Request& request, const std::string& result, const char* field) {
  // The field name matters only here, as a streamed answer is the bare text.
  if (!wants_stream(request)) return http::ok({{field, result}});
  Response response;
  response.content_type = "text/plain; charset=utf-8";
  response.headers["Cache-Control"] = "no-store";
  response.streamed =
      std::make_shared<http::StreamedBody>(http::StreamedBody{stream_pieces(result, kPieceCount), kPieceInterval});
  return response;
}

std::string rewrite(const std::string& tone, const std::string& text) {
  if (tone == "shorter") return shorter(text);
  if (tone == "longer") return longer(text);
  if (tone == "clearer") return clearer(text);
  if (tone == "formal") return formal(text);
  // Any other name ends up as casual, so a tone added to the list in add_writing_routes needs its
  // own branch above.
  return casual(text);
}

Response simplify_route(Request& request) {
  const std::string text = selected_text(request);
  // The WordNet lock is taken for each word looked up, not for the whole text, so other requests
  // can get in between.
  auto plainer = [](const std::string& word) { return WordNet::shared().plainer(word); };
  return text_answer(request, simplify(text, plainer), "simplified_text");
}

Response proofread_route(Request& request) {
  const std::string text = selected_text(request);
  Spelling& spelling = Spelling::shared();
  // Without the header the value is empty, and dictionary_for then falls back to American English.
  const std::string dictionary = spelling.dictionary_for(request.header("accept-language").value_or(""));
  return text_answer(request, spelling.proofread(text, dictionary), "corrected_text");
}

Response define_route(Request& request) {
  const std::string text = trim(selected_text(request));
  // The selection's word without the punctuation around it.
  size_t first = 0;
  size_t last = text.size();
  while (first < last && g_ascii_ispunct(text[first])) ++first;
  while (last > first && g_ascii_ispunct(text[last - 1])) --last;
  // Signs inside the word stay, so "(well-known)," gives "well-known". A selection of nothing but
  // punctuation leaves an empty word, which define rejects, and the answer is 404.
  const std::string word = text.substr(first, last - first);
  auto found = WordNet::shared().define(word);
  if (!found) throw http::HttpError(404, "No definition was found for \"" + word + "\".", "not-found");
  nlohmann::json definitions = nlohmann::json::object();
  for (const auto& [number, gloss] : found->definitions) definitions[number] = gloss;
  // WordNet has no pronunciations: the phonetics stay empty.
  return http::ok({{"input", found->input}, {"phonetics", ""}, {"type", found->type}, {"definitions", definitions}});
}

}  // namespace

// The pieces joined in order give the text again, and an empty text gives none. The size is
// rounded up so that the count is not exceeded: 240 bytes in 24 pieces gives 263 / 24 = 10 bytes
// each, while 100 bytes would give 5, so the minimum of 8 applies and 13 pieces result.
std::vector<std::string> stream_pieces(const std::string& text, size_t count) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  const size_t size = std::max(kSmallestPiece, (text.size() + count - 1) / std::max<size_t>(count, 1));
  for (size_t at = 0; at < text.size(); at += size) pieces.push_back(text.substr(at, size));
  return pieces;
}

void add_writing_routes(http::Router& router, AppContext&) {
  router.add("POST", "/self/openai/simplify", Access::SignedIn, simplify_route);
  router.add("POST", "/self/openai/define", Access::SignedIn, define_route);
  router.add("POST", "/self/openai/proofread", Access::SignedIn, proofread_route);
  for (const char* tone : {"shorter", "longer", "clearer", "formal", "casual"}) {
    const std::string name = tone;
    // The name is captured by value because the handler outlives the loop variable.
    router.add("POST", std::string("/self/openai/") + tone, Access::SignedIn, [name](Request& request) {
      return text_answer(request, rewrite(name, selected_text(request)), "rewritten_text");
    });
  }
}

}  // namespace talvane::writing
