/*
 * Serves the organisation's people search and its student invitations over HTTP. Both searches
 * share one handler that differs only in which population it asks the store for, and invitations
 * create accounts and queue a sign-in mail for each. A handler first resolves the caller through
 * instructor_caller(), and the organisation used from then on is the caller's own, never one named
 * in the request. Nothing is kept between requests: paging rests on the cursor the client sends
 * back.
 */
#include "people/people_routes.h"

#include <set>

#include "auth/outbox.h"
#include "auth/tokens.h"
#include "auth/users.h"
#include "http/json_fields.h"
#include "people/people_store.h"
#include "util/text.h"

namespace talvane::people {

using http::Access;
using http::Request;
using http::Response;

namespace {

constexpr int64_t kPageSize = 20;
constexpr size_t kMaxInvites = 15;
constexpr size_t kMaxSearchLength = 200;

// People of an organisation are listed only to its instructors.
auth::UserRow instructor_caller(AppContext& ctx, const Request& request) {
  // The dereferences below rely on http::fail_forbidden() not returning. Once past the check,
  // org_id is set, which search() depends on when it reads *caller.org_id.
  auto user = auth::find_user(ctx.db, request.who().user_id);
  if (!user || !user->org_id || !user->is_instructor())
    http::fail_forbidden("Only an organisation's instructors can do that.");
  return *user;
}

// The cursor is the plain offset of the next page, so "20" asks for the second page. A missing or
// empty one means the first.
int64_t read_cursor(const Request& request) {
  const auto cursor = request.query_value("cursor");
  if (!cursor || cursor->empty()) return 0;
  const auto offset = parse_whole_number(*cursor);
  if (!offset || *offset < 0) http::fail_bad_request("The cursor is not valid.");
  return *offset;
}

std::vector<std::string> requested_ids(const Request& request) {
  std::vector<std::string> ids;
  const std::string list = request.query_value("userIds").value_or("");
  size_t start = 0;
  // Running while start equals the size gives an empty list or a trailing comma one last empty
  // piece, which is no UUID and is dropped. Malformed ids are skipped without an error, and
  // duplicates are left for the caller to remove.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string id = ascii_lower(trim(std::string_view(list).substr(start, end - start)));
    if (is_uuid(id)) ids.push_back(id);
    start = end + 1;
  }
  return ids;
}

// Builds one page from two sources: people named by id, then the matches of the text. Both go
// through the same population, so an id from another organisation finds nobody.
Response search(AppContext& ctx, Request& request, bool instructors) {
  const auto caller = instructor_caller(ctx, request);
  const std::string text = trim(request.query_value("q").value_or(""));
  if (utf8_length(text) > kMaxSearchLength) http::fail_bad_request("The search text is too long.");
  const int64_t offset = read_cursor(request);
  const Population population{*caller.org_id, caller.id, instructors};

  nlohmann::json students = nlohmann::json::array();
  // Keeps a person who is both named and matched from appearing twice in this reply. It lasts for
  // one request, so someone named on the first page can still come up again on a later one.
  std::set<std::string> listed;
  // People asked for by id come first on the first page, so their names are known.
  if (offset == 0) {
    for (const auto& id : requested_ids(request)) {
      if (const auto person = person_in(ctx.db, population, id); person && listed.insert(id).second)
        students.push_back(*person);
    }
  }
  const auto page = search_people(ctx.db, population, text, offset, kPageSize);
  for (const auto& person : page.people) {
    if (listed.insert(person["userId"].get<std::string>()).second) students.push_back(person);
  }
  // The cursor moves by the search's page size, not by the number of students sent. Two named
  // people plus 20 other matches make 22 entries, yet the next cursor is "20", because the named
  // ones take no place in the search's order.
  return http::ok(
      {{"students", students},
       {"nextCursor", page.more ? nlohmann::json(std::to_string(offset + kPageSize)) : nlohmann::json(nullptr)}});
}

Response search_students(AppContext& ctx, Request& request) { return search(ctx, request, false); }
Response search_collaborators(AppContext& ctx, Request& request) { return search(ctx, request, true); }

// Handles one invitation and reports its outcome as a result instead of failing the request, so a
// bad address does not stop the others. Each result repeats the email as it was sent, while lookup
// and storage use the normalised form.
nlohmann::json invite_one(AppContext& ctx, const auth::UserRow& inviter, const std::string& email,
                          const std::string& first_name, const std::string& last_name) {
  const std::string address = auth::normalise_email(email);
  if (!looks_like_email(address))
    return {{"email", email}, {"status", "error"}, {"message", "Enter a valid email address."}};
  if (const auto existing = auth::find_user_by_email(ctx.db, address)) {
    if (existing->org_id == inviter.org_id) return {{"email", email}, {"status", "already_in_org"}};
    return {{"email", email},
            {"status", "error"},
            {"message", "This address already has an account outside your organisation."}};
  }
  // The new account takes its organisation and location from the inviter, and it is always a
  // student, whatever the request says.
  auth::NewUser user;
  user.email = address;
  user.first_name = first_name;
  user.last_name = last_name;
  user.full_name = trim(first_name + " " + last_name);
  user.location = inviter.location;
  user.org_id = inviter.org_id;
  user.user_type = "student";
  const std::string id = auth::insert_user(ctx.db, user);
  // The key is made for the account's id, so the account has to be inserted first; the mail then
  // carries the link built from that key.
  const std::string key = auth::create_sign_in_key(ctx.db, id, "invitation", auth::kInvitationLinkTtlSeconds);
  auth::queue_email(
      ctx.db, ctx.options,
      {address, "invitation", inviter.full_name + " invited you to Talvane",
       inviter.full_name + " added you to their organisation on Talvane. Open this link on your device to sign in; it "
                           "works once. Then choose your password in Settings: no current password is asked for.",
       auth::sign_in_link(key)});
  return {{"email", email},
          {"status", "invited"},
          {"student", {{"userId", id}, {"firstName", first_name}, {"lastName", last_name}, {"email", address}}}};
}

Response invite(AppContext& ctx, Request& request) {
  const auto inviter = instructor_caller(ctx, request);
  const auto body = request.json_object();
  const auto list = body.find("students");
  if (list == body.end() || !list->is_array() || list->empty() || list->size() > kMaxInvites)
    http::fail_bad_request("\"students\" must list 1 to 15 people.");
  struct Invitee {
    std::string email, first_name, last_name;
  };
  // The whole list is checked before anything is written, so one malformed entry refuses the
  // request with no account created.
  std::vector<Invitee> invitees;
  for (const auto& entry : *list) {
    if (!entry.is_object()) http::fail_bad_request("Each student needs an email, a first name and a last name.");
    Invitee invitee{http::required_text(entry, "email", http::kMaxEmailLength),
                    http::required_text(entry, "firstName", http::kMaxNameLength),
                    http::required_text(entry, "lastName", http::kMaxNameLength)};
    if (trim(invitee.email).empty() || trim(invitee.first_name).empty() || trim(invitee.last_name).empty())
      http::fail_bad_request("Each student needs an email, a first name and a last name.");
    invitees.push_back(std::move(invitee));
  }
  nlohmann::json results = nlohmann::json::array();
  // commit() is reached only when every entry has been handled. Refused addresses are ordinary
  // results and do not prevent it; an exception does.
  db::Transaction transaction(ctx.db);
  for (const auto& invitee : invitees)
    results.push_back(invite_one(ctx, inviter, invitee.email, invitee.first_name, invitee.last_name));
  transaction.commit();
  return http::ok({{"results", results}});
}

}  // namespace

void add_people_routes(http::Router& router, AppContext& ctx) {
  // The instructor check is not part of these routes: the handlers make it themselves, and a new
  // handler here has to do the same.
  router.add("GET", "/self/students", Access::SignedIn, with_context(ctx, search_students));
  router.add("GET", "/self/collaborators", Access::SignedIn, with_context(ctx, search_collaborators));
  router.add("POST", "/self/students/invite", Access::SignedIn, with_context(ctx, invite));
}

}  // namespace talvane::people
