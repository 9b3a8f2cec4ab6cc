#include "framework/plugins/fs/user_folders.h"

#include <glib.h>

#include <fstream>

#include "framework/plugins/fs/resolved_path.h"

namespace talvane::framework {
namespace {

// GLib falls back to ~/Desktop when the user's folder list leaves the desktop out;
// a folder the user never named is not one we write to.
bool named_in_user_dirs_file(const std::string& key) {
  char* file = g_build_filename(g_get_user_config_dir(), "user-dirs.dirs", nullptr);
  std::ifstream in(file);
  g_free(file);
  std::string line;
  while (std::getline(in, line)) {
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    if (line.compare(first, key.size() + 1, key + "=") == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> user_folder(const std::string& variable) {
  GUserDirectory which;
  std::string key;
  if (variable == "$DOWNLOAD")
    which = G_USER_DIRECTORY_DOWNLOAD, key = "XDG_DOWNLOAD_DIR";
  else if (variable == "$DOCUMENT")
    which = G_USER_DIRECTORY_DOCUMENTS, key = "XDG_DOCUMENTS_DIR";
  else if (variable == "$DESKTOP")
    which = G_USER_DIRECTORY_DESKTOP, key = "XDG_DESKTOP_DIR";
  else
    return std::nullopt;
  const char* folder = g_get_user_special_dir(which);
  if (!folder || !named_in_user_dirs_file(key)) return std::nullopt;
  auto real = real_folder(folder);
  if (!real || *real == "/") return std::nullopt;
  // The home folder, or a folder that holds it, would open all of it.
  auto home = real_folder(g_get_home_dir());
  if (home && (*home == *real || home->starts_with(*real + "/"))) return std::nullopt;
  return real;
}

}  // namespace talvane::framework
