#pragma once
#include <memory>
#include <string>

#include "app_context.h"
#include "http/request.h"
#include "http/router.h"
#include "uploads/storage.h"

namespace talvane::uploads {

// The storage side: part uploads and file downloads through signed links,
// without a bearer token.
void add_storage_routes(http::Router& router, AppContext& ctx, std::shared_ptr<Storage> storage);

// A link to `path` on this server, as the caller reached it, signed for
// `subject` ("file:<uploadId>") until the links' lifetime ends.
std::string signed_link(const Storage& storage, const http::Request& request, const std::string& path,
                        const std::string& subject);
// 403 unless the request's link was signed for `subject` and has not expired.
void check_link(const Storage& storage, const http::Request& request, const std::string& subject);

// Signed links on this server, as the caller reached it.
std::string part_link(const Storage& storage, const http::Request& request, const std::string& upload_id,
                      int part_number);
std::string file_link(const Storage& storage, const http::Request& request, const std::string& upload_id);

}  // namespace talvane::uploads
