// Podiums on the real server: each records with its own camera and
// microphone (the looped lecture), and what it records becomes a session of
// its owner, transcribed like any upload. The preview feed is read as a
// page reads it.
#include <gst/gst.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "podiums/lecture.h"
#include "podiums/webm_repair.h"
#include "support/api.h"
#include "support/eventually.h"
#include "support/raw_connection.h"
#include "support/speech_clips.h"
#include "support/websocket_client.h"
#include "support/websocket_frames.h"
#include "uploads/media_facts.h"

using namespace talvane::test;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The Origin header the viewers connect with. The feed refuses a connection whose token is good
// but whose origin is another one, so each client that means to get in has to send this.
constexpr const char* kOrigin = "app://localhost";
// Shared by every seeded account: `account` writes it and `sign_in` sends it, so signing in needs
// only the email.
constexpr const char* kPassword = "Corr3ct-Horse";

nlohmann::json account(const std::string& email, const std::string& organisation, const std::string& type) {
  return {{"email", email}, {"password", kPassword}, {"organisation", organisation}, {"userType", type}};
}

// Builds one seeded podium, ready to record unless `extra` says otherwise. Device and hardware ids
// derive from the podium's id, so "room-101" has the camera "room-101-front" and the hardware id
// "hw-room-101"; the tests spell these out and depend on the pattern.
nlohmann::json podium(const std::string& id, const std::string& name, const std::string& organisation,
                      nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json entry = {
      {"id", id},
      {"name", name},
      {"organisation", organisation},
      {"hardwareId", "hw-" + id},
      {"isOnline", true},
      {"cameraPermission", "authorized"},
      {"microphonePermission", "authorized"},
      {"cameras", {{{"id", id + "-front"}, {"name", "Front camera"}}, {{"id", id + "-wide"}, {"name", "Wide camera"}}}},
      {"microphones",
       {{{"id", id + "-lectern"}, {"name", "Lectern microphone"}}, {{"id", id + "-ceiling"}, {"name", "Ceiling"}}}}};
  // Runs last so that `extra` wins. The merge is shallow: a key given in `extra` replaces the
  // whole default value, so passing "cameras" would drop both default cameras rather than add one.
  entry.update(extra);
  return entry;
}

// Two organisations: North with two instructors, a student and four
// podiums (one without camera access, one offline); South with one of each.
void seed(Api& api) {
  // The ids, names and organisations here are what the tests expect word for word. A new podium at
  // North College also changes the list that the organisation test compares in full.
  const nlohmann::json document = {
      {"organisations", {{{"name", "North College"}}, {{"name", "South College"}}}},
      {"accounts",
       {account("ann@north.example", "North College", "instructor"),
        account("ben@north.example", "North College", "instructor"),
        account("stu@north.example", "North College", "student"),
        account("oz@south.example", "South College", "instructor")}},
      {"podiums",
       {podium("room-101", "Room 101", "North College"), podium("lab-b", "Lab B", "North College"),
        podium("store", "Store room", "North College", {{"cameraPermission", "denied"}}),
        podium("annex", "Annex", "North College", {{"isOnline", false}}),
        podium("south-hall", "South Hall", "South College")}}};
  const auto seeded = api.post("/__test/seed", document);
  // A failed ASSERT leaves only this function, not its caller. `SetUp` would go on to `sign_in`,
  // which then throws for want of accounts.
  ASSERT_EQ(seeded.status, 200) << seeded.body;
}

// Throws instead of asserting because it returns a value, and ASSERT works only in functions
// returning void. The account is filled by position, so the order of id, email, password, access
// token and refresh token must match the fields of `Account`.
Account sign_in(Api& api, const std::string& email) {
  const auto result = api.post("/auth/login", {{"email", email}, {"password", kPassword}});
  if (result.status != 200) throw std::runtime_error("sign-in failed: " + result.body);
  const auto data = result.json()["data"];
  return {data["self"]["id"], email, kPassword, data["accessToken"], data["refreshToken"]};
}

// Returns the raw answer, so that tests can check refusals as well as success; `started` is the
// variant for tests that need the recording to run. `extra` is merged over the body and can add a
// folder or replace the title.
HttpResult start(Api& api, const Account& who, const std::string& podium_id,
                 nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json body = {{"podiumId", podium_id}, {"title", "The water cycle"}};
  body.update(extra);
  return api.post("/self/sessions/start-podium-recording", body, who.access_token);
}

// Starts a recording that must succeed and returns its session id. Any status but 201 throws,
// which ends the test there instead of letting it go on with an empty id.
std::string started(Api& api, const Account& who, const std::string& podium_id,
                    nlohmann::json extra = nlohmann::json::object()) {
  const auto result = start(api, who, podium_id, std::move(extra));
  if (result.status != 201) throw std::runtime_error("start failed: " + result.body);
  return result.json()["data"]["sessionId"];
}

// `what` is "pause", "resume", "stop" or "discard" and becomes part of the path, as in
// ".../pause-podium-recording". The podium is named in the body as well as the session in the
// path, so a test can send a pair that does not belong together.
HttpResult control(Api& api, const Account& who, const std::string& session_id, const std::string& podium_id,
                   const std::string& what) {
  return api.post("/self/sessions/" + session_id + "/" + what + "-podium-recording", {{"podiumId", podium_id}},
                  who.access_token);
}

// The podium as `who` sees it. The answer depends on the asker: the session id, the title and a
// device error are shown to the recording's owner and are null for a colleague.
nlohmann::json podium_state(Api& api, const Account& who, const std::string& podium_id) {
  return api.get("/self/podiums/" + podium_id, who.access_token).json()["data"];
}

// The recording now running for `who`, paused or not, or null when there is none.
nlohmann::json active_session(Api& api, const Account& who) {
  return api.get("/self/podiums/active-session", who.access_token).json()["data"];
}

// The session detail once its podium upload is stored and announced.
nlohmann::json saved_session(Api& api, const Account& who, const std::string& session_id,
                             std::chrono::seconds limit = std::chrono::seconds(120)) {
  // Declared outside the lambda so that the last answer survives a timeout and can be printed in
  // the failure message.
  nlohmann::json detail;
  // Stopping a recording answers before its upload is stored, so the session is polled. Anything
  // but a 200 counts as not ready yet, and the uploads are checked for being empty before the
  // first one is looked at.
  const bool saved = eventually(
      [&] {
        const auto result = api.get("/self/sessions/" + session_id, who.access_token);
        if (result.status != 200) return false;
        detail = result.json()["data"];
        return !detail["uploads"].empty() && detail["uploads"][0]["uploadSource"] == "podium";
      },
      limit);
  // Only an EXPECT, since the function returns a value: after a timeout the caller carries on with
  // whatever detail came last, possibly null.
  EXPECT_TRUE(saved) << "the recording was not saved: " << detail.dump();
  return detail;
}

// When the server took a call: most likely in its middle, and at most half
// its length from there.
struct CallTime {
  // The midpoint between sending the call and having its answer.
  Clock::time_point at;
  // The true moment lies within this much of `at`, on either side.
  Clock::duration slack;
};

// Runs `call` and brackets the moment the server acted on it. A call sent at 10.0 s and answered
// at 10.4 s gives `at` 10.2 s and `slack` 0.2 s, which covers the whole span from 10.0 to 10.4.
template <typename Call>
CallTime timed(Call call) {
  // Taken from the steady clock, so a change of the system time during a test cannot bend the
  // measured lengths.
  const auto before = Clock::now();
  call();
  const auto half = (Clock::now() - before) / 2;
  return {before + half, half};
}

double seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

// A page watching a podium's preview, as the media-room seam does.
class Viewer {
 public:
  // Asks for a preview, connects with the address and token it returns, then takes the feed's
  // first text message. Each failure throws, because a constructor cannot use ASSERT; a Viewer
  // that exists has therefore been connected.
  Viewer(Api& api, const Account& who, const std::string& podium_id) {
    const auto preview =
        api.post("/self/podiums/" + podium_id + "/start-preview-stream", nlohmann::json::object(), who.access_token);
    if (preview.status != 200) throw std::runtime_error("no preview: " + preview.body);
    credentials = preview.json()["data"];
    if (!client.connect(
            credentials["livekitUrl"].get<std::string>() + "?token=" + credentials["viewerToken"].get<std::string>(),
            kOrigin))
      throw std::runtime_error("the feed refused: " + client.error());
    // Stays a JSON null if no message came, which the feed test then notices when it looks for the
    // type "ready".
    ready = client.next_message().value_or(nullptr);
  }

  // Reads the feed until `wanted` seconds of microphone sound have come:
  // the podium has heard that much meanwhile. Returns false if it closed.
  bool listen(double wanted) {
    // Progress is counted in samples received, not in time passed, so a slow machine makes the
    // wait longer but never cuts short the sound the podium has produced.
    int64_t samples = 0;
    while (samples < static_cast<int64_t>(wanted * talvane::podiums::kMicrophoneRate)) {
      const auto packet = client.next_binary();
      if (!packet) return false;
      // A packet is one byte of kind, eight bytes of time, then the payload; sound is 16-bit mono.
      // A packet of 3,209 bytes holds (3209 - 9) / 2 = 1,600 samples, so at 16,000 a second
      // `listen(2)` needs twenty of them.
      if (packet->at(0) == 2) samples += static_cast<int64_t>((packet->size() - 9) / 2);
      // Pictures arrive between the pieces of sound and are counted in passing, so that a test can
      // later tell that the camera ran.
      if (packet->at(0) == 1) ++images;
    }
    return true;
  }

  // Reads the feed until a picture comes: the podium's camera is running.
  bool sees_picture() {
    // Sound packets that come before the first picture are read and dropped; they do not count
    // towards a later `listen`.
    for (;;) {
      const auto packet = client.next_binary();
      if (!packet) return false;
      if (packet->at(0) == 1) {
        ++images;
        return true;
      }
    }
  }

  // Public because the tests also read packets, wait for the close and check the close code on it
  // directly.
  WebSocketClient client;
  // What the preview request returned: the feed's address, the viewer's token and the room's name.
  nlohmann::json credentials;
  nlohmann::json ready;
  // Pictures met by `listen` and `sees_picture`. Packets a test reads straight from `client` are
  // not counted.
  int images = 0;
};

// How many video frames and pieces of sound a stored WebM holds, read back with GStreamer.
// The queues are unbounded: a stream whose first piece lies seconds into the file must
// not fill its queue before the other has prerolled, or the read-back counts nothing.
std::pair<int, int> frames_and_sound(const std::string& path) {
  // Needed before any other GStreamer call; calling it again on a later read-back does no harm, as
  // GStreamer initialises once.
  gst_init(nullptr, nullptr);
  GError* error = nullptr;
  // The demuxer's pads appear only once the file's header is read, and the parser links them when
  // they do. Without sync=false the sinks would play the file in real time, and without
  // signal-handoffs=true they would not report any buffer.
  GstElement* pipeline = gst_parse_launch(
      "filesrc name=file ! matroskademux name=demux "
      "demux.video_0 ! queue max-size-buffers=0 max-size-bytes=0 max-size-time=0 ! "
      "fakesink name=video signal-handoffs=true sync=false "
      "demux.audio_0 ! queue max-size-buffers=0 max-size-bytes=0 max-size-time=0 ! "
      "fakesink name=audio signal-handoffs=true sync=false",
      &error);
  if (error != nullptr) throw std::runtime_error(error->message);
  // Each sink raises its own counter from its own streaming thread, and the pair is returned only
  // after the pipeline has been stopped, so no lock is needed.
  std::pair<int, int> counts{0, 0};
  // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
  // parameters must be those of fakesink's "handoff" signal, with the counter arriving as the user
  // data.
  auto count = +[](GstElement*, GstBuffer*, GstPad*, gpointer counter) { ++*static_cast<int*>(counter); };
  GstElement* file = gst_bin_get_by_name(GST_BIN(pipeline), "file");
  g_object_set(file, "location", path.c_str(), nullptr);
  // The sinks are handed pointers into the local `counts`, so the pipeline must not run beyond
  // this function.
  for (auto [name, counter] : {std::pair{"video", &counts.first}, std::pair{"audio", &counts.second}}) {
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), name);
    g_signal_connect(sink, "handoff", G_CALLBACK(count), counter);
    // Looking an element up by name returns a new reference, which has to be given back; the
    // pipeline keeps its own.
    gst_object_unref(sink);
  }
  gst_object_unref(file);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  // Waits for the end of the file, an error or sixty seconds, whichever is first. All three lead
  // to the same return, so a file that breaks off shows up as low counts and not as an exception.
  GstMessage* done = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  if (done != nullptr) gst_message_unref(done);
  gst_object_unref(bus);
  // Stops the streaming threads before `counts` is read for the return. GStreamer also requires
  // elements to be in the NULL state before their last reference goes.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return counts;
}

// The lecture's words in spoken order, brought to the same plain form as the transcript's words.
// Those under four characters are left out, since short common words would match almost any
// speech.
std::vector<std::string> lecture_words() {
  std::vector<std::string> words;
  for (const auto& sentence : talvane::podiums::lecture_sentences()) {
    std::string word;
    // The added space closes the last word of a sentence; without it that word would still be in
    // `word` when the loop ends and be lost.
    for (const char c : sentence + " ") {
      if (c != ' ') {
        word += c;
        continue;
      }
      if (plain_word(word).size() >= 4) words.push_back(plain_word(word));
      word.clear();
    }
  }
  return words;
}

// Gives every test a seeded server and four signed-in users. Derived fixtures differ only in the
// command-line options they pass to the server, such as a short time limit.
class PodiumTest : public ServerTest {
 protected:
  explicit PodiumTest(std::vector<std::string> args = {}) : ServerTest(std::move(args)) {}

  void SetUp() override {
    // The accounts exist only once the seed is in, so it has to come before the first sign-in.
    seed(api);
    ann = sign_in(api, "ann@north.example");
    ben = sign_in(api, "ben@north.example");
    stu = sign_in(api, "stu@north.example");
    oz = sign_in(api, "oz@south.example");
  }

  // Where the server keeps a recording while it is being made. The file is gone once the recording
  // has been saved or discarded, which several tests check.
  std::string recording_file(const std::string& session_id) const {
    return server.data_dir() + "/podiums/" + session_id + ".webm";
  }

  Account ann, ben, stu, oz;
};

// Goes from no recording, through seeded ones, to real ones. A seeded recording comes with fixed
// values, so the whole answer can be compared, including its start time.
TEST_F(PodiumTest, ActiveSessionIsNullUntilAPodiumRecordsForTheUser) {
  const auto none = api.get("/self/podiums/active-session", ann.access_token);
  ASSERT_EQ(none.status, 200);
  EXPECT_EQ(none.json(), (nlohmann::json{{"status", "success"}, {"data", nullptr}}));
  // Every user's dashboard asks, students' too.
  EXPECT_EQ(api.get("/self/podiums/active-session", stu.access_token).status, 200);
  EXPECT_EQ(api.get("/self/podiums/active-session", "").status, 401);

  // A seeded recording, and one on a podium now on standby.
  const nlohmann::json recording = {{"id", "podium-1"},
                                    {"name", "Room 9"},
                                    {"hardwareId", "hw-7"},
                                    {"status", "recording"},
                                    {"isOnline", true},
                                    {"activeSession",
                                     {{"sessionId", "podium-session-1"},
                                      {"title", "Thermodynamics"},
                                      {"user", ann.email},
                                      {"startedAt", "2030-01-01T09:00:00Z"}}}};
  // Still carries an `activeSession` although its status is standby. The status decides: Ben is
  // shown no active session below.
  const nlohmann::json idle = {
      {"id", "podium-2"}, {"status", "standby"}, {"activeSession", {{"sessionId", "old"}, {"user", ben.email}}}};
  // Adds to the first seed rather than replacing it: the podiums seeded in `SetUp` are used
  // further down.
  ASSERT_EQ(api.post("/__test/seed", {{"podiums", {recording, idle}}}).status, 200);
  EXPECT_EQ(active_session(api, ann),
            (nlohmann::json{{"sessionId", "podium-session-1"},
                            {"title", "Thermodynamics"},
                            {"status", "recording"},
                            {"startedAt", "2030-01-01T09:00:00Z"},
                            {"podium", {{"id", "podium-1"}, {"name", "Room 9"}, {"hardwareId", "hw-7"}}}}));
  EXPECT_TRUE(active_session(api, ben).is_null());

  // A real recording, and how it shows while paused.
  const auto session_id = started(api, ann, "lab-b");
  ASSERT_EQ(control(api, ann, session_id, "lab-b", "pause").status, 200);
  EXPECT_EQ(active_session(api, ann)["status"], "recording");  // the seeded one started later
  // Ben has no seeded recording that counts, so his paused one is what the answer shows. Ann's
  // could not be used for this, as she has two at once.
  const auto own = started(api, ben, "room-101");
  ASSERT_EQ(control(api, ben, own, "room-101", "pause").status, 200);
  const auto active = active_session(api, ben);
  EXPECT_EQ(active["sessionId"], own);
  EXPECT_EQ(active["status"], "paused");
  EXPECT_EQ(active["title"], "The water cycle");
  EXPECT_EQ(active["podium"],
            (nlohmann::json{{"id", "room-101"}, {"name", "Room 101"}, {"hardwareId", "hw-room-101"}}));
}

TEST_F(PodiumTest, AnInstructorSeesTheOrganisationsPodiumsWithTheirDevicesAndState) {
  const auto list = api.get("/self/podiums/organisation", ann.access_token);
  ASSERT_EQ(list.status, 200) << list.body;
  std::vector<std::string> names;
  const auto podiums = list.json()["data"];
  for (const auto& entry : podiums) names.push_back(entry["name"]);
  // The list comes sorted by name, not in the order of the seed, and includes podiums that are
  // offline or lack a permission. South Hall is missing because it belongs to the other
  // organisation.
  EXPECT_EQ(names, (std::vector<std::string>{"Annex", "Lab B", "Room 101", "Store room"}));

  const auto room = podium_state(api, ann, "room-101");
  EXPECT_EQ(room["status"], "standby");
  EXPECT_EQ(room["is_online"], true);
  EXPECT_EQ(room["hardware_id"], "hw-room-101");
  // The organisation's id is made by the server, so only its kind can be checked.
  EXPECT_TRUE(room["org_id"].is_string());
  EXPECT_TRUE(room["activeSession"].is_null());
  EXPECT_TRUE(room["deviceError"].is_null());
  EXPECT_TRUE(room["recording_started_at"].is_null());
  EXPECT_EQ(room["camera_permission"], "authorized");
  // Until someone chooses, the first device of each kind is the active one.
  EXPECT_EQ(room["cameras"],
            (nlohmann::json{
                {{"id", "room-101-front"}, {"isActive", true}, {"name", "Front camera"}, {"type", "camera"}},
                {{"id", "room-101-wide"}, {"isActive", false}, {"name", "Wide camera"}, {"type", "camera"}},
            }));
  EXPECT_EQ(room["microphones"][0]["type"], "microphone");
  EXPECT_EQ(podium_state(api, ann, "annex")["status"], "offline");
  EXPECT_EQ(podium_state(api, ann, "store")["camera_permission"], "denied");

  // Switching the camera: exactly one device of a kind, and only its own.
  const std::string devices = "/self/podiums/room-101/set-devices";
  EXPECT_EQ(api.post(devices, {{"camera", "room-101-wide"}}, ann.access_token).status, 200);
  EXPECT_EQ(podium_state(api, ann, "room-101")["cameras"][1]["isActive"], true);
  EXPECT_EQ(podium_state(api, ann, "room-101")["cameras"][0]["isActive"], false);
  EXPECT_EQ(api.post(devices, {{"mic", "room-101-ceiling"}}, ann.access_token).status, 200);
  EXPECT_EQ(podium_state(api, ann, "room-101")["microphones"][1]["isActive"], true);
  // Ann may use Lab B, yet its camera is unknown to Room 101: a device is looked up among those of
  // the podium named in the path.
  EXPECT_EQ(api.post(devices, {{"camera", "lab-b-front"}}, ann.access_token).status, 404);
  // A request must name exactly one device: both kinds at once are refused here, and none at all
  // just below.
  EXPECT_EQ(api.post(devices, {{"camera", "room-101-front"}, {"mic", "room-101-lectern"}}, ann.access_token).status,
            400);
  EXPECT_EQ(api.post(devices, nlohmann::json::object(), ann.access_token).status, 400);
}

TEST_F(PodiumTest, OnlyInstructorsOfThePodiumsOrganisationMayUseIt) {
  // A real recording is needed, so that the calls naming a session are refused because of who asks
  // and not because the session does not exist.
  const auto session_id = started(api, ann, "room-101");
  struct Call {
    std::string method;
    std::string path;
    // Null stands for a request without a body, as for the GET calls; an empty object is sent as a
    // body.
    nlohmann::json body;
  };
  // Each call would be well formed coming from Ann. Those that need an idle podium use Lab B,
  // since Room 101 is busy with her recording.
  const std::vector<Call> calls = {
      {"GET", "/self/podiums/organisation", nullptr},
      {"GET", "/self/podiums/room-101", nullptr},
      {"POST", "/self/podiums/room-101/release", nlohmann::json::object()},
      {"POST", "/self/podiums/lab-b/start-preview-stream", nlohmann::json::object()},
      {"POST", "/self/podiums/lab-b/set-devices", {{"camera", "lab-b-wide"}}},
      {"POST", "/self/sessions/start-podium-recording", {{"podiumId", "lab-b"}, {"title", "Mine"}}},
      {"POST", "/self/sessions/" + session_id + "/stop-podium-recording", {{"podiumId", "room-101"}}},
      {"POST", "/self/sessions/" + session_id + "/pause-podium-recording", {{"podiumId", "room-101"}}},
      {"POST", "/self/sessions/" + session_id + "/resume-podium-recording", {{"podiumId", "room-101"}}},
      {"POST", "/self/sessions/" + session_id + "/discard-podium-recording", {{"podiumId", "room-101"}}},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.method + " " + call.path);
    const auto body = call.body.is_null() ? std::nullopt : std::optional<nlohmann::json>(call.body);
    // Students may not use podiums at all.
    EXPECT_EQ(api.call(call.method, call.path, body, stu.access_token).status, 403);
    // Another organisation's podiums do not exist for its instructors (its own list is empty of them).
    if (call.path != "/self/podiums/organisation") {
      // A 404 and not a 403, so the answer does not tell an outsider that the podium exists.
      EXPECT_EQ(api.call(call.method, call.path, body, oz.access_token).status, 404);
    }
  }
  const auto south = api.get("/self/podiums/organisation", oz.access_token).json()["data"];
  ASSERT_EQ(south.size(), 1u);
  EXPECT_EQ(south[0]["id"], "south-hall");
  // Another instructor of the organisation cannot steer someone else's recording, only take the podium over.
  for (const char* what : {"stop", "pause", "resume", "discard"})
    EXPECT_EQ(control(api, ben, session_id, "room-101", what).status, 404) << what;
  // A session id that names no recording of this podium.
  EXPECT_EQ(control(api, ann, session_id, "lab-b", "pause").status, 404);
  // The session and the podium must both fit: a real session with the wrong podium gets the same
  // 404 as an unknown session.
  EXPECT_EQ(control(api, ann, "no-such-session", "room-101", "pause").status, 404);
  EXPECT_EQ(api.post("/self/sessions/start-podium-recording", {{"title", "No podium"}}, ann.access_token).status, 400);
  EXPECT_EQ(start(api, ann, "no-such-podium").status, 404);
  // Ann's recording still obeys her after all the refused calls, so none of them ended it.
  EXPECT_EQ(control(api, ann, session_id, "room-101", "discard").status, 200);
}

TEST_F(PodiumTest, APodiumThatCannotRecordSaysWhy) {
  // Belongs to Ben, although Ann is the one who starts below. His folder is reported to her as not
  // found, even within the same organisation.
  const std::string owner_folder = api.create_folder(ben, "Ben's folder");
  struct Case {
    std::string podium_id;
    nlohmann::json extra;
    int status;
    std::string code;
  };
  // Each podium fails for one reason only, so the status and code can be traced to it: a denied
  // camera, being offline, and a folder that is not the caller's.
  const std::vector<Case> cases = {
      {"store", nlohmann::json::object(), 422, "podium-permission-denied"},
      {"annex", nlohmann::json::object(), 503, "podium-offline"},
      {"room-101", {{"folderId", owner_folder}}, 404, "not-found"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.podium_id);
    const auto result = start(api, ann, entry.podium_id, entry.extra);
    EXPECT_EQ(result.status, entry.status) << result.body;
    EXPECT_EQ(result.json()["code"], entry.code);
  }
  // The preview is held to the same permission as a recording, with the same code.
  const auto preview = api.post("/self/podiums/store/start-preview-stream", nlohmann::json::object(), ann.access_token);
  EXPECT_EQ(preview.status, 422);
  EXPECT_EQ(preview.json()["code"], "podium-permission-denied");

  // Busy with someone else's recording: 409, for starting and for watching.
  started(api, ben, "room-101");
  const auto busy = start(api, ann, "room-101");
  EXPECT_EQ(busy.status, 409);
  EXPECT_EQ(busy.json()["code"], "podium-busy");
  EXPECT_EQ(api.post("/self/podiums/room-101/start-preview-stream", nlohmann::json::object(), ann.access_token).status,
            409);
  const auto seen = podium_state(api, ann, "room-101");
  EXPECT_EQ(seen["status"], "recording");
  EXPECT_TRUE(seen["recording_started_at"].is_string());
  // Busy, but not whose or what.
  EXPECT_EQ(seen["activeSession"]["isMine"], false);
  EXPECT_TRUE(seen["activeSession"]["sessionId"].is_null());
  EXPECT_TRUE(seen["activeSession"]["title"].is_null());
  // The start time is the one thing about a colleague's recording that is shown, so that others
  // can see how long the podium has been busy.
  EXPECT_EQ(seen["activeSession"]["startedAt"], seen["recording_started_at"]);
}

TEST_F(PodiumTest, ARecordingStartedPausedResumedAndEndedBecomesItsOwnersTranscribedSession) {
  // The folder is passed when the recording starts and must turn up on the session, which appears
  // only after the recording has ended.
  const std::string folder_id = api.create_folder(ann, "Geography");
  Viewer viewer(api, ann, "room-101");  // the page watches the podium as it records
  // With its camera running, the recording starts at once rather than at a cold camera's first picture.
  ASSERT_TRUE(viewer.sees_picture());
  std::string session_id;
  const auto started_at = timed([&] { session_id = started(api, ann, "room-101", {{"folderId", folder_id}}); });
  const auto mine = podium_state(api, ann, "room-101");
  EXPECT_EQ(mine["status"], "recording");
  EXPECT_EQ(mine["activeSession"]["sessionId"], session_id);
  EXPECT_EQ(mine["activeSession"]["isMine"], true);
  EXPECT_EQ(mine["activeSession"]["title"], "The water cycle");
  // Four seconds of sound on the feed mean that the podium has run for that long, whatever the
  // speed of the machine.
  ASSERT_TRUE(viewer.listen(4));

  // The ASSERT inside the lambda leaves only the lambda. The time is still returned, and the
  // status check that follows would show a pause that failed.
  const auto paused_at = timed([&] { ASSERT_EQ(control(api, ann, session_id, "room-101", "pause").status, 200); });
  EXPECT_EQ(podium_state(api, ann, "room-101")["status"], "paused");
  EXPECT_EQ(active_session(api, ann)["status"], "paused");
  // Pausing twice changes nothing.
  EXPECT_EQ(control(api, ann, session_id, "room-101", "pause").status, 200);
  ASSERT_TRUE(viewer.listen(2));  // the lecture goes on while the recording is paused
  const auto resumed_at = timed([&] { ASSERT_EQ(control(api, ann, session_id, "room-101", "resume").status, 200); });
  EXPECT_EQ(podium_state(api, ann, "room-101")["status"], "recording");
  ASSERT_TRUE(viewer.listen(4));
  const auto ended_at = timed([&] { ASSERT_EQ(control(api, ann, session_id, "room-101", "stop").status, 200); });
  EXPECT_GT(viewer.images, 0);

  EXPECT_EQ(podium_state(api, ann, "room-101")["status"], "standby");
  EXPECT_TRUE(active_session(api, ann).is_null());
  // Ending again is no fault; pausing what has ended is.
  EXPECT_EQ(control(api, ann, session_id, "room-101", "stop").status, 200);
  // An ended recording cannot be resumed or paused, while stopping it again is accepted, because
  // it is already in the state asked for.
  EXPECT_EQ(control(api, ann, session_id, "room-101", "resume").status, 409);

  const auto detail = saved_session(api, ann, session_id);
  EXPECT_EQ(detail["userId"], ann.id);
  EXPECT_EQ(detail["title"], "The water cycle");
  EXPECT_EQ(detail["folderId"], folder_id);
  EXPECT_EQ(detail["podiumHardwareId"], "hw-room-101");
  ASSERT_EQ(detail["uploads"].size(), 1u);
  const auto upload = detail["uploads"][0];
  EXPECT_EQ(upload["type"], "qv-video");
  EXPECT_EQ(upload["mimeType"], "video/webm");
  // Only the two running stretches count. Started at 0.0, paused at 4.2, resumed at 6.4 and ended
  // at 10.6 seconds gives 4.2 + 4.2 = 8.4 seconds; the 2.2 seconds of the pause must not be in the
  // file.
  const double recorded = seconds(paused_at.at - started_at.at) + seconds(ended_at.at - resumed_at.at);
  // Within a second, give or take when a busy server took each of the four calls.
  const double slack = seconds(started_at.slack + paused_at.slack + resumed_at.slack + ended_at.slack);
  ASSERT_TRUE(upload["duration"].is_number()) << upload.dump();
  // The duration is stored in milliseconds. With 8.4 seconds recorded and 0.2 of slack, anything
  // from 7.2 to 9.6 seconds passes.
  EXPECT_NEAR(upload["duration"].get<double>() / 1000.0, recorded, 1.0 + slack)
      << "the calls' slack: " << slack << " s";

  // The stored file is a WebM (EBML header) that the owner can download.
  const std::string upload_id = upload["id"];
  const auto link = api.get("/self/uploads/" + upload_id + "/get-presigned-url", ann.access_token);
  ASSERT_EQ(link.status, 200) << link.body;
  // The stored file goes by the upload's id, without an extension.
  const auto stored = read_file(server.data_dir() + "/storage/files/" + upload_id);
  ASSERT_GE(stored.size(), 4u);
  EXPECT_EQ(stored.substr(0, 4), std::string("\x1a\x45\xdf\xa3", 4));
  const auto [frames, sound] = frames_and_sound(server.data_dir() + "/storage/files/" + upload_id);
  EXPECT_GT(frames, static_cast<int>(recorded));  // the camera's picture, a frame a second at the very least
  EXPECT_GT(sound, 0);
  // Once the upload is stored, the podium's own copy must be gone, or every recording would take
  // its space twice.
  EXPECT_FALSE(fs::exists(recording_file(session_id)));

  // Transcribed from the lecture the podium heard.
  nlohmann::json words;
  // Transcription runs after the session is saved, so its result is polled for. The answer may be
  // a 200 with null data in the meantime, hence both conditions.
  ASSERT_TRUE(eventually(
      [&] {
        const auto voice = api.get("/self/uploads/" + upload_id + "/voices/default", ann.access_token);
        words = voice.json()["data"];
        return voice.status == 200 && !words.is_null();
      },
      std::chrono::minutes(5)))
      << words.dump();
  std::vector<std::string> heard;
  for (const auto& word : words["alignmentJson"]) heard.push_back(plain_word(word["text"]));
  // The recording holds only some seconds of the lecture, with a gap in the middle, and
  // recognition may mishear. Four of the lecture's words in their order are enough to show that
  // this was the sound recorded.
  EXPECT_GE(words_in_order(lecture_words(), heard), 4u) << words.dump();
}

TEST_F(PodiumTest, DiscardingARecordingLeavesNothing) {
  Viewer viewer(api, ann, "lab-b");
  const auto session_id = started(api, ann, "lab-b");
  // Lets the recording gather some content first, so that the discard has something to remove.
  ASSERT_TRUE(viewer.listen(2));
  ASSERT_TRUE(eventually(
      [&] { return fs::exists(recording_file(session_id)) && fs::file_size(recording_file(session_id)) > 0; }));

  ASSERT_EQ(control(api, ann, session_id, "lab-b", "discard").status, 200);
  EXPECT_EQ(podium_state(api, ann, "lab-b")["status"], "standby");
  EXPECT_TRUE(active_session(api, ann).is_null());
  // Polled, because the file may go a moment after the discard has been answered.
  EXPECT_TRUE(eventually([&] { return !fs::exists(recording_file(session_id)); }));
  EXPECT_EQ(api.get("/self/sessions/" + session_id, ann.access_token).status, 404);
  // Unlike after a stop, stopping is refused here: the recording was thrown away and cannot end up
  // saved.
  EXPECT_EQ(control(api, ann, session_id, "lab-b", "stop").status, 409);
  // The podium records again at once, and what it saves is the next recording alone.
  const auto next = started(api, ann, "lab-b");
  ASSERT_TRUE(viewer.listen(1));
  ASSERT_EQ(control(api, ann, next, "lab-b", "stop").status, 200);
  // Called for the waiting alone. Only when the second recording is saved does a list of exactly
  // one session show that the first left no trace.
  saved_session(api, ann, next);
  const auto list = api.get("/self/sessions", ann.access_token).json()["data"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], next);
  EXPECT_EQ(api.get("/self/sessions/" + session_id, ann.access_token).status, 404);
}

class PodiumReleaseTest : public PodiumTest {
 protected:
  // Long enough that the checks just after the release still see the hold on a busy machine.
  PodiumReleaseTest() : PodiumTest({"--podium-release-seconds", "20"}) {}
};

// After a release the podium stays held for a while and the recording belongs to nobody's
// controls, yet it is still saved for Ann. The test follows all three: the hold, the controls and
// the saving.
TEST_F(PodiumReleaseTest, TakingOverSavesTheOtherInstructorsRecordingForItsOwner) {
  Viewer viewer(api, ann, "room-101");
  const auto session_id = started(api, ann, "room-101");
  ASSERT_TRUE(viewer.listen(2));
  // Shows that Ben could not start before the release, so that his later success is owed to it.
  ASSERT_EQ(start(api, ben, "room-101").status, 409);

  ASSERT_EQ(api.post("/self/podiums/room-101/release", nlohmann::json::object(), ben.access_token).status, 200);
  // Still busy a while, saving; the recording is nobody's running one any more.
  for (const auto* who : {&ann, &ben}) {
    // The owner now sees what a colleague sees: a busy podium without a session id, and not hers.
    const auto held = podium_state(api, *who, "room-101");
    EXPECT_EQ(held["status"], "recording");
    EXPECT_TRUE(held["activeSession"]["sessionId"].is_null());
    EXPECT_EQ(held["activeSession"]["isMine"], false);
  }
  EXPECT_TRUE(active_session(api, ann).is_null());
  EXPECT_EQ(control(api, ann, session_id, "room-101", "pause").status, 409);
  EXPECT_EQ(control(api, ann, session_id, "room-101", "stop").status, 200);  // it ends saved either way

  // The limit of ninety seconds leaves ample room beyond the twenty-second hold.
  EXPECT_TRUE(
      eventually([&] { return podium_state(api, ben, "room-101")["status"] == "standby"; }, std::chrono::seconds(90)));
  // Ben starts before Ann's session has been looked up, so the test also covers a new recording on
  // the podium while the old one may still be on its way to being saved.
  const auto own = started(api, ben, "room-101");
  const auto detail = saved_session(api, ann, session_id);
  EXPECT_EQ(detail["userId"], ann.id);
  // In milliseconds: more than one second of the two or more that were recorded.
  EXPECT_GT(detail["uploads"][0]["duration"].get<double>(), 1000);
  // Taking over frees the podium but gives no access to what the other instructor recorded.
  EXPECT_EQ(api.get("/self/sessions/" + session_id, ben.access_token).status, 404);
  EXPECT_EQ(podium_state(api, ben, "room-101")["activeSession"]["sessionId"], own);
}

TEST_F(PodiumTest, TheTestControlsStartForAnotherUserReportProblemsAndTakePodiumsOffline) {
  // The test control names the user in its body and sends no access token, which is how it can
  // start a recording for someone else.
  const auto as_ben = api.post("/__test/podiums/room-101/start-recording", {{"user", ben.email}, {"title", "Ben's"}});
  ASSERT_EQ(as_ben.status, 201) << as_ben.body;
  const std::string session_id = as_ben.json()["data"]["sessionId"];
  EXPECT_EQ(podium_state(api, ben, "room-101")["activeSession"]["sessionId"], session_id);
  EXPECT_EQ(podium_state(api, ann, "room-101")["activeSession"]["isMine"], false);
  // The control keeps the rule that students do not record, here as a 400.
  EXPECT_EQ(api.post("/__test/podiums/room-101/start-recording", {{"user", stu.email}}).status, 400);

  // A device problem is shown to the owner of the recording it concerns, and to nobody else.
  const auto raised =
      api.post("/__test/podiums/room-101/device-error", {{"stage", "upload"}, {"message", "Network unreachable"}});
  ASSERT_EQ(raised.status, 200) << raised.body;
  const auto error = podium_state(api, ben, "room-101")["deviceError"];
  // The report names only a stage and a message; the server itself ties it to the recording
  // running on the podium.
  EXPECT_EQ(error["sessionId"], session_id);
  EXPECT_EQ(error["stage"], "upload");
  EXPECT_EQ(error["message"], "Network unreachable");
  EXPECT_EQ(error["at"], raised.json()["data"]["at"]);
  EXPECT_TRUE(podium_state(api, ann, "room-101")["deviceError"].is_null());

  // Offline, the recording goes on on the device, out of reach.
  ASSERT_EQ(api.put("/__test/podiums/room-101/online", {{"online", false}}, "").status, 200);
  // A podium that goes offline while recording keeps the status "recording" and shows its absence
  // in `is_online` alone. An idle one, such as Lab B below, changes its status to "offline".
  const auto away = podium_state(api, ben, "room-101");
  EXPECT_EQ(away["is_online"], false);
  EXPECT_EQ(away["status"], "recording");
  EXPECT_EQ(control(api, ben, session_id, "room-101", "stop").status, 503);
  ASSERT_EQ(api.put("/__test/podiums/lab-b/online", {{"online", false}}, "").status, 200);
  EXPECT_EQ(podium_state(api, ben, "lab-b")["status"], "offline");
  EXPECT_EQ(start(api, ben, "lab-b").status, 503);
  // Has to come before the stop: a podium that is offline answers every control with a 503, as the
  // stop above did.
  ASSERT_EQ(api.put("/__test/podiums/room-101/online", {{"online", true}}, "").status, 200);
  EXPECT_EQ(control(api, ben, session_id, "room-101", "stop").status, 200);
  EXPECT_EQ(saved_session(api, ben, session_id)["title"], "Ben's");
}

TEST_F(PodiumTest, ARecordingThePodiumWroteNothingOfBecomesNoSessionAndItsOwnerIsTold) {
  // With `writesNothing` the podium behaves as if recording but leaves no content, a case that an
  // ordinary start cannot bring about on demand.
  const auto as_ann = api.post("/__test/podiums/lab-b/start-recording",
                               {{"user", ann.email}, {"title", "Nothing"}, {"writesNothing", true}});
  ASSERT_EQ(as_ann.status, 201) << as_ann.body;
  const std::string session_id = as_ann.json()["data"]["sessionId"];
  EXPECT_EQ(podium_state(api, ann, "lab-b")["status"], "recording");
  // The stop itself succeeds; that nothing was recorded comes out only afterwards, as a device
  // error.
  ASSERT_EQ(control(api, ann, session_id, "lab-b", "stop").status, 200);

  nlohmann::json error;
  // The error appears some time after the stop has been answered, so it is waited for and kept for
  // the checks below.
  ASSERT_TRUE(eventually([&] {
    error = podium_state(api, ann, "lab-b")["deviceError"];
    return !error.is_null();
  })) << "no problem was reported";
  EXPECT_EQ(error["sessionId"], session_id);
  EXPECT_EQ(error["message"], "Nothing was recorded.");
  EXPECT_TRUE(podium_state(api, ben, "lab-b")["deviceError"].is_null());
  EXPECT_EQ(api.get("/self/sessions/" + session_id, ann.access_token).status, 404);
  EXPECT_FALSE(fs::exists(recording_file(session_id)));
  // The podium records again as usual.
  const auto next = started(api, ann, "lab-b");
  ASSERT_EQ(control(api, ann, next, "lab-b", "stop").status, 200);
  saved_session(api, ann, next);
}

class PodiumTimeLimitTest : public PodiumTest {
 protected:
  // Three seconds, so that the limit is reached quickly; the test compares the saved length with
  // the same number.
  PodiumTimeLimitTest() : PodiumTest({"--podium-time-limit", "3"}) {}
};

TEST_F(PodiumTimeLimitTest, ARecordingEndsByItselfAtTheTimeLimitAndIsSaved) {
  const auto session_id = started(api, ann, "room-101");
  // The camera and encoders start first, which takes a while on a busy machine.
  ASSERT_TRUE(
      eventually([&] { return podium_state(api, ann, "room-101")["status"] == "standby"; }, std::chrono::seconds(120)));
  // The limit ends a recording for good, as a stop does: it is not a pause that can be resumed.
  EXPECT_EQ(control(api, ann, session_id, "room-101", "resume").status, 409);
  const auto detail = saved_session(api, ann, session_id);
  // The limit governs the length of what is recorded. The time the camera and encoders took to
  // start must not show up in it.
  EXPECT_NEAR(detail["uploads"][0]["duration"].get<double>() / 1000.0, 3.0, 1.0);
  // Recorded with nobody watching, picture and sound alike.
  const auto [frames, sound] =
      frames_and_sound(server.data_dir() + "/storage/files/" + detail["uploads"][0]["id"].get<std::string>());
  // More than three pictures in about three seconds, so more than a single still at the start.
  EXPECT_GT(frames, 3);
  EXPECT_GT(sound, 0);
}

class PodiumFeedTest : public PodiumTest {
 protected:
  // The tokens last two seconds, so that both the renewal on an open connection and the refusal of
  // an expired token can be tested without a long wait.
  PodiumFeedTest() : PodiumTest({"--preview-token-ttl", "2"}) {}
};

TEST_F(PodiumFeedTest, TheFeedSendsTheCameraAsJpegAndTheMicrophoneAsPcm) {
  Viewer viewer(api, ann, "room-101");
  EXPECT_EQ(viewer.credentials["roomName"], "podium:room-101");
  EXPECT_EQ(viewer.ready["type"], "ready");
  EXPECT_EQ(viewer.ready["video"]["codec"], "image/jpeg");
  EXPECT_EQ(viewer.ready["audio"]["sampleRate"], 16000);
  int images = 0;
  int sounds = 0;
  int64_t last_sound = -1;
  // Goes on until both kinds have come five times, since their order and proportion are not fixed.
  while (images < 5 || sounds < 5) {
    const auto packet = viewer.client.next_binary();
    ASSERT_TRUE(packet);
    // More than the nine bytes of header, so the payload is never empty and taking its last two
    // bytes is in range.
    ASSERT_GT(packet->size(), 9u);
    uint64_t time = 0;
    // The time is little-endian in bytes 1 to 8, read from the highest down. Bytes 0x10, 0x27 and
    // six zeros give 0x27 * 256 + 0x10 = 10,000. The cast to unsigned char keeps bytes from 0x80
    // up from being sign-extended over the rest.
    for (int i = 7; i >= 0; --i) time = time << 8 | static_cast<unsigned char>(packet->at(1 + i));
    const std::string payload = packet->substr(9);
    if (packet->at(0) == 1) {
      ++images;
      EXPECT_EQ(payload.substr(0, 2), "\xff\xd8");  // a whole JPEG image
      EXPECT_EQ(payload.substr(payload.size() - 2), "\xff\xd9");
    } else {
      ASSERT_EQ(packet->at(0), 2);
      ++sounds;
      // 16,000 samples a second make 1,600 in a tenth, at two bytes each.
      EXPECT_EQ(payload.size(), 3200u);  // a tenth of a second, 16-bit mono
      // The times of the sound must rise strictly; starting from -1 lets the first piece be at
      // zero.
      EXPECT_GT(static_cast<int64_t>(time), last_sound);
      last_sound = static_cast<int64_t>(time);
    }
  }
  // Past its token's two seconds the connection goes on with a fresh token, for as long as the viewer may watch.
  const auto renewed = viewer.client.next_message();
  ASSERT_TRUE(renewed);
  EXPECT_EQ((*renewed)["type"], "token");
  EXPECT_TRUE(viewer.listen(0.5));
  // Signed out, the next check ends it.
  for (const auto& token : {ann.refresh_token, ann.access_token})
    ASSERT_EQ(
        api.call("PUT", "/users/" + ann.id + "/revoke-auth-tokens/" + token, std::nullopt, ann.access_token).status,
        200);
  // The loop revokes the refresh token first and the access token last, because the access token
  // authorises both of those calls.
  viewer.client.wait_closed();
  EXPECT_EQ(viewer.client.close_code(), 4001);
}

TEST_F(PodiumFeedTest, TheFeedOpensOnlyForItsOwnPodiumsLiveToken) {
  const auto preview_of = [&](const std::string& podium_id) {
    return api.post("/self/podiums/" + podium_id + "/start-preview-stream", nlohmann::json::object(), ann.access_token)
        .json()["data"];
  };
  const auto room = preview_of("room-101");
  const auto lab = preview_of("lab-b");
  const std::string room_url = room["livekitUrl"];
  EXPECT_EQ(room_url, "ws://" + api.base().substr(std::string("http://").size()) + "/v1/podium-preview/room-101");
  struct Case {
    std::string url;
    std::string origin;
    unsigned status;
  };
  // Each case departs from a good connection in one point: the token, its ending, its presence,
  // the origin, or the podium in the path. The last one reaches a podium called "room-101x", for
  // which the token was not issued.
  const std::vector<Case> cases = {
      {room_url + "?token=" + lab["viewerToken"].get<std::string>(), kOrigin, 403},  // another podium's
      {room_url + "?token=" + room["viewerToken"].get<std::string>() + "x", kOrigin, 403},
      {room_url, kOrigin, 403},
      {room_url + "?token=" + room["viewerToken"].get<std::string>(), "https://evil.example", 403},
      {room_url + "x?token=" + room["viewerToken"].get<std::string>(), kOrigin, 403},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.url + " from " + entry.origin);
    // A fresh client for each case, so that the status read afterwards belongs to this attempt.
    WebSocketClient client;
    EXPECT_FALSE(client.connect(entry.url, entry.origin));
    EXPECT_EQ(client.status(), entry.status);
  }
  // An expired token opens nothing.
  const std::string token = room["viewerToken"];
  // The token begins with its expiry in seconds since the epoch, up to the first dot, so
  // "1900000000.abc" would expire at 1900000000.
  const auto expires = std::stoll(token.substr(0, token.find('.')));
  // Waits until the clock is past the expiry by the token's own account, rather than sleeping for
  // a guessed time.
  ASSERT_TRUE(eventually([&] { return std::time(nullptr) > expires; }, std::chrono::seconds(10)));
  WebSocketClient late;
  EXPECT_FALSE(late.connect(room_url + "?token=" + token, kOrigin));
  EXPECT_EQ(late.status(), 403u);
}

TEST_F(PodiumFeedTest, APodiumGoingOfflineEndsItsPreview) {
  Viewer viewer(api, ann, "lab-b");
  ASSERT_TRUE(viewer.listen(0.5));
  ASSERT_EQ(api.put("/__test/podiums/lab-b/online", {{"online", false}}, "").status, 200);
  viewer.client.wait_closed();
  // WebSocket code 1001, "going away": the end comes from the podium's side and not from a fault
  // of the viewer.
  EXPECT_EQ(viewer.client.close_code(), 1001);
  const auto refused = api.post("/self/podiums/lab-b/start-preview-stream", nlohmann::json::object(), ann.access_token);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.json()["code"], "podium-offline");
}

TEST_F(PodiumFeedTest, AnotherInstructorsRecordingEndsAPreviewButNotTheirOwn) {
  // Both previews are open before the recording starts, so the start has to tell them apart by
  // user: Ben's is closed, Ann's goes on.
  Viewer watching(api, ben, "lab-b");
  Viewer own(api, ann, "lab-b");
  ASSERT_TRUE(watching.listen(0.5));
  const auto session_id = started(api, ann, "lab-b");
  watching.client.wait_closed();
  // Code 1000, a normal closure, unlike the 1001 for a podium that goes offline.
  EXPECT_EQ(watching.client.close_code(), 1000);
  EXPECT_TRUE(own.listen(1));
  EXPECT_EQ(control(api, ann, session_id, "lab-b", "discard").status, 200);
}

TEST_F(PodiumFeedTest, ThePreviewTakesEightViewersAndTellsTheNinthToTryAgainLater) {
  std::vector<std::unique_ptr<Viewer>> viewers;
  // Ann and Ben take turns, four connections each, which shows that the limit counts the viewers
  // of a podium and not those of one user.
  for (int i = 0; i < 8; ++i) viewers.push_back(std::make_unique<Viewer>(api, i % 2 == 0 ? ann : ben, "room-101"));
  // The constructor throws if the handshake is refused, so the ninth viewer does get connected and
  // is told only afterwards, by close code 1013, to try again later.
  Viewer ninth(api, ann, "room-101");
  ninth.client.wait_closed();
  EXPECT_EQ(ninth.client.close_code(), 1013);
  // The last viewer admitted still receives sound, so the ninth did not push anybody out.
  EXPECT_TRUE(viewers.back()->listen(0.2));
  // Another podium has its own eight.
  Viewer elsewhere(api, ann, "lab-b");
  EXPECT_TRUE(elsewhere.listen(0.2));
}

// What a viewer sends is never read, but a message is bounded all the same,
// over all its pieces: 4,000-byte frames under the 4 KiB limit each do not
// make a message the server holds.
TEST_F(PodiumFeedTest, AMessageSentInPiecesIsBoundedWhole) {
  const auto preview =
      api.post("/self/podiums/room-101/start-preview-stream", nlohmann::json::object(), ann.access_token)
          .json()["data"];
  // A bare connection is used because the test has to send the frames of one message itself.
  RawConnection feed(server.base_url());
  ASSERT_TRUE(feed.send(
      websocket_upgrade("/v1/podium-preview/room-101?token=" + preview["viewerToken"].get<std::string>(), kOrigin)));
  // In "HTTP/1.1 101 ..." the three characters from position 9 are the status; 101 means that the
  // connection now speaks WebSocket.
  ASSERT_EQ(feed.read_head().substr(9, 3), "101");
  // Waits for the feed's first frame, so that the memory spent on setting it up is not counted
  // against the message.
  ASSERT_TRUE(feed.read_until([](const std::string& bytes) { return !server_frames(bytes).empty(); }));
  // The peak must be reset before the measurement, or an earlier one from the start of the server
  // would hide what the message costs.
  server.reset_peak_resident();
  const long before = server.resident_kib();
  // 32 << 20 is 33,554,432 bytes, over 8,000 pieces of 4,000. Code 1009 means that the message is
  // too big.
  EXPECT_EQ(send_in_pieces(feed, 32 << 20, 4000), 1009);
  // Both figures are in KiB, so the bound is 16 MiB, half of what is offered: a server that
  // gathered the whole message would exceed it.
  EXPECT_LT(server.peak_resident_kib() - before, 16 * 1024) << "KiB at the peak, " << before << " before";
}

// A stop of the server (or its crash) during a recording keeps what was recorded, for its owner.
TEST(PodiumRestartTest, ARecordingCutShortByAStopIsSavedForItsOwnerAtTheNextStart) {
  // SIGTERM lets the server shut down in order, SIGKILL gives it no chance to do anything. The
  // recording must survive both, so it cannot depend on work done at the exit.
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal == SIGTERM ? "stopped" : "killed");
    // Declared outside the inner block, so that the data directory outlives the first server and
    // is there for the second.
    TempFolder folder;
    const std::string data_dir = folder.file("data");
    std::string session_id;
    // The two bounds for the saved length: `before_stop` is what was already on disk, `recorded`
    // the time from the start to just before the signal.
    double recorded = 0, before_stop = 0;
    {
      // The inner block ends the first server's life before the second opens the same data
      // directory.
      ServerProcess first({"--data-dir", data_dir});
      Api api(first);
      seed(api);
      const auto ann = sign_in(api, "ann@north.example");
      Viewer viewer(api, ann, "room-101");
      const auto began = timed([&] { session_id = started(api, ann, "room-101"); });
      ASSERT_TRUE(viewer.listen(3));
      const std::string file = data_dir + "/podiums/" + session_id + ".webm";
      // What is on disk just before the stop, once it holds half a second: all of it must be
      // kept, however far the recording had come by then on a busy machine.
      const std::string copy = folder.file("before-stop.webm"), closed = folder.file("before-stop-closed.webm");
      // Works on a copy, as the podium is still writing the file. The copy has no proper end, so
      // it is rewritten into a closed WebM before its length is read. Any step that fails counts
      // as too early, and the next round copies afresh.
      ASSERT_TRUE(eventually([&] {
        std::error_code failed;
        if (!fs::copy_file(file, copy, fs::copy_options::overwrite_existing, failed)) return false;
        std::string error;
        if (!talvane::podiums::rewrite_webm(copy, closed, error)) return false;
        const auto facts = talvane::uploads::read_media_facts(closed);
        before_stop = facts && facts->duration_ms ? *facts->duration_ms / 1000.0 : 0;
        return before_stop >= 0.5;
      }));
      // Measured after the copy was taken and before the signal, so it is not less than what the
      // copy can hold, give or take the time of the start call.
      recorded = seconds(Clock::now() - began.at);
      kill(first.pid(), signal);  // reaped as `first` goes
    }
    ServerProcess second({"--data-dir", data_dir});
    Api api(second);
    const auto ann = sign_in(api, "ann@north.example");
    // Nobody stops the recording or asks for it to be saved: starting the second server on the
    // same directory is enough.
    const auto detail = saved_session(api, ann, session_id);
    EXPECT_EQ(detail["userId"], ann.id);
    const double kept = detail["uploads"][0]["duration"].get<double>() / 1000.0;
    EXPECT_GT(kept, 0.5);
    // A tenth of a second is allowed for differences in how the two files' lengths come out;
    // beyond that, nothing that was on disk may be lost.
    EXPECT_GE(kept, before_stop - 0.1);
    EXPECT_LT(kept, recorded + 1.0);
    // The podium is not left as recording by the interrupted session and can be used again.
    EXPECT_EQ(podium_state(api, ann, "room-101")["status"], "standby");
    EXPECT_TRUE(active_session(api, ann).is_null());
  }
}

}  // namespace
