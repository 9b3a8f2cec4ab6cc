#include "documents/document_routes.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "auth/users.h"
#include "bookings/booking_store.h"
#include "documents/document_access.h"
#include "documents/document_names.h"
#include "documents/document_tokens.h"
#include "documents/rights_withdrawn.h"
#include "documents/shared_files.h"
#include "http/json_fields.h"
#include "sessions/session_store.h"
#include "util/clock.h"
#include "util/crypto.h"
#include "util/text.h"

namespace talvane::documents {

namespace {

constexpr size_t kMaxDocumentNameLength = 300;
constexpr size_t kMaxGuestNameLength = 30;

int64_t expiry(const AppContext& ctx) { return now_ms() + ctx.options.document_token_ttl_seconds * 1000; }

// New guests per booking: a hall's worth at once, then a steady trickle, so that
// no one client fills a caption room's registries with guests it makes up.
constexpr double kGuestBurst = 500;
constexpr double kGuestsPerSecond = 2;
// Past this many bookings tracked, those that are back to a full burst go.
constexpr size_t kTrackedBookings = 4096;

class GuestArrivals {
 public:
  // Seconds to wait before the booking takes another new guest; nullopt when it takes one now.
  std::optional<int64_t> admit(const std::string& booking_id) {
    const int64_t now = now_ms();
    const std::lock_guard lock(mutex_);
    if (buckets_.size() >= kTrackedBookings)
      std::erase_if(buckets_, [&](const auto& entry) { return level(entry.second, now) >= kGuestBurst; });
    Bucket& bucket = buckets_.try_emplace(booking_id, Bucket{kGuestBurst, now}).first->second;
    const double guests = level(bucket, now);
    if (guests < 1) return static_cast<int64_t>(std::ceil((1 - guests) / kGuestsPerSecond));
    bucket = {guests - 1, now};
    return std::nullopt;
  }

 private:
  struct Bucket {
    double guests;
    int64_t at_ms;
  };
  static double level(const Bucket& bucket, int64_t now) {
    return std::min(kGuestBurst, bucket.guests + static_cast<double>(now - bucket.at_ms) * kGuestsPerSecond / 1000);
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

nlohmann::json token_json(const std::string& key, const DocumentGrant& grant) {
  return {{"token", sign_document_token(key, grant)},
          {"documentName", grant.document},
          {"right", right_name(grant.right)},
          {"expiresAt", iso_from_ms(grant.expires_at_ms)}};
}

// Caption rooms and chats belong to the booking's captioner, who writes both.
DocumentGrant room_grant(AppContext& ctx, const std::string& user_id, const RoomDocument& room) {
  const auto booking = bookings::find_booking(ctx.db, room.session_id);
  if (!booking || booking->captioner_id != user_id) http::fail_not_found("Document not found.");
  DocumentGrant grant;
  grant.right = Right::Write;
  grant.role = "captioner";
  return grant;
}

http::Response issue_token(AppContext& ctx, const std::string& key, http::Request& request) {
  // Before any right is read, so that a withdrawal committed meanwhile covers this token.
  const int64_t issued = document_issue_stamp(ctx.options.data_dir);
  const auto body = request.json_object();
  const std::string name = http::required_text(body, "documentName");
  if (name.size() > kMaxDocumentNameLength) http::fail_bad_request("The document name is too long.");
  const std::string& user_id = request.who().user_id;

  DocumentGrant grant;
  if (const auto room = parse_room_document(name)) {
    grant = room_grant(ctx, user_id, *room);
  } else {
    const auto document = parse_notes_document(
        name, [&ctx](const std::string& id) { return sessions::find_session(ctx.db, id).has_value(); });
    if (!document) http::fail_not_found("Document not found.");
    grant.right = notes_right(ctx, request, *document);
  }
  grant.user_id = user_id;
  grant.document = name;
  grant.expires_at_ms = expiry(ctx);
  grant.issued_at_ms = issued;
  const auto user = auth::find_user(ctx.db, user_id);
  grant.name = user ? user->full_name : "";
  auto answer = token_json(key, grant);
  answer["serverTime"] = now_ms();
  return http::ok(std::move(answer));
}

// A booking takes guests while it is open to them and not yet submitted (its
// session then exists under the same id) nor cancelled.
bool takes_guests(AppContext& ctx, const bookings::BookingRow& booking) {
  return booking.open_to_guests && booking.status.value_or("") != "cancelled" &&
         !sessions::find_session(ctx.db, booking.id).has_value();
}

// Anyone with the guest link: a read-only token for the caption room and a
// write token for the guest's own chat. A guest keeps its id across calls by
// showing the key the first answer gave it.
http::Response issue_guest_tokens(AppContext& ctx, const std::string& key, GuestArrivals& arrivals,
                                  http::Request& request) {
  const int64_t issued = document_issue_stamp(ctx.options.data_dir);
  const std::string& session_id = request.param("sessionId");
  if (!is_client_id(session_id)) http::fail_not_found("Booking not found.");
  const auto booking = bookings::find_booking(ctx.db, session_id);
  if (!booking || !takes_guests(ctx, *booking)) http::fail_not_found("Booking not found.");

  const auto body = request.json_object();
  const std::string name = http::checked_title(http::required_text(body, "name"), kMaxGuestNameLength, "The name");
  auto guest_id = http::optional_text(body, "guestId");
  const auto given_key = http::optional_text(body, "guestKey");
  std::string expected;
  if (guest_id) {
    if (!is_uuid(*guest_id) || *guest_id != ascii_lower(*guest_id))
      http::fail_bad_request("\"guestId\" must be a UUID in lower case.");
    expected = guest_key(key, session_id, *guest_id);
    if (!given_key || given_key->size() != expected.size() ||
        sodium_memcmp(given_key->data(), expected.data(), expected.size()) != 0)
      throw http::HttpError(403, "This guest id is not yours.", "guest-key");
  } else {
    if (const auto wait = arrivals.admit(session_id)) {
      auto refused =
          http::error_response(429, "Too many new guests at once. Please wait and try again.", "too-many-guests");
      refused.headers["Retry-After"] = std::to_string(*wait);
      return refused;
    }
    guest_id = new_uuid();
    expected = guest_key(key, session_id, *guest_id);
  }

  DocumentGrant room;
  room.user_id = *guest_id;
  room.document = std::string(kCaptionPrefix) + session_id;
  room.right = Right::Read;
  room.expires_at_ms = expiry(ctx);
  room.issued_at_ms = issued;
  room.name = name;
  room.role = "guest";
  DocumentGrant chat = room;
  chat.document = std::string(kChatPrefix) + session_id + ":" + *guest_id;
  chat.right = Right::Write;
  return http::ok({{"guestId", *guest_id},
                   {"guestKey", expected},
                   {"name", name},
                   {"serverTime", now_ms()},
                   {"room", token_json(key, room)},
                   {"chat", token_json(key, chat)}});
}

}  // namespace

void add_document_routes(http::Router& router, AppContext& ctx) {
  // Made before the first request, so the collaboration server started next finds them.
  auto key = std::make_shared<const std::string>(load_or_create_signing_key(ctx.options.data_dir));
  share_allowed_origins(ctx.options.data_dir, ctx.options.allowed_origins);
  auto arrivals = std::make_shared<GuestArrivals>();
  router.add("POST", "/self/documents/token", http::Access::SignedIn,
             [&ctx, key](http::Request& request) { return issue_token(ctx, *key, request); });
  router.add(
      "POST", "/sessions/:sessionId/guest-token", http::Access::Public,
      [&ctx, key, arrivals](http::Request& request) { return issue_guest_tokens(ctx, *key, *arrivals, request); });
}

}  // namespace talvane::documents
