#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "app_context.h"
#include "http/router.h"

namespace talvane::seed {

// Puts what no API call creates into the database: organisations, accounts
// with their roles, sessions, captioner bookings, note-taker assignments and
// podiums. Records are found again by e-mail, name or id, and what exists
// already is left as it is (a password changed since is kept), so the same
// document can be applied at every start. A document that does not fit
// throws, naming the field; nothing of it is written then.
//
// {"organisations": [{"name", "country"?, "timezone"?}],
//  "accounts": [{"email", "password", "firstName"?, "lastName"?, "location"?,
//                "organisation"?, "userType"?, "role"?}],
//  "sessions": [{"id", "owner", "title"}],
//  "bookings": [{"id", "captioner", "organisation"?, "name"?, "status"?,
//                "serviceType"?, "startTime"?, "endTime"?, "tz"?,
//                "labels"?, "courseName"?, "openToGuests"?}],
//  "assignments": [{"orderId", "session", "noteTaker", "orderStatus"?,
//                   "turnaroundHours"?}],
//  "podiums": [{"id", "organisation"?, "name"?, "hardwareId"?, "status"?,
//               "isOnline"?, "description"?, "localStreamId"?,
//               "needsRotating"?, "cameraPermission"?, "microphonePermission"?,
//               "cameras"?: [{"id", "name", "isActive"?}], "microphones"?: (the same),
//               "activeSession"?: {"sessionId", "title"?, "user", "startedAt"?}}]}
// People are named by their e-mail address, organisations by their name.
void apply_seed(AppContext& ctx, const nlohmann::json& document);

// Reads a seed document from a file and applies it.
void apply_seed_file(AppContext& ctx, const std::string& path);

// POST /__test/seed with a seed document (test controls only).
void add_seed_test_routes(http::Router& router, AppContext& ctx);

}  // namespace talvane::seed
