/*
 * Runs the embedding tool as a separate program and judges it by exit code, error text and the
 * files it leaves; the last test calls scan_dist directly. Each test, and each refusal case, works
 * in a temporary folder of its own. After a refusal neither the table nor its ".partial" file may
 * exist, so an unfinished table cannot be taken for a good one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "context/assets/tools/dist_scan.h"
#include "context/assets/tools/embed_plan.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace talvane::embed {
namespace {

using test::run_program;
using test::TempDir;
using test::write_file;

const std::string kTool = TALVANE_EMBED_TOOL;

TEST(EmbedTool, WritesTheSameTableForTheSameFolder) {
  TempDir out;
  const fs::path first = out.path() / "first.cpp";
  const fs::path second = out.path() / "second.cpp";
  ASSERT_EQ(run_program({kTool, TALVANE_FIXTURE_DIST, first.string()}).exit_code, 0);
  ASSERT_EQ(run_program({kTool, TALVANE_FIXTURE_DIST, second.string()}).exit_code, 0);
  // The two runs write to different names, so equal bytes also show that the output's own path
  // does not get into the table.
  EXPECT_EQ(test::read_file(first), test::read_file(second));
  EXPECT_FALSE(fs::exists(out.path() / "first.cpp.partial"));
}

// One folder the tool must turn down. The function fills the two places it is given, and the
// message is a fragment to be found in the error text, not the whole of it.
struct Refusal {
  const char* name;
  void (*make)(const fs::path& dist, const fs::path& outside);
  const char* message;
};

TEST(EmbedTool, RefusesFoldersItCannotEmbedFaithfully) {
  const Refusal cases[] = {
      {"paths that differ only in letter case",
       [](const fs::path& dist, const fs::path&) {
         // This case and the next need a file system that tells letter case apart; elsewhere both
         // writes would reach one file and there would be no clash.
         write_file(dist / "index.html", "<p>");
         write_file(dist / "assets/Logo.svg", "<svg/>");
         write_file(dist / "assets/logo.svg", "<svg/>");
       },
       "paths differ only in letter case: /assets/Logo.svg and /assets/logo.svg"},
      {"case-only clash between folders",
       [](const fs::path& dist, const fs::path&) {
         // The file names are equal here and only the folders differ, so the comparison has to
         // cover the whole path.
         write_file(dist / "Assets/a.js", "1");
         write_file(dist / "assets/a.js", "2");
       },
       "paths differ only in letter case: /Assets/a.js and /assets/a.js"},
      {"a file link leading outside",
       [](const fs::path& dist, const fs::path& outside) {
         write_file(dist / "index.html", "<p>");
         // The target exists, so the refusal is about where the link leads and not about a broken
         // link.
         write_file(outside / "secret.txt", "not for the bundle");
         fs::create_symlink(outside / "secret.txt", dist / "leak.txt");
       },
       "/leak.txt links outside"},
      {"a folder link leading outside",
       [](const fs::path& dist, const fs::path& outside) {
         write_file(outside / "x/a.js", "1");
         // The link needs its parent folder, and nothing has been written into dist in this case.
         fs::create_directories(dist);
         fs::create_directory_symlink(outside / "x", dist / "more");
       },
       "/more links outside"},
      {"a link loop",
       [](const fs::path& dist, const fs::path&) {
         write_file(dist / "sub/a.js", "1");
         // The link points at dist itself, so a walk that followed it would go on through
         // /sub/up/sub/up without end.
         fs::create_directory_symlink(dist, dist / "sub/up");
       },
       "/sub/up links back into a folder that contains it"},
      {"a broken link",
       [](const fs::path& dist, const fs::path& outside) {
         fs::create_directories(dist);
         // The target is never created, which is what makes the link broken.
         fs::create_symlink(outside / "gone", dist / "gone.js");
       },
       "/gone.js is a broken link"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir scratch;
    const fs::path dist = scratch.path() / "dist";
    const fs::path outside = scratch.path() / "outside";
    c.make(dist, outside);
    const fs::path table = scratch.path() / "table.cpp";
    const auto result = run_program({kTool, dist.string(), table.string()});
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
    EXPECT_FALSE(fs::exists(table));
    EXPECT_FALSE(fs::exists(table.string() + ".partial"));
  }
}

TEST(EmbedTool, RefusesAMissingFolderAndBadArguments) {
  TempDir scratch;
  // The output path lies in a folder that exists, leaving the missing input folder as the reason
  // for the refusal.
  const auto missing = run_program({kTool, (scratch.path() / "nope").string(), (scratch.path() / "t.cpp").string()});
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_NE(missing.stderr_text.find("is not a folder"), std::string::npos);
  EXPECT_NE(run_program({kTool}).exit_code, 0);
}

TEST(DistScan, FollowsLinksThatStayInside) {
  TempDir scratch;
  const fs::path dist = scratch.path() / "dist";
  write_file(dist / "assets/a.js", "1");
  fs::create_symlink(dist / "assets/a.js", dist / "alias.js");
  fs::create_directory_symlink(dist / "assets", dist / "mirror");
  const auto files = scan_dist(dist);
  std::vector<std::string> paths;
  for (const DistFile& f : files) paths.push_back(f.path);
  // One file on disk is listed three times, under the path it was reached by each time, in sorted
  // order.
  EXPECT_EQ(paths, (std::vector<std::string>{"/alias.js", "/assets/a.js", "/mirror/a.js"}));
  for (const DistFile& f : files) EXPECT_EQ(std::string(f.contents.begin(), f.contents.end()), "1");
}

}  // namespace
}  // namespace talvane::embed
