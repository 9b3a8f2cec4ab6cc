#include "auth/account_routes.h"

#include "auth/tokens.h"
#include "auth/users.h"
#include "http/json_fields.h"
#include "util/clock.h"

namespace talvane::auth {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

UserRow caller_user(AppContext& ctx, const Request& request) {
  auto user = find_user(ctx.db, request.who().user_id);
  if (!user) throw HttpError(401, "Not signed in.", "unauthorised");
  return *user;
}

Response get_self(AppContext& ctx, Request& request) { return http::ok(user_json(ctx.db, caller_user(ctx, request))); }

// Only the country can be changed here; other fields are ignored.
Response update_self(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const auto location = http::optional_text(body, "location");
  if (location) {
    if (!is_country_code(*location)) http::fail_bad_request("Choose one of the listed countries.");
    ctx.db.prepare("UPDATE users SET location = ?, updated_at = ? WHERE id = ?")
        .bind_all(*location, now_iso(), request.who().user_id)
        .run();
  }
  return http::ok(user_json(ctx.db, caller_user(ctx, request)));
}

// A wrong current password is a 403: a 401 would sign the client out.
Response change_password(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string current = http::required_text(body, "currentPassword");
  const std::string next = http::required_text(body, "newPassword");
  const UserRow user = caller_user(ctx, request);
  struct Outcome {
    bool matches = false;
    bool strong = false;
    std::string hash;
  };
  auto outcome = std::make_shared<Outcome>();
  auto& passwords = ctx.passwords;
  return http::defer(
      [outcome, &passwords, stored = user.password_hash, current, next] {
        outcome->matches = passwords.verify(stored, current);
        if (!outcome->matches) return;
        outcome->strong = meets_password_rules(next);
        if (outcome->strong) outcome->hash = passwords.hash(next);
      },
      [&ctx, outcome, user_id = user.id, family_id = request.who().family_id] {
        if (!outcome->matches) throw HttpError(403, "Your current password is incorrect.", "wrong-password");
        if (!outcome->strong) throw HttpError(400, "The new password doesn't meet the requirements.", "weak-password");
        db::Transaction transaction(ctx.db);
        ctx.db.prepare("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?")
            .bind_all(outcome->hash, now_iso(), user_id)
            .run();
        // Other devices sign in again; this one stays signed in.
        revoke_other_sign_ins(ctx.db, user_id, family_id);
        transaction.commit();
        return http::ok(nullptr);
      });
}

}  // namespace

void add_account_routes(http::Router& router, AppContext& ctx) {
  auto bind = [&ctx](ContextHandler handler) { return with_context(ctx, handler); };
  router.add("GET", "/self", Access::SignedIn, bind(get_self));
  router.add("PUT", "/self", Access::SignedIn, bind(update_self));
  router.add("PUT", "/self/password", Access::SignedIn, bind(change_password));
}

}  // namespace talvane::auth
