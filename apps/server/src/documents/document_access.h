#pragma once
#include <string>

#include "app_context.h"
#include "documents/document_names.h"
#include "documents/document_tokens.h"

namespace talvane::documents {

// The right the caller has on a notes document, by the rules of the session it
// belongs to: 404 when the caller may not see the session, 403 when it may see
// the session but not these notes.
Right notes_right(AppContext& ctx, const http::Request& request, const NotesDocument& document);

// Whether the notes of the recording with this id were opened first by
// someone other than the user (see the claims in document_access.cpp).
bool recording_notes_held_by_other(db::Database& db, const std::string& recording_id, const std::string& user_id);

}  // namespace talvane::documents
