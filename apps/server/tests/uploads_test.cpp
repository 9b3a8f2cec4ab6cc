// Uploads and stored files: the multipart flow through signed storage
// links, downloads with ranges, refusals, access, deletion, media facts.
#include "support/uploads.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/api.h"

using namespace talvane::test;

namespace {

// Google Test builds a new fixture object for each TEST_F, so the account, the session and the
// uploader below are made anew and no test sees another's uploads. The api and server that the
// tests use are inherited from ServerTest. Tests that need special server options use plain TEST
// and start their own ServerProcess.
class UploadsTest : public ServerTest {
 protected:
  UploadsTest()
      : owner(api.sign_up("ann@example.com")), session(api.create_session(owner, "Lecture")), up(api, owner) {}

  // Reads the upload as the given account, so the answer also depends on what that account may
  // see. The check is EXPECT and not ASSERT because ASSERT macros only work in functions returning
  // void; after a failure the function still goes on to parse the body.
  nlohmann::json status_of(const std::string& upload_id, const Account& who) {
    const auto result = api.get("/self/uploads/" + upload_id, who.access_token);
    EXPECT_EQ(result.status, 200) << result.body;
    return result.json()["data"];
  }

  // Members are initialised in the order they are declared here: session and up are both built
  // from owner, so owner has to stay first.
  Account owner;
  std::string session;
  Uploader up;
};

// A short WAV of silence: real media for the discoverer.
std::string wav_of_milliseconds(int ms) {
  // 16-bit mono at 8000 Hz: 1500 ms gives 8000 * 1500 / 1000 = 12000 samples and 24000 data bytes.
  // The product is taken in 32 bits, so ms can go from 0 up to 536870.
  const uint32_t rate = 8000;
  const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000;
  const uint32_t data_bytes = samples * 2;
  std::string wav;
  // WAV numbers are little-endian. Shifting the value, instead of copying its memory, gives the
  // same bytes on every host: 8000 (0x1F40) is written as 40 1F 00 00.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&](uint16_t v) {
    wav.push_back(static_cast<char>(v & 0xff));
    wav.push_back(static_cast<char>(v >> 8));
  };
  wav += "RIFF";
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the
  // data chunk's header, together 36, then the samples. For 1500 ms it is 24036, in a file of
  // 24044 bytes.
  put32(36 + data_bytes);
  // Chunk names are exactly four characters, so the space after "fmt" is part of the name.
  wav += "WAVEfmt ";
  // Length of the fmt fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field would change
  // this number and the 36 above.
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(rate);
  // Bytes per second: one channel of 2-byte samples. A reader can derive the duration from it:
  // 24000 / 16000 = 1.5 s.
  put32(rate * 2);
  // Bytes per sample frame over all channels, followed by the bits of a single sample. Both must
  // agree with the factor 2 in data_bytes.
  put16(2);
  put16(16);
  wav += "data";
  put32(data_bytes);
  // 16-bit PCM is signed, so zero bytes are the silent midpoint.
  wav.append(data_bytes, '\0');
  return wav;
}

// Follows one file through the whole flow: create, a signed link and a PUT for each part,
// completion with the collected ETags, download. It then checks that the session's list and the
// upload's own status tell the same story.
TEST_F(UploadsTest, TwelveMebibytesInThreePartsComeBackByteForByte) {
  // Not a multiple of the part size, so the parts are 5, 5 and 2 MiB and the last one is short.
  const std::string bytes = pattern_bytes(12 * 1024 * 1024);
  const std::string id = up.create(session, {{"mimeType", "video/mp4"},
                                             {"type", "qv-supplementary"},
                                             {"fileExtension", "mp4"},
                                             {"fileSize", bytes.size()},
                                             {"title", "Week 3.mp4"}});
  std::vector<std::pair<int, std::string>> parts;
  for (int n = 1; n <= 3; ++n) {
    const std::string link = up.part_link(id, n);
    // rfind with position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(link.rfind(api.base() + "/storage/", 0), 0u) << link;  // on this server, no token in it
    // Part numbers start at 1 and offsets at 0. For n = 3 the slice starts at 10 MiB, and substr
    // cuts the length down to the 2 MiB that are left.
    const auto put = up.put_part(link, bytes.substr((n - 1) * kPartSize, kPartSize));
    ASSERT_EQ(put.status, 200) << put.body;
    const std::string etag = put.header("etag").value_or("");
    // 32 hexadecimal digits and the two quotes.
    ASSERT_EQ(etag.size(), 34u) << etag;  // a quoted MD5
    EXPECT_EQ(etag.front(), '"');
    EXPECT_EQ(etag.back(), '"');
    parts.emplace_back(n, Uploader::etag_of(put));
  }
  const auto done = up.complete(id, parts);
  ASSERT_EQ(done.status, 200) << done.body;
  EXPECT_EQ(done.json()["data"]["sizeBytes"], bytes.size());

  const auto file = up.download(id);
  ASSERT_EQ(file.status, 200);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both 12 MiB strings.
  EXPECT_TRUE(file.body == bytes);
  EXPECT_EQ(file.header("content-type").value_or(""), "video/mp4");
  EXPECT_EQ(file.header("content-length").value_or(""), std::to_string(bytes.size()));
  EXPECT_EQ(file.header("accept-ranges").value_or(""), "bytes");

  // Index 0 is enough because this session has had just one upload.
  const auto detail = api.get("/self/sessions/" + session, owner.access_token).json()["data"]["uploads"][0];
  EXPECT_EQ(detail["id"], id);
  EXPECT_EQ(detail["title"], "Week 3.mp4");
  EXPECT_EQ(detail["fileSize"], bytes.size());
  const auto status = status_of(id, owner);
  EXPECT_EQ(status["filename"], "Week 3.mp4");
  // Only the presence of these two keys is required; null is accepted as their value.
  EXPECT_TRUE(status.contains("abstract"));
  EXPECT_TRUE(status.contains("sollwickProjectStatus"));
}

TEST_F(UploadsTest, PartBoundariesAndTheEmptyFile) {
  // Nothing at all, exactly one full part, and one byte past it. The size also serves as the
  // pattern's seed. size_t{0} gives the list a single element type, without which the loop would
  // not compile.
  for (const size_t size : {size_t{0}, kPartSize, kPartSize + 1}) {
    SCOPED_TRACE(size);
    const std::string bytes = pattern_bytes(size, static_cast<unsigned>(size));
    const std::string id = up.upload(session, bytes);
    const auto file = up.download(id);
    ASSERT_EQ(file.status, 200);
    EXPECT_EQ(file.body.size(), size);
    EXPECT_TRUE(file.body == bytes);
    EXPECT_EQ(status_of(id, owner)["sizeBytes"], size);
  }
}

TEST_F(UploadsTest, RangesServeExactlyTheBytesAsked) {
  const std::string bytes = pattern_bytes(1000);
  // The type carries a parameter, to show that it comes back whole and not cut at the semicolon.
  const std::string id = up.upload(session, bytes, {{"mimeType", "audio/webm;codecs=opus"}});
  // first and length mark the slice of the 1000 bytes that the body must equal; an empty
  // content_range stands for an answer without that header.
  struct Case {
    const char* range;
    long status;
    size_t first, length;
    const char* content_range;
  };
  // Offsets run from 0 to 999. A suffix range counts from the end: -10 starts at 1000 - 10 = 990.
  // An end past the file is cut to 999, but a start at 1000 has no byte to serve, so it gets 416
  // with the size alone.
  const Case cases[] = {
      {"bytes=100-199", 206, 100, 100, "bytes 100-199/1000"},
      {"bytes=900-", 206, 900, 100, "bytes 900-999/1000"},
      {"bytes=-10", 206, 990, 10, "bytes 990-999/1000"},
      {"bytes=990-5000", 206, 990, 10, "bytes 990-999/1000"},
      {"bytes=1000-", 416, 0, 0, "bytes */1000"},
      {"bytes=5-2", 200, 0, 1000, ""},  // not a valid range: the whole file
      {"pages=1-2", 200, 0, 1000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const auto file = up.download(id, {{"Range", c.range}});
    EXPECT_EQ(file.status, c.status);
    EXPECT_EQ(file.header("content-range").value_or(""), c.content_range);
    // The 416 row has no slice to compare, so its body and type are left unchecked.
    if (c.status != 416) {
      EXPECT_TRUE(file.body == bytes.substr(c.first, c.length));
      EXPECT_EQ(file.header("content-type").value_or(""), "audio/webm;codecs=opus");
    }
  }
  // The uploader's type is never run as a page.
  const auto file = up.download(id);
  // nosniff makes browsers keep to the declared type, and a sandbox policy without any allowances
  // makes them run no scripts in a stored HTML file that is opened directly.
  EXPECT_EQ(file.header("x-content-type-options").value_or(""), "nosniff");
  EXPECT_EQ(file.header("content-security-policy").value_or(""), "sandbox");
}

// Every altered link must be refused with the same code, whether the path, the expiry or the
// signature was touched. This shows that the signature covers the upload's part and its expiry
// together.
TEST_F(UploadsTest, AlteredLinksAreRefused) {
  const std::string id = up.create(session);
  const std::string link = up.part_link(id, 1);
  const std::string other_part = up.part_link(id, 2);
  // Replaces the first match only. When nothing matches, the text comes back unchanged; the link
  // would then still be genuine and the 403 check would fail, so a change in the link's format
  // cannot go unnoticed.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // 10 is the length of "signature=". The value is read to the end of the link, so this relies on
  // the signature being the last parameter.
  const std::string signature = link.substr(link.find("signature=") + 10);
  std::string flipped = signature;
  // Picks a letter that surely differs from the present one, and keeps the length the same.
  flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
  // The value lies between "expires=" (8 characters) and the first '&', so expires has to be the
  // first parameter. With "expires=" at 40 and '&' at 60, the count is 60 - 40 - 8 = 12.
  const std::string expires = link.substr(link.find("expires=") + 8, link.find('&') - link.find("expires=") - 8);
  // In order: one changed character, another part's path, another part's link with this signature,
  // a later expiry, no query at all, and a signature one character too long.
  const std::string cases[] = {
      replace(link, signature, flipped),
      replace(link, "/parts/" + id + "/1", "/parts/" + id + "/2"),  // this part's signature on another part
      replace(other_part, other_part.substr(other_part.find("signature=")), "signature=" + signature),
      replace(link, "expires=" + expires, "expires=" + std::to_string(std::stoll(expires) + 3600)),
      link.substr(0, link.find('?')),
      replace(link, "signature=", "signature=x"),
  };
  for (const auto& altered : cases) {
    SCOPED_TRACE(altered);
    const auto result = up.put_part(altered, "bytes");
    EXPECT_EQ(result.status, 403);
    EXPECT_EQ(result.json()["code"], "link-invalid");
    EXPECT_EQ(result.json()["message"], "This storage link is not valid.");
  }
  EXPECT_EQ(up.put_part(link, "bytes").status, 200);  // the genuine link still works

  const std::string stored = up.upload(session, "kept");
  const auto download = api.get("/self/uploads/" + stored + "/get-presigned-url", owner.access_token);
  const std::string file_link = download.json()["data"];
  HttpClient client;
  // The client sends no access token: the link alone grants the download. A signature made for one
  // file must therefore not open the path of another.
  EXPECT_EQ(client.send("GET", replace(file_link, "/files/" + stored, "/files/" + id)).status, 403);
  EXPECT_EQ(client.send("GET", file_link).body, "kept");
}

TEST(UploadLinks, ExpiredLinksAreRefused) {
  // With a lifetime of 0 a link has run out as soon as it is made, so the test needs no waiting.
  // Its signature is genuine, which is why the answer must be link-expired and not link-invalid.
  ServerProcess server({"--signed-url-ttl", "0"});
  Api api(server);
  const auto owner = api.sign_up("ann@example.com");
  Uploader up(api, owner);
  const std::string id = up.create(api.create_session(owner, "Lecture"));
  const auto result = up.put_part(up.part_link(id, 1), "bytes");
  EXPECT_EQ(result.status, 403);
  EXPECT_EQ(result.json()["code"], "link-expired");
  EXPECT_EQ(result.json()["message"], "This storage link has expired: ask for a new one.");
}

TEST_F(UploadsTest, CompletionNamesWhatIsWrong) {
  const std::string id = up.create(session);
  std::vector<std::string> etags;
  for (int n = 1; n <= 3; ++n) {
    // Two full parts and a short third. Parts 2 and 3 differ in length and content, so their ETags
    // differ too, which the mismatch case below depends on.
    const auto put = up.put_part(up.part_link(id, n), pattern_bytes(n == 3 ? 10 : kPartSize, n));
    ASSERT_EQ(put.status, 200);
    etags.push_back(Uploader::etag_of(put));
  }
  struct Case {
    std::vector<std::pair<int, std::string>> parts;
    const char* message;
  };
  // etags counts from 0, so etags[0] belongs to part 1. The list is judged by position: 2, 1, 3
  // has part 2 where 1 is due and is reported as part 1 missing, while 1, 1 gets the message about
  // repeats.
  const Case cases[] = {
      {{{1, etags[0]}, {3, etags[2]}}, "Part 2 is missing from the list."},
      {{{1, etags[0]}, {2, etags[1]}, {3, etags[2]}, {4, etags[2]}}, "Part 4 was never uploaded."},
      {{{2, etags[1]}, {1, etags[0]}, {3, etags[2]}}, "Part 1 is missing from the list."},
      {{{1, etags[0]}, {1, etags[0]}}, "The parts must be listed once each, in order from 1."},
      {{{1, etags[0]}, {2, ""}, {3, etags[2]}}, "Part 2 has no ETag: send the ETag that its upload answered."},
      {{{1, etags[0]}, {2, etags[2]}, {3, etags[2]}}, "The ETag of part 2 does not match the uploaded part."},
      {{}, "\"parts\" must list the uploaded parts, each with its partNumber and eTag."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // All cases use the same upload, so each refusal has to leave it open with its parts in place,
    // or the next case would get a different answer.
    const auto result = up.complete(id, c.parts);
    EXPECT_EQ(result.status, 400);
    EXPECT_EQ(result.json()["message"], c.message);
  }
  // Nothing was lost: the right list still completes, quoted ETags too.
  const std::string early_link = up.part_link(id, 1);
  const auto done = up.complete(id, {{1, "\"" + etags[0] + "\""}, {2, etags[1]}, {3, etags[2]}});
  EXPECT_EQ(done.status, 200) << done.body;
  EXPECT_EQ(up.complete(id, {{1, etags[0]}}).status, 409);
  // This link was fetched before completion because asking for one afterwards is itself answered
  // 409, as the last check shows. Its signature still holds, so it is the finished upload that
  // refuses the bytes.
  EXPECT_EQ(up.put_part(early_link, "late").status, 409);
  EXPECT_EQ(
      api.post("/self/uploads/" + id + "/create-multipart-upload-url", {{"partNumber", 1}}, owner.access_token).status,
      409);
}

TEST_F(UploadsTest, PartPutsThatAreRefused) {
  const std::string id = up.create(session);
  HttpClient client;
  // No body argument at all, which is not the same as the empty string sent next: this must be
  // answered 411, the empty string 400.
  const auto no_body = client.send("PUT", up.part_link(id, 1));
  EXPECT_EQ(no_body.status, 411);
  EXPECT_EQ(no_body.json()["message"], "The part has no body: send its bytes with a Content-Length header.");

  // A part 2 implies that the file is not empty, so it can be refused at once. An empty part 1 is
  // legitimate: the empty file in PartBoundariesAndTheEmptyFile depends on it.
  const auto empty_second = up.put_part(up.part_link(id, 2), "");
  EXPECT_EQ(empty_second.status, 400);
  EXPECT_EQ(empty_second.json()["message"], "Only the single part of an empty file can be empty.");

  // The limit is the part size plus 1024: 5242880 + 1024 = 5243904. One byte more is refused here,
  // and exactly the limit is accepted below for the same part number, so a refusal does not block
  // a second try.
  const auto too_large = up.put_part(up.part_link(id, 1), std::string(kPartSize + 1025, 'x'));
  EXPECT_EQ(too_large.status, 413);
  EXPECT_EQ(too_large.json()["message"], "A part can be at most 5243904 bytes.");

  EXPECT_EQ(up.put_part(up.part_link(id, 1), std::string(kPartSize + 1024, 'x')).status, 200);

  // Without a declared length the size is checked as the bytes arrive.
  const std::map<std::string, std::string> chunked = {{"Transfer-Encoding", "chunked"}};
  EXPECT_EQ(up.put_part(up.part_link(id, 2), std::string(1000, 'y'), chunked).status, 200);
  // The same two limits as above, but here the server learns the size only from the stream: too
  // much turns up on the way, an empty body only at its end.
  EXPECT_EQ(up.put_part(up.part_link(id, 3), std::string(kPartSize + 1025, 'z'), chunked).status, 413);
  EXPECT_EQ(up.put_part(up.part_link(id, 3), "", chunked).status, 400);
}

TEST(UploadLimits, TheTotalSizeIsASetting) {
  // The limit lies between one full part (5242880) and two, so a single part fits and the second
  // can exceed it.
  ServerProcess server({"--max-upload-bytes", "6000000"});
  Api api(server);
  const auto owner = api.sign_up("ann@example.com");
  Uploader up(api, owner);
  const std::string session = api.create_session(owner, "Lecture");

  // A declared size one byte over the limit is refused at creation, before any part is sent.
  const auto declared = api.post("/self/uploads",
                                 {{"sessionId", session},
                                  {"type", "qv-video"},
                                  {"mimeType", "video/mp4"},
                                  {"multipart", true},
                                  {"fileSize", 6000001}},
                                 owner.access_token);
  EXPECT_EQ(declared.status, 413);
  EXPECT_EQ(declared.json()["message"], "The file is larger than the 6000000 bytes the server takes.");

  const std::string id = up.create(session);
  EXPECT_EQ(up.put_part(up.part_link(id, 1), std::string(kPartSize, 'a')).status, 200);
  // The limit applies to the sum of the parts: 5242880 + 800000 = 6042880. This part alone would
  // be well within both limits.
  const auto over = up.put_part(up.part_link(id, 2), std::string(800000, 'b'));
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(over.json()["message"], "The upload would be larger than the 6000000 bytes the server takes.");
}

TEST_F(UploadsTest, CreationChecksItsFields) {
  // Each row holds just the fields that differ from the valid body below, so the message can only
  // come from them. -5 and "12" are kept apart as a wrong value and a wrong type, and 256
  // characters is the first length over the limit. The type with a line break matters because
  // downloads send the stored type back as a header.
  const std::pair<nlohmann::json, const char*> cases[] = {
      {{{"type", "qv-podcast"}},
       "\"type\" must be one of qv-desktop-recording, qv-video, qv-document, qv-supplementary, qv-instant-session or "
       "qv-mobile-recording."},
      {{{"mimeType", "audio webm"}}, "\"mimeType\" must be a media type such as audio/webm."},
      {{{"mimeType", "text/html\r\nX-Evil: 1"}}, "\"mimeType\" must be a media type such as audio/webm."},
      {{{"duration", -5}}, "\"duration\" must be a number of milliseconds, or null."},
      {{{"duration", "12"}}, "The field \"duration\" must be a number."},
      {{{"multipart", false}}, "Only multipart uploads are taken: send \"multipart\": true."},
      {{{"fileSize", -1}}, "The field \"fileSize\" must be a whole number from 0 to 9223372036854775807."},
      {{{"title", std::string(256, 't')}}, "The field \"title\" can have at most 255 characters."},
  };
  for (const auto& [fields, message] : cases) {
    SCOPED_TRACE(message);
    // Built anew in each round, so that one row's bad field does not carry over into the next.
    nlohmann::json body = {{"sessionId", session},
                           {"type", "qv-video"},
                           {"mimeType", "video/mp4"},
                           {"duration", 1000},
                           {"multipart", true}};
    // update overwrites keys that exist, such as multipart, and adds those that don't, such as
    // title.
    body.update(fields);
    const auto result = api.post("/self/uploads", body, owner.access_token);
    EXPECT_EQ(result.status, 400);
    EXPECT_EQ(result.json()["message"], message);
  }
  // An empty type is declared as bytes; without a title the name comes from the extension.
  const auto made = api.post("/self/uploads",
                             {{"sessionId", session},
                              {"type", "qv-desktop-recording"},
                              {"duration", 65432.4},
                              {"mimeType", ""},
                              {"fileExtension", "webm"},
                              {"multipart", true}},
                             owner.access_token);
  ASSERT_EQ(made.status, 201) << made.body;
  const auto data = made.json()["data"];
  EXPECT_EQ(data["mimeType"], "application/octet-stream");
  EXPECT_EQ(data["filename"], "recording.webm");
  // The duration sent was 65432.4; it is kept as whole milliseconds.
  EXPECT_EQ(data["duration"], 65432);
  EXPECT_EQ(data["sessionId"], session);
  // These values change from run to run, so only their type is checked.
  for (const char* key : {"id", "status", "createdAt", "updatedAt"}) EXPECT_TRUE(data[key].is_string()) << key;
}

TEST_F(UploadsTest, AnotherUserCanNeitherReadNorDeleteNorBookmark) {
  const std::string id = up.upload(session, "private notes");
  const auto bob = api.sign_up("bob@example.com");
  // Each call must answer 404, the same as for an upload that does not exist, so the answer does
  // not reveal that the id is real. The folder viewer in the next test, who may see the upload,
  // gets 403 instead.
  const std::pair<std::string, std::string> calls[] = {
      {"GET", "/self/uploads/" + id},
      {"GET", "/self/uploads/" + id + "/get-presigned-url"},
      {"DELETE", "/self/uploads/" + id},
      {"GET", "/self/uploads/" + id + "/bookmarks"},
      {"POST", "/self/uploads/" + id + "/bookmarks"},
      {"POST", "/self/uploads/" + id + "/bookmarks/batch"},
      {"POST", "/self/uploads/" + id + "/create-multipart-upload-url"},
      {"POST", "/self/uploads/" + id + "/complete-multipart-upload"},
  };
  for (const auto& [method, path] : calls) {
    SCOPED_TRACE(method + " " + path);
    // One body with fields for all the POST routes. Its empty parts list would earn the owner a
    // 400, so the 404 also shows that access is checked before the fields are. The explicit
    // optional gives both branches of the conditional a common type.
    const auto body = method == "POST"
                          ? std::optional<nlohmann::json>(nlohmann::json{{"timestamp", 1},
                                                                         {"wordIndex", 0},
                                                                         {"timestamps", {1}},
                                                                         {"partNumber", 1},
                                                                         {"parts", nlohmann::json::array()}})
                          : std::nullopt;
    const auto result = api.call(method, path, body, bob.access_token);
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.json()["message"], "Upload not found.");
  }
  // Creating an upload in someone else's session is refused as well.
  const auto into = api.post("/self/uploads", {{"sessionId", session}, {"type", "qv-video"}, {"mimeType", "video/mp4"}},
                             bob.access_token);
  EXPECT_EQ(into.status, 404);
  // The owner still gets the content, so the refused DELETE really changed nothing.
  EXPECT_EQ(up.download(id).body, "private notes");
}

TEST_F(UploadsTest, AFolderViewerReadsButDoesNotDelete) {
  const std::string folder = api.create_folder(owner, "Biology");
  // The session is moved into the folder, since access is granted on the folder and reaches the
  // upload through its session.
  ASSERT_EQ(api.put("/self/sessions/" + session, {{"folderId", folder}}, owner.access_token).status, 200);
  const auto viewer = api.sign_up("vic@example.com");
  api.seed_organisation({{owner.email, "instructor"}, {viewer.email, "student"}});
  // The extra braces around userId make grants an array holding one object, not an object.
  const auto granted = api.post("/self/folders/" + folder + "/access",
                                {{"grants", {{{"userId", viewer.id}}}}, {"role", "viewer"}}, owner.access_token);
  ASSERT_EQ(granted.status, 200) << granted.body;
  // Uploaded after the grant, which never names it: the viewer's access has to cover files added
  // later.
  const std::string id = up.upload(session, "shared slides");

  Uploader as_viewer(api, viewer);
  EXPECT_EQ(as_viewer.download(id).body, "shared slides");
  const auto removed = api.del("/self/uploads/" + id, viewer.access_token);
  EXPECT_EQ(removed.status, 403);
  EXPECT_EQ(removed.json()["message"], "You can't change this upload.");
}

TEST_F(UploadsTest, ASessionHoldsFiveSupplementaryFiles) {
  // The recording is not one of them, however many files come after it.
  up.upload(session, std::string(2048, 'r'), {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}});
  std::vector<std::string> files;
  // Four files, which leaves exactly one free slot beside the recording.
  for (int i = 0; i < 4; ++i) files.push_back(up.upload(session, "handout " + std::to_string(i)));
  // Two begun side by side while a slot was free: the one completed second is one too many.
  const std::string fifth = up.create(session);
  // Both can be created with one slot left, so an upload that has only begun takes none. The sixth
  // is a qv-document, to show that this type counts towards the limit as well.
  const std::string sixth = up.create(session, {{"mimeType", "application/pdf"}, {"type", "qv-document"}});
  auto complete = [&](const std::string& id) {
    const auto put = up.put_part(up.part_link(id, 1), "late handout");
    return up.complete(id, {{1, Uploader::etag_of(put)}});
  };
  EXPECT_EQ(complete(fifth).status, 200);
  const auto refused = complete(sixth);
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.json()["message"], "Maximum of 5 supplementary files reached");
  // A refused completion gives the upload up for good: its record is no longer found, and the
  // folder with its parts is gone from disk.
  EXPECT_EQ(api.get("/self/uploads/" + sixth, owner.access_token).status, 404);
  EXPECT_FALSE(std::filesystem::exists(server.data_dir() + "/storage/parts/" + sixth));

  // A sixth is refused before any byte is sent; a recording or a video still goes in.
  const auto created =
      api.post("/self/uploads",
               {{"sessionId", session}, {"type", "qv-supplementary"}, {"mimeType", "image/png"}, {"multipart", true}},
               owner.access_token);
  // All five slots are now taken by completed files, so the limit already applies at creation.
  EXPECT_EQ(created.status, 422);
  EXPECT_EQ(created.json()["code"], "supplementary-limit");
  EXPECT_NO_THROW(up.create(session, {{"type", "qv-video"}, {"mimeType", "video/mp4"}}));
  // Deleting one frees its slot.
  ASSERT_EQ(api.del("/self/uploads/" + files[0], owner.access_token).status, 200);
  EXPECT_NO_THROW(up.upload(session, "replacement"));
  const auto detail = api.get("/self/sessions/" + session, owner.access_token).json()["data"]["uploads"];
  // Counts what should hold a slot. The list also has the deleted handout, the video that was
  // begun but not completed, and the recording, and the three conditions leave these out. What
  // remains is three handouts, the fifth file and the replacement.
  size_t live_files = 0;
  for (const auto& upload : detail)
    if (upload["deletedAt"].is_null() && upload["status"] == "uploaded" &&
        upload["mimeType"].get<std::string>().rfind("audio/", 0) != 0)
      ++live_files;
  EXPECT_EQ(live_files, 5u);
}

TEST_F(UploadsTest, DeletingRemovesTheFile) {
  const std::string id = up.upload(session, "to be removed");
  // Fetched while the upload exists, since this route needs a live upload.
  const std::string link = api.get("/self/uploads/" + id + "/get-presigned-url", owner.access_token).json()["data"];
  const std::string stored = server.data_dir() + "/storage/files/" + id;
  EXPECT_TRUE(std::filesystem::exists(stored));

  EXPECT_EQ(api.del("/self/uploads/" + id, owner.access_token).status, 200);
  // Looks at the disk itself, because the 404 answers below would not prove that the bytes are
  // gone.
  EXPECT_FALSE(std::filesystem::exists(stored));
  HttpClient client;
  EXPECT_EQ(client.send("GET", link).status, 404);  // an old link leads nowhere
  EXPECT_EQ(api.get("/self/uploads/" + id, owner.access_token).status, 404);
  EXPECT_EQ(api.del("/self/uploads/" + id, owner.access_token).status, 404);
  // The record outlives the file: the session still lists the upload with its time of deletion,
  // although asking for it directly gives 404.
  const auto listed = api.get("/self/sessions/" + session, owner.access_token).json()["data"]["uploads"][0];
  EXPECT_TRUE(listed["deletedAt"].is_string());
}

TEST_F(UploadsTest, TheDiscovererFillsAMissingDuration) {
  const std::string wav = wav_of_milliseconds(1500);
  const std::string without = up.upload(session, wav, {{"type", "qv-desktop-recording"}, {"mimeType", "audio/wav"}});
  const auto found = status_of(without, owner)["duration"];
  // Ends the test here when there is no number, because get<double> throws on null.
  ASSERT_TRUE(found.is_number()) << found;
  EXPECT_NEAR(found.get<double>(), 1500, 5);

  // 1234 differs from the real 1500 on purpose, so the stored value tells which of the two sources
  // was used.
  const std::string with =
      up.upload(session, wav, {{"type", "qv-desktop-recording"}, {"mimeType", "audio/wav"}, {"duration", 1234}});
  EXPECT_EQ(status_of(with, owner)["duration"], 1234);  // the client's own figure stays

  // Bytes that are not media complete as well, without a duration.
  const std::string noise =
      up.upload(session, pattern_bytes(4096), {{"type", "qv-desktop-recording"}, {"mimeType", "audio/webm"}});
  // Matches JSON null, and also a missing key, which the index operator creates as null.
  EXPECT_EQ(status_of(noise, owner)["duration"], nullptr);
}

TEST(UploadStorage, StorageLinksAnswerCrossOriginPages) {
  ServerProcess server;
  Api api(server);
  const auto owner = api.sign_up("ann@example.com");
  Uploader up(api, owner);
  const std::string id = up.create(api.create_session(owner, "Lecture"));
  const std::string link = up.part_link(id, 1);
  HttpClient client;
  // Browsers send this request on their own before a cross-origin PUT and hold back the PUT unless
  // the answer allows it. It goes to the signed link itself, without an access token.
  const auto preflight = client.send("OPTIONS", link, std::nullopt,
                                     {{"Origin", "app://localhost"},
                                      {"Access-Control-Request-Method", "PUT"},
                                      {"Access-Control-Request-Headers", "content-type"}});
  EXPECT_EQ(preflight.status, 204);
  EXPECT_EQ(preflight.header("access-control-allow-origin").value_or(""), "app://localhost");
  EXPECT_NE(preflight.header("access-control-allow-methods").value_or("").find("PUT"), std::string::npos);

  const auto put = up.put_part(link, "abc", {{"Origin", "app://localhost"}, {"Content-Type", "audio/webm"}});
  EXPECT_EQ(put.status, 200);
  EXPECT_EQ(put.header("access-control-allow-origin").value_or(""), "app://localhost");
  // Page scripts can read an ETag from another origin only if it is exposed here, and without it
  // they could not complete the upload.
  EXPECT_NE(put.header("access-control-expose-headers").value_or("").find("ETag"), std::string::npos);
}

// Uploads left incomplete for over a day are given up at the next start.
TEST(UploadStorage, AbandonedUploadsAreRemovedAtStart) {
  // A writable array, because mkdtemp replaces the X characters in place; afterwards it holds the
  // real path.
  char pattern[] = "/tmp/talvane-upload-restart.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string data = std::string(pattern) + "/data";
  // Declared outside the block, since the ids are needed after the first server and its clients
  // are gone.
  std::string stale, fresh;
  {
    // The end of this block destroys the first server before the database is edited and a second
    // one starts on the same directory.
    ServerProcess server({"--data-dir", data});
    Api api(server);
    const auto owner = api.sign_up("ann@example.com");
    Uploader up(api, owner);
    const std::string session = api.create_session(owner, "Lecture");
    stale = up.create(session);
    fresh = up.create(session);
    // Both uploads get a part, so each has a folder on disk and the two differ only in the age set
    // below.
    for (const auto& id : {stale, fresh}) ASSERT_EQ(up.put_part(up.part_link(id, 1), "part").status, 200);
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/talvane.sqlite3").c_str(), &db), SQLITE_OK);
    // Backdates one upload far beyond the one-day limit, in place of waiting; the fresh one keeps
    // its real creation time.
    const std::string sql = "UPDATE uploads SET created_at = '2000-01-01T00:00:00.000Z' WHERE id = '" + stale + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // The folders are checked as soon as the constructor returns, so the removal has to be done by
  // then and cannot be left to a later background run.
  ServerProcess restarted({"--data-dir", data});
  EXPECT_FALSE(std::filesystem::exists(data + "/storage/parts/" + stale));
  EXPECT_TRUE(std::filesystem::exists(data + "/storage/parts/" + fresh));
  Api api(restarted);
  // The account was stored in the data directory and survives the restart. Being logged in as the
  // owner of both uploads means that the 404 shows a removed upload, not a lack of access.
  const auto login = api.post("/auth/login", {{"email", "ann@example.com"}, {"password", kGoodPassword}});
  const std::string token = login.json()["data"]["accessToken"];
  EXPECT_EQ(api.get("/self/uploads/" + stale, token).status, 404);
  EXPECT_EQ(api.get("/self/uploads/" + fresh, token).status, 200);
  std::filesystem::remove_all(pattern);
}

}  // namespace
