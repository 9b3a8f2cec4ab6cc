#include "documents/document_routes.h"

#include "documents/document_access.h"
#include "documents/document_names.h"
#include "documents/document_tokens.h"
#include "http/json_fields.h"
#include "sessions/session_store.h"
#include "util/clock.h"

namespace talvane::documents {

namespace {

constexpr size_t kMaxNameLength = 300;

http::Response issue_token(AppContext& ctx, const std::string& key, http::Request& request) {
  const auto body = request.json_object();
  const std::string name = http::required_text(body, "documentName");
  if (name.size() > kMaxNameLength) http::fail_bad_request("The document name is too long.");
  const auto document = parse_notes_document(
      name, [&ctx](const std::string& id) { return sessions::find_session(ctx.db, id).has_value(); });
  if (!document) http::fail_not_found("Document not found.");

  DocumentGrant grant;
  grant.user_id = request.who().user_id;
  grant.document = name;
  grant.right = notes_right(ctx, request, *document);
  grant.expires_at_ms = now_ms() + ctx.options.document_token_ttl_seconds * 1000;
  return http::ok({{"token", sign_document_token(key, grant)},
                   {"documentName", name},
                   {"right", right_name(grant.right)},
                   {"expiresAt", iso_from_ms(grant.expires_at_ms)}});
}

}  // namespace

void add_document_routes(http::Router& router, AppContext& ctx) {
  // Made before the first request, so the collaboration server started next finds it.
  auto key = std::make_shared<const std::string>(load_or_create_signing_key(ctx.options.data_dir));
  router.add("POST", "/self/documents/token", http::Access::SignedIn,
             [&ctx, key](http::Request& request) { return issue_token(ctx, *key, request); });
}

}  // namespace talvane::documents
