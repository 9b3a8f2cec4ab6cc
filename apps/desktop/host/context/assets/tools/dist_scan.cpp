/*
 * Walks a build folder depth first, loads its files into memory and returns them sorted by path.
 * scan_dist resolves the root once, and Walker then follows links as long as they stay inside that
 * root and do not lead back into a folder still being walked. Paths are built from the names met
 * on the way, not from link targets. Any problem ends the scan with an exception, so a caller
 * never gets a partial list.
 */
#include "context/assets/tools/dist_scan.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "context/assets/tools/asset_paths.h"

namespace fs = std::filesystem;

namespace talvane::embed {
namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// Compares whole path parts, so /d/dist2 is not within /d/dist although the text starts the same.
// Both paths must be canonical, or a ".." part could slip through.
bool is_within(const fs::path& root, const fs::path& p) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end();
}

std::vector<std::uint8_t> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot open " + file.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail("cannot read " + file.string());
  return bytes;
}

struct Walker {
  fs::path root;               // canonical
  std::vector<fs::path> open;  // canonical folders being walked, to catch link loops
  std::vector<DistFile> files;

  void walk(const fs::path& dir, const std::string& prefix) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) fail("cannot list " + dir.string() + ": " + ec.message());
    for (const fs::directory_entry& entry : it) {
      const std::string path = prefix + "/" + entry.path().filename().string();
      fs::path target = entry.path();
      // symlink_status does not follow the link, which lets links be told apart and checked before
      // they are opened.
      fs::file_status status = entry.symlink_status();
      if (fs::is_symlink(status)) {
        const fs::path resolved = fs::canonical(entry.path(), ec);
        if (ec) fail(path + " is a broken link");
        if (!is_within(root, resolved))
          fail(path + " links outside " + root.string() + " (to " + resolved.string() + ")");
        // Contents come from the target while path keeps the link's own name.
        target = resolved;
        status = fs::status(resolved);
      }
      if (fs::is_directory(status)) {
        const fs::path folder = fs::canonical(target);
        // Only folders on the current branch count. Two sibling links to one folder are accepted,
        // and its files appear under both names.
        if (std::find(open.begin(), open.end(), folder) != open.end())
          fail(path + " links back into a folder that contains it");
        open.push_back(folder);
        walk(target, path);
        open.pop_back();
      } else if (fs::is_regular_file(status)) {
        files.push_back({path, read_file(target)});
      } else {
        fail(path + " is neither a file nor a folder");
      }
    }
  }
};

}  // namespace

std::vector<DistFile> scan_dist(const fs::path& dir) {
  std::error_code ec;
  const fs::path root = fs::canonical(dir, ec);
  if (ec || !fs::is_directory(root)) fail(dir.string() + " is not a folder");

  // The root starts out as open, so a link straight back to it is caught too.
  Walker walker{root, {root}, {}};
  walker.walk(root, "");
  auto& files = walker.files;
  // Directory order is unspecified, and sorting makes the result the same from run to run.
  std::sort(files.begin(), files.end(), [](const DistFile& a, const DistFile& b) { return a.path < b.path; });

  std::vector<std::string> paths;
  for (const DistFile& f : files) paths.push_back(f.path);
  if (auto clash = find_case_collision(paths))
    fail("paths differ only in letter case: " + clash->first + " and " + clash->second);
  return std::move(files);
}

}  // namespace talvane::embed
