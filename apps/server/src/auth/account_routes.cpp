#include "auth/account_routes.h"

#include "auth/sign_in_limiter.h"
#include "auth/tokens.h"
#include "auth/users.h"
#include "http/json_fields.h"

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
    set_location(ctx.db, request.who().user_id, *location);
  }
  return http::ok(user_json(ctx.db, caller_user(ctx, request)));
}

// A wrong current password is a 403: a 401 would sign the client out. The
// current password is not asked for the first password of an invited
// account, nor for the one change a password-reset sign-in allows.
Response change_password(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string current = http::required_text(body, "currentPassword", http::kMaxPasswordLength);
  const std::string next = http::required_text(body, "newPassword", http::kMaxPasswordLength);
  const UserRow user = caller_user(ctx, request);
  const std::string family_id = request.who().family_id;
  const bool first_password = !user.password_hash;
  const bool by_reset = !first_password && may_reset_password(ctx.db, family_id);
  if (!first_password && !by_reset) {
    if (const auto wait = ctx.sign_in_limiter.wait_for(user.email, request.remote_address))
      return too_many_attempts(*wait);
  }
  struct Outcome {
    bool matches = false;
    bool strong = false;
    std::string hash;
  };
  auto outcome = std::make_shared<Outcome>();
  auto& passwords = ctx.passwords;
  const bool checked = !first_password && !by_reset;
  return http::defer(
      http::SlowLane::PasswordHashing,
      [outcome, &passwords, stored = user.password_hash, current, next, checked] {
        outcome->matches = !checked || passwords.verify(stored, current);
        if (!outcome->matches) return;
        outcome->strong = meets_password_rules(next);
        if (outcome->strong) outcome->hash = passwords.hash(next);
      },
      [&ctx, outcome, user_id = user.id, email = user.email, client = request.remote_address, family_id, by_reset] {
        if (!outcome->matches) {
          ctx.sign_in_limiter.failed(email, client);
          throw HttpError(403, "Your current password is incorrect.", "wrong-password");
        }
        if (!outcome->strong) throw HttpError(400, "The new password doesn't meet the requirements.", "weak-password");
        db::Transaction transaction(ctx.db);
        // The reset's one change: two at once get one between them.
        if (by_reset && !spend_password_reset(ctx.db, family_id))
          throw HttpError(403, "Your current password is incorrect.", "wrong-password");
        set_password_hash(ctx.db, user_id, outcome->hash);
        // Other devices sign in again; this one stays signed in.
        revoke_other_sign_ins(ctx.db, user_id, family_id);
        transaction.commit();
        ctx.sign_in_limiter.succeeded(email);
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
