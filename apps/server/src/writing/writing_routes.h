#pragma once
#include "app_context.h"
#include "http/router.h"

namespace talvane::writing {

// The writing tools on selected text: define (WordNet), proofread (Hunspell)
// and rule-based rewrites. With `?stream=true` the answer is the text alone,
// in timed pieces; otherwise the usual envelope.
void add_writing_routes(http::Router& router, AppContext& ctx);

// The pieces a streamed answer is cut into: about `count` pieces of equal
// byte size, cut anywhere (inside a character too).
std::vector<std::string> stream_pieces(const std::string& text, size_t count);

}  // namespace talvane::writing
