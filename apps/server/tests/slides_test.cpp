// Slide conversion: real LibreOffice on documents the test makes, refusals,
// and what the server answers when the converter fails or hangs.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/api.h"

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
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program to its end; its output (both streams) goes to `log`.
int run(std::vector<std::string> args, const std::string& log) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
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
  const std::string made = folder.file("made/" + source_name.substr(0, source_name.rfind('.')) + "." + format);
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
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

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
  Account account;
  Folder folder;
};

TEST_F(SlidesTest, APresentationBecomesAPdfOfItsSlides) {
  const std::string deck = make_document(folder, "deck.fodp", kPresentation, "odp");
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
  EXPECT_GE(pdf_pages(folder, answer.body), 1);
}

TEST_F(SlidesTest, FilesThatAreNotSentToTheConverter) {
  const std::string zip("PK\x03\x04 rest of a package", 24);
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
    SCOPED_TRACE(name + " " + std::to_string(bytes.size()));
    const auto answer = convert(api, account, name, bytes);
    EXPECT_EQ(answer.status, status);
    EXPECT_EQ(answer.json()["message"], message);
  }
  HttpClient client;
  EXPECT_EQ(client.send("POST", api.base() + "/self/slides/convert?fileName=a.pptx", zip).status, 401);
}

// A stand-in for LibreOffice, so the server's side of each outcome shows.
std::string fake_converter(const Folder& folder, const std::string& body) {
  const std::string path = folder.file("soffice");
  write_file(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

TEST(SlideConverter, WhatTheServerAnswersForEachOutcome) {
  Folder folder;
  const std::string zip("PK\x03\x04 rest of a package", 24);
  const std::tuple<std::string, long, std::string> cases[] = {
      {fake_converter(folder, "exit 0"), 422, "The file could not be read as a presentation or document."},
      {folder.file("missing/soffice"), 503, "Slide conversion is not available: LibreOffice could not be started."},
  };
  for (const auto& [program, status, message] : cases) {
    SCOPED_TRACE(program);
    ServerProcess server({"--soffice", program});
    Api api(server);
    const auto account = api.sign_up("ann@example.com");
    const auto answer = convert(api, account, "deck.pptx", zip);
    EXPECT_EQ(answer.status, status);
    EXPECT_EQ(answer.json()["message"], message);
  }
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
  const std::string program = fake_converter(folder, "echo $$ > " + pid_file + "\nexec sleep 600");
  ServerProcess server({"--soffice", program, "--conversion-timeout", "1"});
  Api api(server);
  const auto answer = convert(api, api.sign_up("ann@example.com"), "deck.docx", std::string("PK\x03\x04", 4));
  EXPECT_EQ(answer.status, 504);
  EXPECT_EQ(answer.json()["message"], "The conversion ran over its 1-second limit and was stopped.");
  const pid_t converter = std::stoi(read_file(pid_file));
  EXPECT_EQ(kill(converter, 0), -1);  // stopped and gone before the answer came
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
