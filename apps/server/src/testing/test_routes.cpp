/*
 * Registers the endpoints with which a test seeds data, plans faults and holds, and returns the
 * server to a blank state. Handlers work on two shared objects: the application context, with its
 * database, and the TestState that carries faults, holds and the static answer from one request to
 * the next. Routes capture both by reference, so both must outlive the router.
 */
#include "testing/test_routes.h"

#include "auth/outbox.h"
#include "auth/users.h"
#include "db/migrations.h"
#include "http/json_fields.h"
#include "testing/test_files.h"

namespace talvane::testing {

using http::Access;
using http::Request;
using http::Response;

namespace {

// Reads the whole body before touching the table, so a refused request adds no fault. A body with
// only a path and status 503 makes the next single call to that path fail, whatever its method,
// because a missing method becomes the empty string that matches all of them.
Response add_fault(AppContext&, Request& request, TestState& state) {
  const auto body = request.json_object();
  const std::string path = http::required_text(body, "path");
  const std::string method = http::optional_text(body, "method").value_or("");
  const auto status = body.find("status");
  // The order matters: the iterator is tested against end before it is read, and the type before
  // the range.
  if (status == body.end() || !status->is_number_integer() || *status < 100 || *status > 599)
    http::fail_bad_request("\"status\" must be an HTTP status.");
  int count = 1;
  if (const auto found = body.find("count"); found != body.end()) {
    // Zero is refused as well, since a fault with no calls left would never be taken.
    if (!found->is_number_integer() || *found < 1) http::fail_bad_request("\"count\" must be a positive whole number.");
    count = found->get<int>();
  }
  state.faults.add(method, path, status->get<int>(), count);
  return http::ok(nullptr);
}

// Seeds an organisation: no endpoint of the API creates one.
Response add_organisation(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string name = http::required_text(body, "name");
  const auto members = body.find("members");
  if (members == body.end() || !members->is_array()) http::fail_bad_request("\"members\" must be a list.");
  // One transaction spans the organisation and its members, and commit is reached only after each
  // member has joined. An unknown email halfway through the list leaves the function before that.
  db::Transaction transaction(ctx.db);
  const std::string id = auth::insert_organisation(ctx.db, name);
  for (const auto& member : *members) {
    if (!member.is_object()) http::fail_bad_request("Each member needs an email and a userType.");
    // Normalised first, so the lookup in join_organisation uses the same form of address as the
    // error message below.
    const std::string email = auth::normalise_email(http::required_text(member, "email"));
    const std::string type = http::required_text(member, "userType");
    if (!auth::join_organisation(ctx.db, email, id, type))
      http::fail_not_found("No account has the address " + email + ".");
  }
  transaction.commit();
  return http::ok({{"id", id}}, 201);
}

}  // namespace

void add_test_routes(http::Router& router, AppContext& ctx, TestState& state) {
  router.add("GET", "/__test/outbox", Access::TestControl,
             [&ctx](Request&) { return http::ok(auth::outbox_json(ctx.db)); });
  router.add("POST", "/__test/faults", Access::TestControl,
             [&ctx, &state](Request& request) { return add_fault(ctx, request, state); });
  router.add("DELETE", "/__test/faults", Access::TestControl, [&state](Request&) {
    state.faults.clear();
    return http::ok(nullptr);
  });
  router.add("POST", "/__test/holds", Access::TestControl, [&state](Request& request) {
    state.holds.hold(http::required_text(request.json_object(), "path"));
    return http::ok(nullptr);
  });
  router.add("DELETE", "/__test/holds", Access::TestControl, [&state](Request&) {
    state.holds.release_all();
    return http::ok(nullptr);
  });
  // Deleting the rows is only part of a reset: the limiter, faults, holds and static answer are
  // each cleared by their own call. Releasing the holds also wakes requests still waiting on one.
  router.add("POST", "/__test/reset", Access::TestControl, [&ctx, &state](Request&) {
    db::delete_all_rows(ctx.db);
    ctx.sign_in_limiter.clear();
    state.faults.clear();
    state.holds.release_all();
    // Restores the state StaticAnswer starts with, an empty body typed as JSON.
    state.static_answer.set({}, "application/json");
    return http::ok(nullptr);
  });
  router.add("POST", "/__test/organisations", Access::TestControl, with_context(ctx, add_organisation));
  router.add(
      "PUT", "/__test/static", Access::TestControl,
      [&state](Request& request) {
        // The type is stored with the body, so the GET route below answers with both as they were
        // sent.
        state.static_answer.set(request.body, request.header("content-type").value_or("application/octet-stream"));
        return http::ok(nullptr);
      },
      http::RouteBody::raw(64 * 1024 * 1024));
  router.add("GET", "/__test/static", Access::TestControl, [&state](Request&) { return state.static_answer.get(); });
  add_test_file_routes(router, ctx);
}

}  // namespace talvane::testing
