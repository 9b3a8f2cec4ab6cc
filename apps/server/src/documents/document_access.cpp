/*
 * Settles the right a caller gets on one notes document, or throws the HTTP error that refuses it.
 * Notes of a recording go by a first-come claim stored in document_claims; the other kinds go by
 * the caller's standing on the session, gathered once and then matched against the kind. A caller
 * with no standing is answered 404 before the kind is looked at, so 403 is only seen by someone
 * who may know the session.
 */
#include "documents/document_access.h"

#include "bookings/booking_store.h"
#include "sessions/session_routes.h"
#include "util/clock.h"

namespace talvane::documents {

namespace {

struct SessionStanding {
  bool owner = false;
  bool reader = false;  // the owner, or anyone with a role on its folder
  bool note_taker = false;
};

SessionStanding standing_on(AppContext& ctx, const http::Request& request, const std::string& session_id) {
  SessionStanding standing;
  const std::string& user_id = request.who().user_id;
  try {
    const auto session = sessions::session_for_caller(ctx, request, session_id, sessions::SessionNeed::Read);
    standing.reader = true;
    standing.owner = session.user_id == user_id;
  } catch (const http::HttpError&) {
    // Neither owner, member nor note-taker: the notes stay unknown.
  }
  // Asked even when the session lookup threw, so an assigned note-taker with no role on the
  // session still gets a standing.
  standing.note_taker = bookings::is_assigned_note_taker(ctx.db, session_id, user_id);
  return standing;
}

[[noreturn]] void fail_unknown() { http::fail_not_found("Document not found."); }
[[noreturn]] void fail_not_yours() { http::fail_forbidden("You can't open these notes."); }

std::optional<std::string> holder_of(db::Database& db, const std::string& name) {
  auto holder = db.prepare("SELECT user_id FROM document_claims WHERE name = ?");
  holder.bind_all(name);
  if (!holder.step()) return std::nullopt;
  return holder.text(0);
}

Right claim_recording_notes(AppContext& ctx, const std::string& name, const std::string& user_id) {
  ctx.db.prepare("INSERT OR IGNORE INTO document_claims (name, user_id, created_at) VALUES (?, ?, ?)")
      .bind_all(name, user_id, now_iso())
      .run();
  // The insert leaves an earlier claim in place, so reading the row back tells who came first. The
  // holder passes again on later calls; anyone else gets the 404 of an unknown name.
  if (holder_of(ctx.db, name) != user_id) fail_unknown();
  return Right::Write;
}

}  // namespace

Right notes_right(AppContext& ctx, const http::Request& request, const NotesDocument& document) {
  const std::string& user_id = request.who().user_id;
  if (document.kind == NotesKind::Recording)
    return claim_recording_notes(ctx, std::string(kNotesPrefix) + document.session_id, user_id);

  const auto standing = standing_on(ctx, request, document.session_id);
  const bool member = standing.reader || standing.note_taker;
  if (!member) fail_unknown();
  switch (document.kind) {
    case NotesKind::Personal:
      if (standing.owner) return Right::Write;
      fail_not_yours();
    case NotesKind::PersonalOfUser:
      // The session's owner is refused here too, unless the notes are their own.
      if (document.user_id == user_id) return Right::Write;
      fail_not_yours();
    case NotesKind::Professional:
      return standing.note_taker ? Right::Write : Right::Read;
    case NotesKind::Ai:
      return Right::Read;
    case NotesKind::Recording:
      break;
  }
  fail_unknown();
}

bool recording_notes_held_by_other(db::Database& db, const std::string& recording_id, const std::string& user_id) {
  const auto holder = holder_of(db, std::string(kNotesPrefix) + recording_id);
  // Unclaimed notes count as held by nobody, which gives false.
  return holder && *holder != user_id;
}

}  // namespace talvane::documents
