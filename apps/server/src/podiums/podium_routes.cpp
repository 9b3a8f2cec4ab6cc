/*
 * Turns HTTP requests into podium operations. Each handler is bound to the shared context and
 * service when its route is registered. The instructor calls look up the caller, then the podium,
 * then check the body, and only after that let the service make the change. The fail helpers do
 * not return, so the code after a check can rely on what it established. The router's handlers
 * hold the context and the service by reference, so both must outlive it.
 */
#include "podiums/podium_routes.h"

#include "auth/users.h"
#include "folders/folder_routes.h"
#include "http/json_fields.h"
#include "util/text.h"

namespace talvane::podiums {

using http::Access;
using http::HttpError;
using http::Request;
using http::Response;

namespace {

// The instructor's start call and the test control share this limit, so both accept the same
// titles.
constexpr size_t kMaxTitleLength = 255;

using ServiceHandler = Response (*)(AppContext&, PodiumService&, Request&);

// Captures the context and service by reference and the handler as a plain function pointer, so a
// handler can carry no state or extra arguments of its own.
http::Handler with_service(AppContext& ctx, PodiumService& service, ServiceHandler handler) {
  return [&ctx, &service, handler](Request& request) { return handler(ctx, service, request); };
}

// The caller, when they may use podiums: an instructor of an organisation.
auth::UserRow podium_user(AppContext& ctx, const Request& request) {
  // The user is looked up on each call instead of relying on the sign-in alone, so a changed role
  // or organisation counts from the next request.
  auto user = auth::find_user(ctx.db, request.who().user_id);
  if (!user || !user->org_id || !user->is_instructor())
    http::fail_forbidden("Only an organisation's instructors can use podiums.");
  // The returned row has org_id set; callers dereference or compare it without checking again.
  return *user;
}

// A podium of the user's organisation; any other is not found.
PodiumRow podium_of(AppContext& ctx, const auth::UserRow& user, const std::string& podium_id) {
  // A malformed id, an unknown one and another organisation's podium all give the same 404, so the
  // answer does not reveal that a podium exists elsewhere.
  if (!is_client_id(podium_id)) http::fail_not_found("Podium not found.");
  auto podium = find_podium(ctx.db, podium_id);
  // podium_user has made sure that user.org_id has a value, so a podium without an organisation
  // can never match here.
  if (!podium || podium->org_id != user.org_id) http::fail_not_found("Podium not found.");
  return *podium;
}

// `PodiumActiveSession`, or null: the envelope always, never a 204.
Response active_session(AppContext& ctx, PodiumService&, Request& request) {
  // The columns are read by position below, so a change to this list must be carried into the
  // indexes: 4 is the session, 5 the title, 0 to 2 the podium. Should the user have several
  // running recordings, the latest start wins.
  auto query = ctx.db.prepare(
      "SELECT id, name, hardware_id, status, active_session_id, active_title, recording_started_at FROM podiums "
      "WHERE active_user_id = ? AND status IN ('recording', 'paused') AND active_session_id IS NOT NULL "
      "ORDER BY recording_started_at DESC LIMIT 1");
  query.bind_all(request.who().user_id);
  if (!query.step()) return http::ok(nullptr);
  return http::ok({{"sessionId", query.text(4)},
                   {"title", http::text_or_null(query.optional_text(5))},
                   {"status", query.text(3)},
                   {"startedAt", http::text_or_null(query.optional_text(6))},
                   {"podium",
                    {{"id", query.text(0)},
                     {"name", http::text_or_null(query.optional_text(1))},
                     {"hardwareId", http::text_or_null(query.optional_text(2))}}}});
}

// Dereferencing org_id relies on podium_user having refused callers who have none.
Response organisation_podiums(AppContext& ctx, PodiumService&, Request& request) {
  const auto user = podium_user(ctx, request);
  nlohmann::json list = nlohmann::json::array();
  for (const auto& podium : podiums_of_organisation(ctx.db, *user.org_id))
    list.push_back(podium_json(ctx.db, podium, user.id));
  return http::ok(std::move(list));
}

Response get_podium(AppContext& ctx, PodiumService&, Request& request) {
  const auto user = podium_user(ctx, request);
  return http::ok(podium_json(ctx.db, podium_of(ctx, user, request.param("podiumId")), user.id));
}

Response release(AppContext& ctx, PodiumService& service, Request& request) {
  const auto user = podium_user(ctx, request);
  // The caller's id is not passed on: an instructor may release a podium of their organisation
  // whoever is recording on it.
  service.release(podium_of(ctx, user, request.param("podiumId")).id);
  return http::ok(nullptr);
}

Response start_preview(AppContext& ctx, PodiumService& service, Request& request) {
  const auto user = podium_user(ctx, request);
  const auto podium = podium_of(ctx, user, request.param("podiumId"));
  // Admission let only our own address through as the Host.
  const auto host = request.header("host");
  // The service builds the preview's address from this value, so without it there is nothing to
  // send the viewer to.
  if (!host) http::fail_bad_request("The request needs a Host header to make the preview's address.");
  return http::ok(service.start_preview(podium.id, request.who(), *host));
}

Response set_devices(AppContext& ctx, PodiumService& service, Request& request) {
  const auto user = podium_user(ctx, request);
  const auto podium = podium_of(ctx, user, request.param("podiumId"));
  const auto body = request.json_object();
  const bool camera = http::has_field(body, "camera");
  // Equal answers mean that both fields are there or neither is. The size check then refuses extra
  // fields: a body with "camera" and "colour" passes the first test but has size 2, so it fails.
  if (camera == http::has_field(body, "mic") || body.size() != 1)
    http::fail_bad_request("Send exactly one of \"camera\" or \"mic\", with the device's id.");
  const auto device_id = http::required_text(body, camera ? "camera" : "mic", 128);
  // The user's id goes along so that the service can refuse the change while the podium is busy
  // for someone else.
  service.select_device(podium.id, user.id, camera ? DeviceKind::Camera : DeviceKind::Microphone, device_id);
  return http::ok(nullptr);
}

// The folder a new recording goes into: one the user may record into, not archived.
db::Text recording_folder(AppContext& ctx, const Request& request, const nlohmann::json& body) {
  // Without a folder id the recording belongs to no folder, which is no error. Otherwise the
  // folder must be one the caller may file into, and the id stored is the one from the folder's
  // own row.
  const auto folder_id = http::optional_text(body, "folderId");
  if (!folder_id) return std::nullopt;
  const auto folder = folders::folder_for_caller(ctx, request, *folder_id, folders::FolderNeed::FileInto);
  if (folder.archived_at)
    throw HttpError(422, "This folder is archived: nothing can be recorded into it.", "folder-archived");
  return folder.id;
}

// The podium, title and folder are all checked before the service is called, so a refused request
// leaves no recording behind. A missing title becomes an empty one, which the service replaces
// with a default.
Response start_recording(AppContext& ctx, PodiumService& service, Request& request) {
  const auto user = podium_user(ctx, request);
  const auto body = request.json_object();
  const auto podium = podium_of(ctx, user, http::required_text(body, "podiumId"));
  const auto title = http::optional_text(body, "title", kMaxTitleLength).value_or("");
  const auto folder_id = recording_folder(ctx, request, body);
  return http::ok({{"sessionId", service.start_recording(podium.id, user.id, title, folder_id)}}, 201);
}

// The podium's id comes from the body and the session's from the path. Nothing here ties the two
// together: the service checks that the recording belongs to both this user and this podium.
Response control(AppContext& ctx, PodiumService& service, Request& request, Control what) {
  const auto user = podium_user(ctx, request);
  const auto body = request.json_object();
  const auto podium = podium_of(ctx, user, http::required_text(body, "podiumId"));
  service.control(podium.id, request.param("sessionId"), user.id, what);
  return http::ok(nullptr);
}

// with_service takes only a plain function of three arguments, so each command needs a small
// function of its own to supply the Control value.
Response stop(AppContext& ctx, PodiumService& service, Request& request) {
  return control(ctx, service, request, Control::Stop);
}
Response pause(AppContext& ctx, PodiumService& service, Request& request) {
  return control(ctx, service, request, Control::Pause);
}
Response resume(AppContext& ctx, PodiumService& service, Request& request) {
  return control(ctx, service, request, Control::Resume);
}
Response discard(AppContext& ctx, PodiumService& service, Request& request) {
  return control(ctx, service, request, Control::Discard);
}

// Unlike the instructor calls, this one ties the podium to no organisation; it only has to exist.
Response set_online(AppContext& ctx, PodiumService& service, Request& request) {
  const auto& id = request.param("podiumId");
  if (!is_client_id(id) || !find_podium(ctx.db, id)) http::fail_not_found("Podium not found.");
  const auto online = http::optional_flag(request.json_object(), "online");
  // A missing flag is refused instead of read as false, or an empty object would take the podium
  // offline.
  if (!online) http::fail_bad_request("The field \"online\" is required: true or false.");
  service.set_online(id, *online);
  return http::ok(nullptr);
}

Response device_error(AppContext& ctx, PodiumService& service, Request& request) {
  const auto& id = request.param("podiumId");
  if (!is_client_id(id) || !find_podium(ctx.db, id)) http::fail_not_found("Podium not found.");
  const auto body = request.json_object();
  // All three fields may be missing. The service then picks the recording concerned, and the
  // answer carries the one it chose.
  return http::ok(service.raise_device_error(id, http::optional_text(body, "sessionId"),
                                             http::optional_text(body, "stage"), http::optional_text(body, "message")));
}

// As the recording call would for that user, who must be one of the podium's instructors;
// with "writesNothing", the podium records nothing of it.
Response start_as(AppContext& ctx, PodiumService& service, Request& request) {
  const auto& id = request.param("podiumId");
  // The id's form is tested first, so a malformed one becomes an empty result and meets the same
  // 404 as an unknown podium.
  const auto podium = is_client_id(id) ? find_podium(ctx.db, id) : std::nullopt;
  if (!podium) http::fail_not_found("Podium not found.");
  const auto body = request.json_object();
  const auto user = auth::find_user_by_email(ctx.db, auth::normalise_email(http::required_text(body, "user")));
  if (!user || !user->is_instructor() || !user->org_id || user->org_id != podium->org_id)
    http::fail_bad_request("\"user\" must be the address of an instructor of the podium's organisation.");
  const auto title = http::optional_text(body, "title", kMaxTitleLength).value_or("");
  // The flag is turned round here: a missing "writesNothing" counts as false, so writes is true.
  // Sent as true, it makes writes false, and the device gets an empty path.
  const bool writes = !http::optional_flag(body, "writesNothing").value_or(false);
  return http::ok({{"sessionId", service.start_recording(podium->id, user->id, title, std::nullopt, writes)}}, 201);
}

}  // namespace

// Access::SignedIn is all the router is asked to check; the instructor rule lives in the handlers,
// so a new route must call podium_user itself if it needs that rule. The fixed paths
// "active-session" and "organisation" also fit the shape of :podiumId and are registered ahead of
// it; in a router that takes the first match, the reverse order would treat them as podium ids.
void add_podium_routes(http::Router& router, AppContext& ctx, PodiumService& service) {
  router.add("GET", "/self/podiums/active-session", Access::SignedIn, with_service(ctx, service, active_session));
  router.add("GET", "/self/podiums/organisation", Access::SignedIn, with_service(ctx, service, organisation_podiums));
  router.add("GET", "/self/podiums/:podiumId", Access::SignedIn, with_service(ctx, service, get_podium));
  router.add("POST", "/self/podiums/:podiumId/release", Access::SignedIn, with_service(ctx, service, release));
  router.add("POST", "/self/podiums/:podiumId/start-preview-stream", Access::SignedIn,
             with_service(ctx, service, start_preview));
  router.add("POST", "/self/podiums/:podiumId/set-devices", Access::SignedIn, with_service(ctx, service, set_devices));
  router.add("POST", "/self/sessions/start-podium-recording", Access::SignedIn,
             with_service(ctx, service, start_recording));
  router.add("POST", "/self/sessions/:sessionId/stop-podium-recording", Access::SignedIn,
             with_service(ctx, service, stop));
  router.add("POST", "/self/sessions/:sessionId/pause-podium-recording", Access::SignedIn,
             with_service(ctx, service, pause));
  router.add("POST", "/self/sessions/:sessionId/resume-podium-recording", Access::SignedIn,
             with_service(ctx, service, resume));
  router.add("POST", "/self/sessions/:sessionId/discard-podium-recording", Access::SignedIn,
             with_service(ctx, service, discard));
}

// These handlers do not check who is calling, so they depend on Access::TestControl being kept on
// each route.
void add_podium_test_routes(http::Router& router, AppContext& ctx, PodiumService& service) {
  router.add("PUT", "/__test/podiums/:podiumId/online", Access::TestControl, with_service(ctx, service, set_online));
  router.add("POST", "/__test/podiums/:podiumId/device-error", Access::TestControl,
             with_service(ctx, service, device_error));
  router.add("POST", "/__test/podiums/:podiumId/start-recording", Access::TestControl,
             with_service(ctx, service, start_as));
}

}  // namespace talvane::podiums
