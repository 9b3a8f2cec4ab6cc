/*
 * Serves a signed-in user's sessions over HTTP: listing, creating, reading, renaming, filing into
 * folders and archiving. The two list routes share one cache of finished answer bodies, keyed by
 * user and parameters. Handlers for a single session first fetch it together with the right they
 * need, and change the database after that has passed. Where a change takes access away from
 * others, the handler writes it first, then announces the withdrawal and raises a signal.
 */
#include "sessions/session_routes.h"

#include "bookings/booking_store.h"
#include "db/archiving.h"
#include "documents/document_access.h"
#include "documents/document_names.h"
#include "documents/rights_withdrawn.h"
#include "folders/folder_routes.h"
#include "folders/folder_store.h"
#include "http/json_fields.h"
#include "sessions/list_cache.h"
#include "util/crypto.h"
#include "util/text.h"

namespace talvane::sessions {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

// Passed to the shared title check, for new sessions and renamed ones alike.
constexpr size_t kMaxTitleLength = 255;
constexpr int64_t kMaxPerPage = 1000;
// Together with kMaxPerPage this keeps perPage times currentPage at 1,000,000,000 or less, far
// inside int64_t.
constexpr int64_t kMaxPage = 1000000;

// Used by both create_session and update, so the two cannot drift apart in the titles they accept.
std::string checked_title(const std::string& title) {
  return http::checked_title(title, kMaxTitleLength, "The session title");
}

// A missing parameter gives the fallback; one that is present must be valid and is never clamped.
// With a maximum of 1000, "1000" passes, while "0", "1001" and "abc" are refused.
int64_t whole_number(const Request& request, const char* name, int64_t fallback, int64_t max) {
  const auto text = request.query_value(name);
  if (!text) return fallback;
  const auto value = parse_whole_number(*text);
  if (!value || *value < 1 || *value > max)
    http::fail_bad_request(std::string("\"") + name + "\" must be a whole number from 1 to " + std::to_string(max) +
                           ".");
  return *value;
}

// The three words are matched exactly, case included; anything else is a bad request rather than
// the fallback, so a misspelt filter cannot quietly change the list.
Inclusion inclusion(const Request& request, const char* name, Inclusion fallback) {
  const auto text = request.query_value(name);
  if (!text) return fallback;
  if (*text == "only") return Inclusion::Only;
  if (*text == "include") return Inclusion::Include;
  if (*text == "exclude") return Inclusion::Exclude;
  http::fail_bad_request(std::string("\"") + name + "\" must be only, include or exclude.");
}

// Turns the query string into a ListQuery. Without "orderBy" or "order" the struct's own defaults
// stay in place.
ListQuery read_list_query(const Request& request) {
  ListQuery query;
  query.per_page = whole_number(request, "perPage", 20, kMaxPerPage);
  query.current_page = whole_number(request, "currentPage", 1, kMaxPage);
  if (const auto order_by = request.query_value("orderBy")) {
    if (*order_by == "createdAt")
      query.order_by = SortField::CreatedAt;
    else if (*order_by == "title")
      query.order_by = SortField::Title;
    else if (*order_by == "updatedAt")
      query.order_by = SortField::UpdatedAt;
    else
      http::fail_bad_request("\"orderBy\" must be createdAt, title or updatedAt.");
  }
  if (const auto order = request.query_value("order")) {
    if (*order == "asc")
      query.order = SortOrder::Asc;
    else if (*order == "desc")
      query.order = SortOrder::Desc;
    else
      http::fail_bad_request("\"order\" must be asc or desc.");
  }
  // Unless told otherwise, a list shows archived sessions and those in folders, but not deleted
  // ones.
  query.archived = inclusion(request, "includeArchived", Inclusion::Include);
  query.deleted = inclusion(request, "includeDeleted", Inclusion::Exclude);
  query.in_folders = inclusion(request, "includeSessionsInFolders", Inclusion::Include);
  return query;
}

// Everything a list's answer depends on but the database: whose list, and
// every parameter of it.
std::string list_key(const std::string& user_id, const ListQuery& query) {
  // A field added to ListQuery must be added here as well, or two different lists would share one
  // kept answer.
  std::string key = user_id;
  for (const int64_t value : {query.per_page, query.current_page, static_cast<int64_t>(query.order_by),
                              static_cast<int64_t>(query.order), static_cast<int64_t>(query.archived),
                              static_cast<int64_t>(query.deleted), static_cast<int64_t>(query.in_folders)}) {
    // The space keeps neighbouring numbers apart: 2 per page on page 11 gives "2 11" and 21 per
    // page on page 1 gives "21 1", where both would otherwise read "211".
    key += ' ';
    key += std::to_string(value);
  }
  return key;
}

// Builds the answer for both list routes. The cache runs the lambda before returning, and only
// when it holds no current answer, so capturing by reference is fine.
Response list_answer(AppContext& ctx, ListCache& cache, const std::string& user_id, const ListQuery& query,
                     bool paged) {
  Response response;
  // Only the body is cached; the Response around it is new each time, so a header or status set by
  // http::ok_text would not reach the client. The "page " or "all " prefix separates the two forms
  // of body, which differ by the pagination even for equal queries.
  response.body = cache.answer(ctx.db, (paged ? "page " : "all ") + list_key(user_id, query), [&] {
    auto page = list_sessions(ctx.db, user_id, query);
    return paged ? http::ok_paged_text(std::move(page.sessions), page.pagination).body
                 : http::ok_text(std::move(page.sessions)).body;
  });
  return response;
}

Response list_page(AppContext& ctx, Request& request, ListCache& cache) {
  return list_answer(ctx, cache, request.who().user_id, read_list_query(request), true);
}

// Takes no parameters from the request.
Response list_all(AppContext& ctx, Request& request, ListCache& cache) {
  ListQuery query;
  // One page large enough for every session. It is set directly, so the limit kMaxPerPage puts on
  // clients does not apply.
  query.per_page = INT64_MAX / 2;
  return list_answer(ctx, cache, request.who().user_id, query, false);
}

// A client-chosen id becomes the session's id when it is free; the same user
// sending it again gets the session made the first time. An id that is a
// fixed word of the API's paths ("list") would name that route instead, so
// the session could never be read: it is refused. So is an id that a notes
// document's name would read as someone's personal or professional notes. A
// booking's id is its captioner's, and a recording's id the recorder's once
// its notes are open: to anyone else they are taken.
Response create_session(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string title = checked_title(http::required_text(body, "title"));
  const auto local_id = http::optional_text(body, "localSessionId");
  if (local_id && !is_client_id(*local_id))
    http::fail_bad_request("\"localSessionId\" must be 1 to 128 letters, digits, \"-\" or \"_\".");
  // Asks the router itself, so a fixed word added to a path later is covered without a list to
  // maintain here.
  if (local_id && ctx.router.is_fixed_segment(*local_id))
    http::fail_bad_request("\"localSessionId\" cannot be \"" + *local_id + "\": the API's paths use that word.");
  if (local_id && documents::session_id_could_collide(*local_id))
    http::fail_bad_request("\"localSessionId\" cannot end with \"-\" and a user id, or with \"-ProNotes\".");

  const std::string& user_id = request.who().user_id;
  const std::string id = local_id.value_or(new_uuid());
  bool submits_booking = false;
  {
    // The checks and the insert share one transaction, so the id is claimed against the same state
    // it was checked in.
    db::Transaction transaction(ctx.db);
    // An id generated here skips the lookup, as only a client's id can be a repeat.
    if (const auto owner = local_id ? session_owner(ctx.db, id) : std::nullopt) {
      // Even the owner gets a 409 when the id still has an owner but find_session no longer
      // returns the session.
      if (*owner != user_id || !find_session(ctx.db, id))
        throw HttpError(409, "This session id is already taken.", "session-id-taken");
      // A repeated request gets the existing session as it stands; the title sent this time is not
      // applied. Leaving without commit is fine, as nothing was written.
      return http::ok_text(session_text(ctx.db, id));
    }
    if (local_id) {
      const auto booking = bookings::find_booking(ctx.db, id);
      if ((booking && booking->captioner_id != user_id) ||
          documents::recording_notes_held_by_other(ctx.db, id, user_id))
        throw HttpError(409, "This session id is already taken.", "session-id-taken");
      // Remembered for after the commit: past the check above, a booking found here is the
      // caller's own.
      submits_booking = booking.has_value();
    }
    insert_session(ctx.db, id, user_id, title);
    transaction.commit();
  }
  // A booking's session ends its guests' access to the caption room.
  if (submits_booking) {
    // Outside the block, so the session is committed before anyone reacts to the withdrawal. The
    // announcement comes before the signal, so it is there to be found when the signal wakes
    // someone.
    documents::announce_guests_withdrawn(ctx.options.data_dir, id);
    ctx.rights_withdrawn.raise();
  }
  return http::ok_text(session_text(ctx.db, id), 201);
}

// Read is the need asked for here; renaming, moving and archiving ask for more specific ones.
Response get_detail(AppContext& ctx, Request& request) {
  const auto session = session_for_caller(ctx, request, request.param("sessionId"), SessionNeed::Read);
  return http::ok(session_detail_json(ctx.db, session));
}

// Only the title and the folder can change; nothing moves into an archived folder.
Response update(AppContext& ctx, Request& request) {
  // A "folderId" that is present moves the session, even when it is null, which takes it out of
  // its folder. Moving needs the Manage right, while a change of title alone needs Rename.
  const auto body = request.json_object();
  const bool moves = http::has_field(body, "folderId");
  const auto session =
      session_for_caller(ctx, request, request.param("sessionId"), moves ? SessionNeed::Manage : SessionNeed::Rename);
  const auto title = http::optional_text(body, "title");
  // A field left out keeps its current value, since the update below writes title and folder
  // together.
  const std::string new_title = title ? checked_title(*title) : session.title;
  db::Text new_folder = session.folder_id;
  if (moves) {
    const auto folder_id = http::optional_text(body, "folderId");
    if (folder_id) {
      const auto folder = folders::folder_for_caller(ctx, request, *folder_id, folders::FolderNeed::FileInto);
      // Naming the folder the session is already in is allowed even when that folder is archived,
      // so a client may send back the unchanged folder with a new title.
      if (folder.archived_at && folder.id != session.folder_id)
        throw HttpError(422, "This folder is archived: nothing can be moved into it.", "folder-archived");
      new_folder = folder.id;
    } else {
      new_folder = std::nullopt;
    }
  }
  update_session(ctx.db, session.id, new_title, new_folder);
  // Whoever held the session through the folder it left loses it.
  if (session.folder_id && new_folder != session.folder_id) {
    documents::announce_session_rights_withdrawn(ctx.options.data_dir, session.id);
    ctx.rights_withdrawn.raise();
  }
  return http::ok_text(session_text(ctx.db, session.id));
}

// Shared by the archive and unarchive routes, which differ in the flag alone; both need the Manage
// right.
Response set_archived(AppContext& ctx, Request& request, bool archived) {
  const auto session = session_for_caller(ctx, request, request.param("sessionId"), SessionNeed::Manage);
  db::set_archived(ctx.db, db::Archivable::Session, session.id, archived);
  return http::ok(nullptr);
}

Response archive(AppContext& ctx, Request& request) { return set_archived(ctx, request, true); }
Response unarchive(AppContext& ctx, Request& request) { return set_archived(ctx, request, false); }

}  // namespace

// Finds the session and the caller's role in it, or throws. The role is sought as owner, then
// through the session's folder, then as assigned note-taker, and the first found counts. A caller
// with no role gets the same 404 as for an unknown id, so the answer does not reveal that the
// session exists; 403 is for those who have a role that does not allow `need`.
CallerSession session_with_role(AppContext& ctx, const Request& request, const std::string& id, SessionNeed need) {
  if (!is_client_id(id)) http::fail_not_found("Session not found.");
  auto session = find_session(ctx.db, id);
  if (!session) http::fail_not_found("Session not found.");
  const std::string& user_id = request.who().user_id;
  std::optional<access::Role> role;
  if (session->user_id == user_id) {
    role = access::Role::Owner;
  } else if (session->folder_id) {
    // A folder that is not found gives no role, and the search goes on to the note-taker's
    // assignment.
    if (const auto folder = folders::find_folder(ctx.db, *session->folder_id))
      role = folders::role_of(ctx.db, *folder, user_id);
  }
  if (!role && bookings::is_assigned_note_taker(ctx.db, session->id, user_id)) role = access::Role::NoteTaker;
  if (!role) http::fail_not_found("Session not found.");
  if (!access::allows(*role, need)) http::fail_forbidden("You can't change this session.");
  return {std::move(*session), *role};
}

// The handlers hold `ctx` by reference, so it must outlive the router. The list routes copy the
// shared pointer, which keeps the cache alive for as long as either route exists.
void add_session_routes(http::Router& router, AppContext& ctx) {
  // Shared by the two lists' routes, and as long-lived as they are.
  auto cache = std::make_shared<ListCache>();
  router.add("GET", "/self/sessions", Access::SignedIn,
             [&ctx, cache](Request& request) { return list_all(ctx, request, *cache); });
  router.add("GET", "/self/sessions/list", Access::SignedIn,
             [&ctx, cache](Request& request) { return list_page(ctx, request, *cache); });
  // with_context supplies `ctx` to handlers that need nothing beyond it and the request.
  router.add("POST", "/self/sessions", Access::SignedIn, with_context(ctx, create_session));
  router.add("GET", "/self/sessions/:sessionId", Access::SignedIn, with_context(ctx, get_detail));
  router.add("PUT", "/self/sessions/:sessionId", Access::SignedIn, with_context(ctx, update));
  router.add("PUT", "/self/sessions/:sessionId/archive", Access::SignedIn, with_context(ctx, archive));
  router.add("PUT", "/self/sessions/:sessionId/unarchive", Access::SignedIn, with_context(ctx, unarchive));
}

}  // namespace talvane::sessions
