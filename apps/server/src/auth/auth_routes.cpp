#include "auth/auth_routes.h"

#include "auth/outbox.h"
#include "auth/sign_in_limiter.h"
#include "auth/tokens.h"
#include "auth/users.h"
#include "http/json_fields.h"
#include "util/text.h"

namespace talvane::auth {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

const char* kBadSignIn = "Invalid email or password.";

Response login_response(AppContext& ctx, const UserRow& user, SignInKind kind = SignInKind::Ordinary) {
  nlohmann::json data = issue_sign_in(ctx.db, ctx.options, user.id, kind).to_json();
  data["self"] = user_json(ctx.db, user);
  return http::ok(data);
}

// The address of a request body, normalised; anything longer than an
// address can be is refused before it is looked up.
std::string email_of(const nlohmann::json& body) {
  return normalise_email(http::required_text(body, "email", http::kMaxEmailLength));
}

Response sign_up(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string first_name = http::required_text(body, "firstName", http::kMaxNameLength);
  const std::string last_name = http::required_text(body, "lastName", http::kMaxNameLength);
  const std::string email = email_of(body);
  const std::string password = http::required_text(body, "password", http::kMaxPasswordLength);
  const std::string location = http::required_text(body, "location");
  const auto name = http::optional_text(body, "name", 2 * http::kMaxNameLength + 1);

  if (!looks_like_email(email)) http::fail_bad_request("Enter a valid email address.");
  if (!meets_password_rules(password))
    http::fail_bad_request(
        "The password needs 8 characters with an upper-case letter, a lower-case letter, a number "
        "and a special character.");
  if (!is_country_code(location)) http::fail_bad_request("Choose one of the listed countries.");
  if (find_user_by_email(ctx.db, email))
    throw HttpError(409, "An account with this email already exists.", "email-taken");

  auto user = std::make_shared<NewUser>();
  user->email = email;
  user->first_name = first_name;
  user->last_name = last_name;
  user->full_name = name ? trim(*name) : trim(first_name + " " + last_name);
  user->location = location;
  auto& passwords = ctx.passwords;
  return http::defer(
      http::SlowLane::PasswordHashing, [user, password, &passwords] { user->password_hash = passwords.hash(password); },
      [&ctx, user] {
        db::Transaction transaction(ctx.db);
        // Another sign-up may have taken the address while this one hashed.
        if (find_user_by_email(ctx.db, user->email))
          throw HttpError(409, "An account with this email already exists.", "email-taken");
        const std::string id = insert_user(ctx.db, *user);
        transaction.commit();
        const auto created = find_user(ctx.db, id);
        nlohmann::json data = user_json(ctx.db, *created);
        data["auth"] = issue_sign_in(ctx.db, ctx.options, id).to_json();
        return http::ok(data, 201);
      });
}

Response login(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string email = email_of(body);
  const std::string password = http::required_text(body, "password", http::kMaxPasswordLength);
  // Too many failures lately: refused before any hashing.
  if (const auto wait = ctx.sign_in_limiter.wait_for(email, request.remote_address)) return too_many_attempts(*wait);
  const auto user = find_user_by_email(ctx.db, email);
  // An unknown address still costs one check (against the decoy). A hash
  // made at an older cost is made again at the current one once it matches.
  struct Outcome {
    bool matches = false;
    std::optional<std::string> rehashed;
  };
  auto outcome = std::make_shared<Outcome>();
  auto& passwords = ctx.passwords;
  const db::Text stored = user ? user->password_hash : std::nullopt;
  return http::defer(
      http::SlowLane::PasswordHashing,
      [outcome, &passwords, stored, password] {
        outcome->matches = passwords.verify(stored, password);
        if (outcome->matches && passwords.needs_rehash(*stored)) outcome->rehashed = passwords.hash(password);
      },
      [&ctx, user, outcome, stored, email, client = request.remote_address] {
        if (!user || !outcome->matches) {
          ctx.sign_in_limiter.failed(email, client);
          throw HttpError(401, kBadSignIn, "invalid-credentials");
        }
        ctx.sign_in_limiter.succeeded(email);
        // Unless the password was changed meanwhile.
        if (outcome->rehashed) replace_password_hash(ctx.db, user->id, *stored, *outcome->rehashed);
        return login_response(ctx, *user);
      });
}

Response refresh(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string token = http::required_text(body, "refreshToken");
  auto pair = rotate_refresh(ctx.db, ctx.options, token);
  if (!pair) throw HttpError(401, "The refresh token is not valid.", "invalid-refresh-token");
  return http::bare_json(pair->to_json());
}

// Both halves of a sign-out arrive together with the same access token, so
// the token still authorises this call after its twin has revoked it.
Response revoke(AppContext& ctx, Request& request) {
  const auto& caller = request.who();
  if (request.param("userId") != caller.user_id) http::fail_not_found("No such user.");
  revoke_token(ctx.db, caller.user_id, request.param("token"));
  return http::ok(nullptr);
}

Response generate_magic_link(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string email = email_of(body);
  // The answer is the same whether or not the address has an account.
  if (const auto user = find_user_by_email(ctx.db, email)) {
    const std::string key = create_sign_in_key(ctx.db, user->id, "magic-link", ctx.options.sign_in_link_ttl_seconds);
    queue_email(ctx.db, ctx.options,
                {user->email, "magic-link", "Your Talvane sign-in link",
                 "Open this link on this device to sign in to Talvane. It works once.", sign_in_link(key)});
  }
  return http::ok(nullptr);
}

// A password-reset link signs in and lets that sign-in set a new password
// once, without the current one, for a while.
Response login_with_magic_link(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string key = http::required_text(body, "magic_link_key");
  const auto found = consume_sign_in_key(ctx.db, key);
  const auto user = found ? find_user(ctx.db, found->user_id) : std::nullopt;
  if (!user) throw HttpError(401, "This sign-in link is not valid any more.", "invalid-magic-link");
  return login_response(ctx, *user,
                        found->purpose == "password-reset" ? SignInKind::PasswordReset : SignInKind::Ordinary);
}

// There is no reset page; the mail carries a single-use sign-in link.
Response send_forgot_password_email(AppContext& ctx, Request& request) {
  const auto body = request.json_object();
  const std::string email = email_of(body);
  if (const auto user = find_user_by_email(ctx.db, email)) {
    const std::string key =
        create_sign_in_key(ctx.db, user->id, "password-reset", ctx.options.sign_in_link_ttl_seconds);
    queue_email(ctx.db, ctx.options,
                {user->email, "password-reset", "Sign in to Talvane to reset your password",
                 "Someone asked to reset the password of this Talvane account. Open this link on this device to "
                 "sign in; it works once. Then, within 15 minutes, set a new password in Settings; the current "
                 "one is not asked for. If it was not you, ignore this message.",
                 sign_in_link(key)});
  }
  return http::ok(nullptr);
}

}  // namespace

void add_auth_routes(http::Router& router, AppContext& ctx) {
  auto bind = [&ctx](ContextHandler handler) { return with_context(ctx, handler); };
  router.add("POST", "/users", Access::Public, bind(sign_up));
  router.add("POST", "/auth/login", Access::Public, bind(login));
  router.add("POST", "/login/refresh", Access::Public, bind(refresh));
  router.add("PUT", "/users/:userId/revoke-auth-tokens/:token", Access::TokenHolder, bind(revoke));
  router.add("POST", "/auth/generate-magic-link", Access::Public, bind(generate_magic_link));
  router.add("POST", "/auth/login-with-magic-link", Access::Public, bind(login_with_magic_link));
  router.add("POST", "/auth/send-forgot-password-email", Access::Public, bind(send_forgot_password_email));
}

}  // namespace talvane::auth
