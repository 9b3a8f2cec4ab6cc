// Slide conversion: real LibreOffice on documents the test makes, refusals,
// and what the server answers when the converter fails or hangs.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/api.h"

// Handed to posix_spawnp in run(), so that the programs started there inherit the environment of
// the test.
extern char** environ;

using namespace talvane::test;

namespace {

// A private folder for one test's files.
class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/talvane-slides-test.XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // A copy would hold the same path, and whichever was destroyed first would delete the files of
  // the other.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { std::filesystem::remove_all(path_); }
  // Only puts the path together. Nothing is created, so it also serves for names that are meant
  // not to exist.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The temporary stream is closed at the end of the statement, so the file is complete before a
// program is started on it. Binary mode keeps the bytes as given.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened reads as an empty string, without an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program to its end; its output (both streams) goes to `log`.
int run(std::vector<std::string> args, const std::string& log) {
  // The pointers lead into the strings of `args`, which is taken by value so that they are
  // writable and live until the call returns. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added. Standard output is pointed at the log first and
  // standard error then copies it. The other way round, errors would go to the old output and be
  // missing from the log.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // Looks the program up in PATH. It returns the error number itself, so zero means started and
  // errno is not consulted.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  // A signal can interrupt the wait before the child has ended, and the wait is then taken up
  // again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit code after a normal end, or -1 when a signal ended the program, so callers can treat
  // anything but 0 as failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// LibreOffice makes the test's documents in a profile of the test's own.
std::string make_document(const Folder& folder, const std::string& source_name, const std::string& source,
                          const std::string& format) {
  write_file(folder.file(source_name), source);
  const std::string log = folder.file("make.log");
  const int status =
      run({"soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + folder.file("profile"),
           "--convert-to", format, "--outdir", folder.file("made"), folder.file(source_name)},
          log);
  // The converter keeps the base name and changes the extension: "deck.fodp" converted to "odp" is
  // looked for as "made/deck.odp".
  const std::string made = folder.file("made/" + source_name.substr(0, source_name.rfind('.')) + "." + format);
  // Both are checked, because an exit code of 0 does not by itself show that a document was
  // written.
  if (status != 0 || !std::filesystem::exists(made))
    throw std::runtime_error("could not make a document: " + read_file(log));
  return read_file(made);
}

// The page count pdfinfo reads from the bytes; -1 when it cannot read them.
int pdf_pages(const Folder& folder, const std::string& pdf) {
  write_file(folder.file("answer.pdf"), pdf);
  const std::string log = folder.file("pdfinfo.log");
  if (run({"pdfinfo", folder.file("answer.pdf")}, log) != 0) return -1;
  const std::string info = read_file(log);
  const auto at = info.find("Pages:");
  // The 6 is the length of "Pages:". std::stoi skips the blanks after it and stops at the end of
  // the number, so "Pages:   2" gives 2.
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// A flat XML presentation with two pages, which is where the expected count of 2 in the first test
// comes from.
const char* kPresentation = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
  office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:body><office:presentation>
  <draw:page draw:name="One"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="20cm" svg:height="3cm">
   <draw:text-box><text:p>Cells</text:p></draw:text-box></draw:frame></draw:page>
  <draw:page draw:name="Two"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="20cm" svg:height="3cm">
   <draw:text-box><text:p>Membranes</text:p></draw:text-box></draw:frame></draw:page>
 </office:presentation></office:body>
</office:document>
)";

// `encoded_name` goes into the URL as it stands, so callers must percent-encode it. The body is
// the raw bytes of the file and not JSON, hence the plain client with its own headers.
HttpResult convert(Api& api, const Account& account, const std::string& encoded_name, const std::string& bytes) {
  HttpClient client;
  return client.send(
      "POST", api.base() + "/self/slides/convert?fileName=" + encoded_name, bytes,
      {{"Authorization", "Bearer " + account.access_token}, {"Content-Type", "application/octet-stream"}});
}

class SlidesTest : public ServerTest {
 protected:
  // A busy machine may take minutes where an idle one takes seconds.
  SlidesTest() : ServerTest({"--conversion-timeout", "200"}), account(api.sign_up("ann@example.com")) {}
  // Signed up in the constructor's initialiser list, which works because the base class and its
  // `api` are built before the members of this class.
  Account account;
  Folder folder;
};

TEST_F(SlidesTest, APresentationBecomesAPdfOfItsSlides) {
  const std::string deck = make_document(folder, "deck.fodp", kPresentation, "odp");
  // The name mixes encoded blanks, accented letters and an upper-case extension, so it also checks
  // that the name is decoded and the extension matched without regard to case.
  const auto answer = convert(api, account, "Deck%20One%20%C3%A9t%C3%A9.ODP", deck);
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.header("content-type").value_or(""), "application/pdf");
  EXPECT_EQ(pdf_pages(folder, answer.body), 2);
  // Nothing of the conversion stays behind.
  EXPECT_TRUE(std::filesystem::is_empty(server.data_dir() + "/conversions"));
}

TEST_F(SlidesTest, ATextDocumentBecomesAPdf) {
  const std::string docx = make_document(folder, "notes.txt", "Photosynthesis\n\nLight becomes sugar.\n", "docx");
  const auto answer = convert(api, account, "notes.docx", docx);
  ASSERT_EQ(answer.status, 200) << answer.body;
  // The number of pages depends on the layout, so it is enough that the PDF is readable:
  // pdf_pages() gives -1 for one that is not.
  EXPECT_GE(pdf_pages(folder, answer.body), 1);
}

// A text document with two linked images: one on a listener of the test's on
// loopback, one a file of this machine.
std::string linked_document(const std::string& remote_url, const std::string& local_uri) {
  // Both addresses are placed in XML attributes without escaping, so they must not contain quotes,
  // ampersands or angle brackets.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
  xmlns:xlink="http://www.w3.org/1999/xlink"
  office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:p>Beacon<draw:frame draw:name="remote" text:anchor-type="as-char" svg:width="2cm" svg:height="2cm"><draw:image xlink:href=")" +
         remote_url + R"(" xlink:type="simple" xlink:show="embed" xlink:actuate="onLoad"/></draw:frame></text:p>
  <text:p>Local<draw:frame draw:name="local" text:anchor-type="as-char" svg:width="2cm" svg:height="2cm"><draw:image xlink:href=")" +
         local_uri + R"(" xlink:type="simple" xlink:show="embed" xlink:actuate="onLoad"/></draw:frame></text:p>
 </office:text></office:body>
</office:document>
)";
}

struct Socket {
  // Takes over the descriptor and closes it at the end of the test. A negative value from a failed
  // call is kept but not closed.
  explicit Socket(int fd) : fd(fd) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
  int get() const { return fd; }
  int fd;
};

TEST_F(SlidesTest, LinkedImagesAreNeitherFetchedNorEmbedded) {
  // Bound but not yet listening while the test's own LibreOffice makes the
  // document, which would follow the link: only the server's conversion can
  // reach the listener.
  Socket listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  // Zeroed, so the port is 0 and the system picks a free one at bind. getsockname() below reads
  // back which, and the link in the document is built from it.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string beacon = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/beacon.png";

  // The length is passed because the image contains zero bytes, and a string built from the
  // pointer alone would end at the first of them.
  write_file(
      folder.file("private.png"),
      std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08"
                  "\x02\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c"
                  "\xc4\x71\x00\xae\x93\x0f\xf1\xd0\x5f\x23\x9e\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                  73));
  const std::string odt =
      make_document(folder, "linked.fodt", linked_document(beacon, "file://" + folder.file("private.png")), "odt");
  // Connections are accepted from here on. It has to come after the document is made and before
  // the server converts it, or the check on the queue would prove nothing.
  ASSERT_EQ(listen(listener.get(), 16), 0);

  const auto answer = convert(api, account, "linked.odt", odt);
  ASSERT_EQ(answer.status, 200) << answer.body;
  // A connection that reached the listener waits in its queue, accepted or not.
  EXPECT_LT(accept(listener.get(), nullptr, nullptr), 0);
  // The socket does not block, so with an empty queue accept() fails at once with this error.
  // Another value would mean that the call failed for a different reason.
  EXPECT_EQ(errno, EAGAIN);
  write_file(folder.file("answer.pdf"), answer.body);
  ASSERT_EQ(run({"pdfimages", "-list", folder.file("answer.pdf")}, folder.file("images.log")), 0);
  // The listing starts with two heading lines. The check asks that the second line break be the
  // last character, since an image would add a line after it.
  const std::string images = read_file(folder.file("images.log"));
  // The heading's two lines, and no image under them.
  EXPECT_EQ(images.find('\n', images.find('\n') + 1) + 1, images.size()) << images;
}

TEST_F(SlidesTest, FilesThatAreNotSentToTheConverter) {
  const std::string zip("PK\x03\x04 rest of a package", 24);
  // The name is judged first: a real PDF header does not help "notes.pdf", and "pptx" without a
  // dot has no extension. Content must then match the extension, so a package start is refused as
  // .ppt. The last body is one byte over 50 MB and no package either, yet it gets 413, so size is
  // settled before content.
  const std::tuple<std::string, std::string, long, std::string> cases[] = {
      {"", zip, 400, "\"fileName\" is required: the name of the file to convert."},
      {"sheet.xlsx", zip, 415, "Only .pptx, .ppt, .odp, .docx, .doc and .odt files can be converted."},
      {"notes.pdf", "%PDF-1.4", 415, "Only .pptx, .ppt, .odp, .docx, .doc and .odt files can be converted."},
      {"pptx", zip, 415, "Only .pptx, .ppt, .odp, .docx, .doc and .odt files can be converted."},
      {"deck.pptx", "", 400, "The file is empty."},
      {"deck.pptx", "just some text", 422, "This file is not a .pptx file."},
      {"old.ppt", zip, 422, "This file is not a .ppt file."},
      {"deck.pptx", std::string(50 * 1024 * 1024 + 1, 'P'), 413, "Slide files can be at most 50 MB."},
  };
  for (const auto& [name, bytes, status, message] : cases) {
    // The size is part of the label because three of the cases share the name "deck.pptx".
    SCOPED_TRACE(name + " " + std::to_string(bytes.size()));
    const auto answer = convert(api, account, name, bytes);
    EXPECT_EQ(answer.status, status);
    EXPECT_EQ(answer.json()["message"], message);
  }
  HttpClient client;
  // Sent without an Authorization header. The name and content would pass for a .pptx file, so the
  // refusal is about the missing sign-in.
  EXPECT_EQ(client.send("POST", api.base() + "/self/slides/convert?fileName=a.pptx", zip).status, 401);
}

// A stand-in for LibreOffice, so the server's side of each outcome shows.
std::string fake_converter(const Folder& folder, const std::string& body) {
  // The name is fixed, so a second call with the same folder overwrites the first script.
  const std::string path = folder.file("soffice");
  write_file(path, "#!/bin/sh\n" + body + "\n");
  // A newly written file is not executable, and the server could not start the script without
  // this.
  chmod(path.c_str(), 0755);
  return path;
}

TEST(SlideConverter, WhatTheServerAnswersForEachOutcome) {
  Folder folder;
  const std::string zip("PK\x03\x04 rest of a package", 24);
  // A converter that exits with 0 but writes no PDF counts as a file it could not read, so success
  // is judged by the result and not by the exit code alone. A program that cannot be started is
  // reported apart, as 503.
  const std::tuple<std::string, long, std::string> cases[] = {
      {fake_converter(folder, "exit 0"), 422, "The file could not be read as a presentation or document."},
      {folder.file("missing/soffice"), 503, "Slide conversion is not available: LibreOffice could not be started."},
  };
  for (const auto& [program, status, message] : cases) {
    SCOPED_TRACE(program);
    // The converter is chosen by a start option, so each case needs a server of its own. That is
    // also why the same email can sign up each time.
    ServerProcess server({"--soffice", program});
    Api api(server);
    const auto account = api.sign_up("ann@example.com");
    const auto answer = convert(api, account, "deck.pptx", zip);
    EXPECT_EQ(answer.status, status);
    EXPECT_EQ(answer.json()["message"], message);
  }
  // Has its own name beside the "soffice" script. It fails with a non-zero exit code, which gives
  // 500, unlike the quiet failure above that gives 422.
  const std::string crashing = folder.file("crashing");
  write_file(crashing, "#!/bin/sh\necho broken >&2\nexit 3\n");
  chmod(crashing.c_str(), 0755);
  ServerProcess server({"--soffice", crashing});
  Api api(server);
  const auto answer = convert(api, api.sign_up("ann@example.com"), "deck.pptx", zip);
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.json()["message"], "The converter failed on this file.");
  EXPECT_NE(server.log().find("broken"), std::string::npos);  // the reason goes to the log only
}

TEST(SlideConverter, AConverterThatHangsIsStoppedAtTheTimeLimit) {
  Folder folder;
  const std::string pid_file = folder.file("converter.pid");
  // The shell writes its own process id and is then replaced by sleep, which keeps that id. The
  // file therefore names the very process that hangs, and not a parent of it.
  const std::string program = fake_converter(folder, "echo $$ > " + pid_file + "\nexec sleep 600");
  ServerProcess server({"--soffice", program, "--conversion-timeout", "1"});
  Api api(server);
  // These four bytes are enough for the server to take the file as a .docx and start the
  // converter, which never looks at it.
  const auto answer = convert(api, api.sign_up("ann@example.com"), "deck.docx", std::string("PK\x03\x04", 4));
  EXPECT_EQ(answer.status, 504);
  EXPECT_EQ(answer.json()["message"], "The conversion ran over its 1-second limit and was stopped.");
  const pid_t converter = std::stoi(read_file(pid_file));
  // Signal 0 delivers nothing and only asks whether the process exists. One that had been stopped
  // but not yet waited for would still be found, so ESRCH shows that the server has also collected
  // it.
  EXPECT_EQ(kill(converter, 0), -1);  // stopped and gone before the answer came
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
